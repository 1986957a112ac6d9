#pragma once
// ZoomControl: the scope overlay's zoom labels (one per weapon zoom 2, 4, 6, 8, 12, 16) and its
// mechanical ring. The held scope highlights its weapon's label; a shot puts them back to rest.
//
//   if (ZoomControl* overlay = ZoomControl::Instance()) overlay->ZoomXControl(8);   // label 3
//
// Disabled while a popup is open, it stops its own tweens (those of its labels and its ring),
// never another screen's, and puts the labels back to rest. Main thread only.

#include <array>
#include <string>
#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "platform/base/Math.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/ui/Text.h"

class ZoomControl : public Utilities::SingletonBehaviour<ZoomControl> {
 public:
  // The weapon zooms the labels stand for, in label order.
  static constexpr std::array<int, 6> kLabelZooms{2, 4, 6, 8, 12, 16};
  static constexpr engine::Color kRestColor{1, 0.92156863f, 0.015686275f, 1};
  static constexpr engine::Color kChosenColor{0, 1, 0, 1};
  static constexpr int kRestFontSize = 20;
  static constexpr int kChosenFontSize = 30;
  // PlayerData::ZoomType values the ring knows.
  static constexpr const char* kDefaultZoomType = "Default";
  static constexpr const char* kOldZoomType = "oldType";
  static constexpr const char* kNewZoomType = "newType";

  static void DeclareFields(engine::FieldList<ZoomControl>& fields);

  // The label of a weapon zoom (2 -> 0 ... 16 -> 5), then ChangeZoom; any other zoom does nothing.
  void ZoomXControl(int value);
  // Label `value` chosen (green, size 30), every other at rest (yellow, size 20).
  void ChangeZoom(int value);
  // false: every label at rest; true: nothing.
  void LockTargetAnimation(bool state);
  // Sizes the ring by PlayerData::ZoomType: "Default" 1000 × 1000 at the origin, "oldType"
  // 950 × 950 at (0, 20), "newType" 850 × 850 at (0, 30); any other value leaves it. A failure is
  // logged as "<ZoomTransformControl> <what>" and leaves the ring as it was.
  void ZoomTransformControl();

  std::vector<engine::Ref<engine::ui::Text>> zooms;
  engine::SceneObject mecanicZoom;

 protected:
  void OnDisabled() override;
};
