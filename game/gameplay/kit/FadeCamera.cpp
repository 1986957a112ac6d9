/*
 * Blends a camera's picture with a colour by an opacity that moves in a straight line over time.
 * Fade only notes the start, the goal and the time; the opacity itself moves in OnImageDrawn, so a
 * fade advances only while the camera draws.
 */
#include "game/gameplay/kit/FadeCamera.h"

#include "platform/engine/Time.h"

namespace Miscellaneous::Camera {

void FadeCamera::OnCreate() {
  material = std::make_shared<engine::render::Material>(engine::render::Shader::ByName(kShader));
  if (auto* camera = FindComponent<engine::render::Camera>()) {
    imageStep_ = camera->AddImageStep([this](engine::render::CameraImage& image) { OnImageDrawn(image); });
  }
}

void FadeCamera::Fade(float seconds, int to) {
  duration = seconds;
  startTime = float(engine::Time::time());
  // Begins at the current opacity, so a fade started halfway through another goes on without a
  // jump.
  startOpacity = opacity;
  endOpacity = to;
  isFading = true;
}

void FadeCamera::FadeIn(float seconds) { Fade(seconds, 1); }
void FadeCamera::FadeOut(float seconds) { Fade(seconds, 0); }

void FadeCamera::OnImageDrawn(engine::render::CameraImage& image) {
  if (isFading && duration > 0) {
    float t = engine::mathf::Clamp01((float(engine::Time::time()) - startTime) / duration);
    // FadeOut(2) from an opacity of 1: after 0.5 s t is 0.25 and the opacity 0.75; at t = 1 it is
    // 0 and isFading drops.
    opacity = startOpacity + (float(endOpacity) - startOpacity) * t;
    isFading = opacity != float(endOpacity);
  }
  if (opacity == 1) {
    image.PassUnchanged();
    return;
  }
  material->setColor(color);
  material->SetFloat("_opacity", opacity);
  image.PassThrough(material);
}

void FadeCamera::DeclareFields(engine::FieldList<FadeCamera>& fields) {
  fields.Add("opacity", &FadeCamera::opacity);
  fields.Add("color", &FadeCamera::color);
  fields.Add("startTime", &FadeCamera::startTime);
  fields.Add("startOpacity", &FadeCamera::startOpacity);
  fields.Add("endOpacity", &FadeCamera::endOpacity);
  fields.Add("duration", &FadeCamera::duration);
  fields.Add("isFading", &FadeCamera::isFading);
}

}  // namespace Miscellaneous::Camera
