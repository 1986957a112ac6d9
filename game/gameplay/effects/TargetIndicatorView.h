#pragma once
// TargetIndicatorView: an on-screen marker that points to a target. Its parent rectangle is the
// border it stays inside; it sits on the target's screen point, clamped to the screen's safe area
// and to the border, shows an arrow toward the target while the target lies outside the border,
// and shrinks as the target comes near the player (nothing at all within 15 units). Without a
// target it hides. It works after every frame's updates, from its fields alone.

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Math.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class TargetIndicatorView : public engine::Component {
 public:
  engine::Transform target;
  engine::Transform player;
  engine::Ref<engine::ui::Image> indicatorImage;
  engine::Transform _indicatorDirectionImage;
  engine::Ref<engine::ui::Text> _indicatorText;
  engine::Color _indicatorImageColor = engine::Color::white();
  engine::Vector2 _ScreenMin, _ScreenMax;
  engine::Vector2 _RectMin, _RectMax;
  float _distance = 0;
  float _distanceLimitScaling = 35;
  float _distanceLimitDissappearing = 15;
  engine::Vector2 _rawPosition, _clampedPosition;

  // The camera the marker projects through: the one found last, or the scene's main camera
  // when that one is gone.
  static engine::render::Camera* MainCamera();
  // The marker's parent as a rectangle, or none.
  engine::ui::RectTransform* _border() const;

  static void DeclareFields(engine::FieldList<TargetIndicatorView>& fields);

 protected:
  void OnEnabled() override;
  void OnAfterUpdate() override;

 private:
  void Show(bool shown);
};
