#pragma once
// Small sound widgets. ButtonAudio: a click of its button is a selection haptic and the click sound
// (the vision-switch sound on a vision button). MusicSettings: plays its object's sound source
// when it starts. SlideLoadingControl: shows a random picture of slideImgs on its image when it is
// created (none listed: the image keeps its picture).

#include <string>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Signal.h"
#include "platform/ui/Selectable.h"

class ButtonAudio : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<ButtonAudio>& fields);

  engine::Ref<engine::ui::Button> _button;
  bool visionButton = false;

 protected:
  void OnCreate() override;

 private:
  void Clicked();
  engine::ScopedConnection clicked_;
};

class MusicSettings : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<MusicSettings>&) {}
  void PlayMusic();
  void StopMusic();

  engine::Ref<engine::audio::SoundSource> audioData;

 protected:
  void OnStart() override;
};

class SlideLoadingControl : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<SlideLoadingControl>& fields);

  std::vector<std::string> slideImgs;

 protected:
  void OnCreate() override;
};
