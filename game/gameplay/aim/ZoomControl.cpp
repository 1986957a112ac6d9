/*
 * Paints the scope's zoom labels and sizes its ring. ZoomXControl turns a weapon zoom into a label
 * index and ChangeZoom repaints the whole row, so at most one label stands out.
 * LockTargetAnimation(false) is the way back to rest, which OnDisabled uses too.
 */
#include "game/gameplay/aim/ZoomControl.h"

#include <stdexcept>

#include "game/foundation/PlayerData.h"
#include "game/screens/UIManager.h"
#include "platform/base/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace {

struct RingLayout {
  const char* zoomType;
  float size;
  engine::Vector2 position;
};
constexpr RingLayout kRingLayouts[] = {
    {ZoomControl::kDefaultZoomType, 1000, {0, 0}},
    {ZoomControl::kOldZoomType, 950, {0, 20}},
    {ZoomControl::kNewZoomType, 850, {0, 30}},
};

void Paint(engine::ui::Text* label, bool chosen) {
  if (!label) return;
  label->setColor(chosen ? ZoomControl::kChosenColor : ZoomControl::kRestColor);
  label->setFontSize(chosen ? ZoomControl::kChosenFontSize : ZoomControl::kRestFontSize);
}

}  // namespace

void ZoomControl::DeclareFields(engine::FieldList<ZoomControl>& fields) {
  fields.Add("zooms", &ZoomControl::zooms).Add("mecanicZoom", &ZoomControl::mecanicZoom);
}

// A zoom that is not listed, such as 10, leaves the previous highlight standing.
void ZoomControl::ZoomXControl(int value) {
  for (std::size_t label = 0; label < kLabelZooms.size(); ++label) {
    if (kLabelZooms[label] == value) {
      ChangeZoom(int(label));
      return;
    }
  }
}

// An index outside zooms, such as -1, puts all labels at rest.
void ZoomControl::ChangeZoom(int value) {
  for (std::size_t label = 0; label < zooms.size(); ++label) Paint(zooms[label].get(), int(label) == value);
}

void ZoomControl::LockTargetAnimation(bool state) {
  if (state) return;
  for (const engine::Ref<engine::ui::Text>& label : zooms) Paint(label.get(), false);
}

void ZoomControl::ZoomTransformControl() {
  try {
    const std::string zoomType = Models::PlayerData::ZoomType();
    for (const RingLayout& layout : kRingLayouts) {
      if (zoomType != layout.zoomType) continue;
      // The ring is looked up only for a known type and before anything is set. The throw goes no
      // further than the catch below, so the caller sees no exception.
      auto* ring = mecanicZoom ? mecanicZoom.FindComponent<engine::ui::RectTransform>() : nullptr;
      if (!ring) throw std::runtime_error("the zoom ring has no rectangle to size");
      ring->setSizeDelta({layout.size, layout.size});
      ring->setAnchoredPosition(layout.position);
      return;
    }
  } catch (const std::exception& error) {
    engine::Log::Error({}, std::string("<ZoomTransformControl> ") + error.what());
  }
}

void ZoomControl::OnDisabled() {
  Managers::UIManager* ui = Managers::UIManager::Instance();
  if (ui && ui->AnyPopupActive()) {
    // Only the overlay's own tweens: the screens' fades and popup animations must still end.
    if (mecanicZoom) engine::tween::Kill(mecanicZoom);
    for (const engine::Ref<engine::ui::Text>& label : zooms) {
      if (engine::ui::Text* text = label.get()) engine::tween::Kill(text->sceneObject());
    }
  }
  // With a popup open the tweens are already stopped here, so they cannot change a label after it
  // is put at rest.
  LockTargetAnimation(false);
}
