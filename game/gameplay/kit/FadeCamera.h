#pragma once
// Miscellaneous::Camera::FadeCamera: fades its camera's picture to `color` and back, over game
// time. The picture is drawn through a material of the shader "Hidden/FadeCameraShader" with the
// colour and "_opacity"; at an opacity of exactly 1 it passes unchanged. FadeIn and FadeOut are
// for the events levels wire to it (also as messages with the duration).
//
//   fade->FadeOut(2);   // to color in 2 s of game time
//   fade->FadeIn(1);    // back to the picture

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/engine/MessageList.h"
#include "platform/base/Signal.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

namespace Miscellaneous::Camera {

class FadeCamera : public engine::Component {
 public:
  static constexpr const char* kShader = "Hidden/FadeCameraShader";

  float opacity = 1.0f;
  engine::Color color = engine::Color::black();
  std::shared_ptr<engine::render::Material> material;
  float startTime = 0;
  float startOpacity = 1.0f;
  int endOpacity = 1;
  float duration = 0;
  bool isFading = false;

  void FadeIn(float duration);
  void FadeOut(float duration);

  // What the camera's image step does with each picture.
  void OnImageDrawn(engine::render::CameraImage& image);

  static void DeclareFields(engine::FieldList<FadeCamera>& fields);
  static void DeclareMessages(engine::MessageList& messages) {
    messages.Add("FadeIn", &FadeCamera::FadeIn).Add("FadeOut", &FadeCamera::FadeOut);
  }

 protected:
  void OnCreate() override;

 private:
  void Fade(float seconds, int to);

  engine::ScopedConnection imageStep_;
};

}  // namespace Miscellaneous::Camera
