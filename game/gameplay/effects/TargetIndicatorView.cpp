/*
 * Keeps a marker on a world target's screen point. Enabling measures two clamp ranges from the
 * sizes of the marker, its border and the display; after each frame's updates the target is
 * projected, held within the screen range, then within the border range, and the arrow and the
 * scale follow from the result. The ranges are not measured again until the next enabling, so a
 * border or display resized in between keeps the old limits.
 */
#include "game/gameplay/effects/TargetIndicatorView.h"

#include <algorithm>

#include "game/foundation/CorvaneEngineExtensions.h"
#include "platform/engine/EngineLocal.h"
#include "platform/render/Display.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// One cache for all markers, kept through EngineLocal instead of a plain static.
struct CachedCamera {
  engine::Ref<engine::render::Camera> camera;
};

// Into [low, high]; the lower bound wins when the range is empty.
float ClampLowFirst(float value, float low, float high) { return std::max(low, std::min(value, high)); }
Vector2 ClampLowFirst(Vector2 value, Vector2 low, Vector2 high) {
  return {ClampLowFirst(value.x, low.x, high.x), ClampLowFirst(value.y, low.y, high.y)};
}

}  // namespace

engine::render::Camera* TargetIndicatorView::MainCamera() {
  CachedCamera& cached = engine::EngineLocal<CachedCamera>::Get();
  if (!cached.camera) cached.camera = engine::render::Camera::FindMain();
  return cached.camera.get();
}

engine::ui::RectTransform* TargetIndicatorView::_border() const {
  engine::Transform parent = transform().parent();
  return parent ? parent.sceneObject().FindComponent<engine::ui::RectTransform>() : nullptr;
}

void TargetIndicatorView::OnEnabled() {
  auto* own = FindComponent<engine::ui::RectTransform>();
  engine::ui::RectTransform* border = _border();
  const Vector2 size = own ? own->size() : Vector2{};
  const Vector2 borderSize = border ? border->size() : Vector2{};
  const Vector2 safe = engine::render::Display::safeArea().size;
  _ScreenMin = {size.x / 2, size.y / 2};
  _ScreenMax = {safe.x - size.x / 2, safe.y - size.y / 2};
  // A marker 100 wide in a border 500 wide may move from -200 to 200. Without a border its size
  // counts as zero, the range turns empty (50 to -50), and the clamp settles on the lower bound,
  // 50.
  _RectMin = {size.x / 2 - borderSize.x / 2, size.y / 2 - borderSize.y / 2};
  _RectMax = {borderSize.x / 2 - size.x / 2, borderSize.y / 2 - size.y / 2};
}

void TargetIndicatorView::Show(bool shown) {
  // Colours change instead of objects being switched off, so the component goes on updating and
  // can show the marker again once it has a target.
  if (engine::ui::Image* image = indicatorImage.get()) image->setColor(shown ? _indicatorImageColor : engine::Color::clear());
  if (engine::ui::Text* text = _indicatorText.get()) text->setColor(shown ? engine::Color::white() : engine::Color::clear());
}

void TargetIndicatorView::OnAfterUpdate() {
  if (!target) {
    Show(false);
    return;
  }
  Show(true);
  engine::render::Camera* camera = MainCamera();
  if (!camera) return;  // nothing to project through in this scene yet

  const Vector3 screen = Utilities::CorvaneEngineExtensions::WorldToScreenPointProjected(*camera, target.position());
  _rawPosition = {screen.x, screen.y};

  engine::ui::RectTransform* border = _border();
  if (_indicatorDirectionImage) {
    // The unclamped point decides, since clamping hides how far out the target lies. Without a
    // border the arrow stays on.
    bool inside = border && border->ContainsWorldPoint(_rawPosition);
    _indicatorDirectionImage.sceneObject().SetActive(!inside);
  }

  _clampedPosition = ClampLowFirst(_rawPosition, _ScreenMin, _ScreenMax);
  // This must come before the anchored position is read below, so that the border clamp works on
  // the spot already held within the screen.
  transform().setPosition({_clampedPosition.x, _clampedPosition.y, 0});

  Vector2 anchored;
  if (auto* own = FindComponent<engine::ui::RectTransform>()) {
    anchored = ClampLowFirst(own->anchoredPosition(), _RectMin, _RectMax);
    own->setAnchoredPosition(anchored);
  }

  if (_indicatorDirectionImage) {
    // The arrow's up toward the target: away from the border's centre.
    Vector3 up = Vector3{-anchored.x, -anchored.y, 0}.normalized();
    // Degrees are counted from +y: an up of (-1, 0) gives 90. With no direction at all the angle
    // stays 0.
    float degrees = up == Vector3::zero() ? 0 : std::atan2(-up.x, up.y) * engine::Rad2Deg;
    _indicatorDirectionImage.setRotation(engine::Quaternion::AngleAxis(degrees, Vector3::forward()));
  }

  // Without a player the distance is taken from the world origin.
  _distance = Vector3::Distance(target.position(), player ? player.position() : Vector3::zero());
  if (_distance < _distanceLimitDissappearing) {
    transform().setLocalScale(Vector3::zero());
  } else if (_distance < _distanceLimitScaling) {
    // At distance 21 with the limit at 35 the scale is 0.6.
    float scale = _distance / _distanceLimitScaling;
    transform().setLocalScale({scale, scale, scale});
  } else if (_distance > _distanceLimitScaling) {
    transform().setLocalScale(Vector3::one());
  }
}

void TargetIndicatorView::DeclareFields(engine::FieldList<TargetIndicatorView>& fields) {
  fields.Add("target", &TargetIndicatorView::target);
  fields.Add("player", &TargetIndicatorView::player);
  fields.Add("indicatorImage", &TargetIndicatorView::indicatorImage);
  fields.Add("_indicatorDirectionImage", &TargetIndicatorView::_indicatorDirectionImage);
  fields.Add("_indicatorText", &TargetIndicatorView::_indicatorText);
  fields.Add("_indicatorImageColor", &TargetIndicatorView::_indicatorImageColor);
  fields.Add("_distanceLimitScaling", &TargetIndicatorView::_distanceLimitScaling);
  fields.Add("_distanceLimitDissappearing", &TargetIndicatorView::_distanceLimitDissappearing);
}
