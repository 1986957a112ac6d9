/*
 * Hands the engine a callback that registers the sound components and clip asset under the name
 * "platform_audio".
 */
#include "platform/audio/RegisterTypes.h"

#include "platform/audio/Sound.h"
#include "platform/engine/LibraryTypes.h"

namespace engine::audio {

void RegisterTypes() {
  RegisterLibrary("platform_audio", [](LibraryTypes& types) {
    types.Component<SoundSource>().Component<SoundListener>();
    types.Asset<SoundClip>();
  });
}

}  // namespace engine::audio
