#pragma once
// Rendal::Core::View: a screen's widget holder on the screen's root object. It plays the screen's
// opening and closing and ignores every request while one runs.
//
//   view->OnOpened([] { ... });   // one-shot, run when the opening has ended
//   view->Open();                  // closed -> opening -> open
//   view->Close();                 // open -> closing -> closed
//   view->ToggleView(false);       // at once, no animation, no one-shot callbacks
//
// States (isOpened, isOpeningOrClosing): closed (false, false), opening (false, true), open (true,
// false), closing (true, true). Open acts only when closed, Close only when open, ToggleView only
// when not busy; a request that is ignored is dropped, never queued. A concrete view says how it
// opens, closes and shows at once, and runs the completion it is given exactly once.

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"

namespace Rendal::Core {

class View : public engine::Component {
 public:
  using Callback = std::function<void()>;

  static void DeclareFields(engine::FieldList<View>&) {}

  bool CanOpen() const { return !isOpeningOrClosing && !isOpened; }
  bool CanClose() const { return isOpened && !isOpeningOrClosing; }
  // Open or busy.
  bool IsActive() const { return isOpened || isOpeningOrClosing; }
  bool IsOpened() const { return isOpened; }
  bool IsOpeningOrClosing() const { return isOpeningOrClosing; }

  void Open();
  void Close();
  // Ignored while busy; otherwise ToggleImmediate(state), then isOpened = state.
  void ToggleView(bool state);
  // Stores the one-shot callback (none replaces one stored before). Given a callback while the view
  // is open, it also runs at once and stays stored.
  void OnOpened(Callback callback);
  // The same for the closing, run at once when the view is not open.
  void OnClosed(Callback callback);

  virtual void Open(Callback onComplete) = 0;
  virtual void Close(Callback onComplete) = 0;
  virtual void ToggleImmediate(bool state) = 0;
  // Run and clear the stored one-shot callback (one stored during the run is cleared too).
  virtual void Opened();
  virtual void Closed();

 protected:
  bool isOpeningOrClosing = false;
  bool isOpened = false;
  Callback onOpened;
  Callback onClosed;
};

}  // namespace Rendal::Core
