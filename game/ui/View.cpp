/*
 * Keeps the open and busy flags around whatever a concrete view does to open or close. The
 * completion it passes on clears the busy flag; until that runs, further requests are dropped.
 */
#include "game/ui/View.h"

namespace Rendal::Core {

void View::Open() {
  if (!CanOpen()) return;
  isOpeningOrClosing = true;
  Open(lifetime().Guard([this] {
    // The flags change before Opened runs, so a callback that calls Close has its request
    // accepted.
    isOpeningOrClosing = false;
    isOpened = true;
    Opened();
  }));
}

void View::Close() {
  if (!CanClose()) return;
  isOpeningOrClosing = true;
  Close(lifetime().Guard([this] {
    isOpeningOrClosing = false;
    isOpened = false;
    Closed();
  }));
}

void View::ToggleView(bool state) {
  if (isOpeningOrClosing) return;
  ToggleImmediate(state);
  isOpened = state;
}

void View::OnOpened(Callback callback) {
  onOpened = callback;
  // isOpened stays true until a closing ends, so a callback given during the closing also runs at
  // once.
  if (callback && isOpened) callback();
}

void View::OnClosed(Callback callback) {
  onClosed = callback;
  if (callback && !isOpened) callback();
}

void View::Opened() {
  // Runs a copy, so the callback can call OnOpened without destroying itself midway.
  if (Callback callback = onOpened) callback();
  onOpened = nullptr;
}

void View::Closed() {
  if (Callback callback = onClosed) callback();
  onClosed = nullptr;
}

}  // namespace Rendal::Core
