/*
 * Reads the world position, replaces only y and writes it back, keeping x and z.
 */
#include "game/screens/topbar/BannerView.h"

namespace Views {

void BannerView::OnEnabled() {
  engine::Transform frame = transform();
  engine::Vector3 position = frame.position();
  position.y = kBannerHeight;
  frame.setPosition(position);
}

}  // namespace Views
