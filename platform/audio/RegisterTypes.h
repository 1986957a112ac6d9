#pragma once
// The sound components ("SoundSource", "SoundListener") and the sound-clip asset, for files to
// name. The program's composition root calls RegisterTypes once, after the engine's.

namespace engine::audio {

void RegisterTypes();

}  // namespace engine::audio
