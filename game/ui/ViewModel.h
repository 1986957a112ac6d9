#pragma once
// Rendal::Core::ViewModel: a screen's controller. ViewModel<> is the base of every view model, with
// the events Activated and Deactivated that every screen raises as it opens and closes (the screen
// manager pauses the game on them); ViewModel<TView, TModel> binds one view to one model.
//
//   class ShopViewModel : public Rendal::Core::ViewModel<ShopView, ShopModel> {
//     void Bind() override { ... subscribe the widgets and the model's values ... }
//     void Unbind() override { ... drop those subscriptions ... }
//   };
//   shop->Open([] { ... the opening has ended ... });
//
// Open: when the view can open, raise Activated, hand the callback to the view, open it, then Bind
// (a simple view has opened by then, an animated one opens later). Close: when the view can close,
// close it; once it has closed, Unbind, raise Deactivated and run the callback. A request the view
// can't take is dropped and its callback never runs. The events belong to the engine (one set per
// run). Main thread only.

#include <functional>
#include <memory>

#include "game/ui/View.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectFieldCodecs.h"
#include "platform/base/Signal.h"

namespace Rendal::Core {

template <class TView = void, class TModel = void>
class ViewModel;

// Sets the scene's light, sky and scope effects for the current level's vision mode.
void ApplyLevelVision();

namespace detail {
// What a screen's view model checks of its view when it starts, before hiding it. The screen
// manager (game/screens/UIManager.h) sets the check: a popup that pauses the game keeps its view's
// animations off the time scale. None set: nothing is checked.
using ViewCheck = void (*)(ViewModel<>& viewModel, View* view);
void SetViewCheck(ViewCheck check);
void CheckView(ViewModel<>& viewModel, View* view);
}  // namespace detail

template <>
class ViewModel<void, void> : public engine::Component {
 public:
  using Callback = std::function<void()>;

  static void DeclareFields(engine::FieldList<ViewModel>&) {}

  // Raised with the view model as a screen starts to open, and by OpenImmediate.
  static engine::Sink<void(ViewModel*)> Activated();
  // Raised with the view model once a screen has closed, and by CloseImmediate.
  static engine::Sink<void(ViewModel*)> Deactivated();

  virtual void Initialize() = 0;
  virtual void Bind() = 0;
  virtual void Unbind() = 0;
  virtual void Open(Callback callback) = 0;
  virtual void Close(Callback callback) = 0;
  virtual void VisionActive(Callback callback) = 0;
  virtual void ShootDeactive(Callback callback) = 0;

 protected:
  void RaiseActivated();
  void RaiseDeactivated();
};

template <class TView, class TModel>
class ViewModel : public ViewModel<> {
 public:
  static void DeclareFields(engine::FieldList<ViewModel>& fields) {
    fields.template Base<ViewModel<>>().Add("view", &ViewModel::view);
  }

  // The screen's view, set in the scene.
  TView* View() const { return view.get(); }

  // A fresh model; the screen starts closed and hidden.
  void Initialize() override {
    Model = std::make_shared<TModel>();
    if (TView* shown = view.get()) {
      detail::CheckView(*this, shown);
      shown->ToggleView(false);
    }
  }

  void Open(Callback callback) override {
    TView* shown = view.get();
    if (!shown || !shown->CanOpen()) return;
    RaiseActivated();
    shown->OnOpened(std::move(callback));
    shown->Open();
    Bind();
  }

  void Close(Callback callback) override {
    TView* shown = view.get();
    if (!shown || !shown->CanClose()) return;
    shown->OnClosed(lifetime().Guard([this, callback = std::move(callback)] {
      Unbind();
      RaiseDeactivated();
      if (callback) callback();
    }));
    shown->Close();
  }

  void OpenImmediate() {
    TView* shown = view.get();
    if (!shown || !shown->CanOpen()) return;
    Bind();
    RaiseActivated();
    shown->ToggleView(true);
  }

  void CloseImmediate() {
    TView* shown = view.get();
    if (!shown || !shown->CanClose()) return;
    Unbind();
    shown->ToggleView(false);
    RaiseDeactivated();
  }

  // The level's vision mode for the scene (VisionScene.h); the callback is not run.
  void VisionActive(Callback) override { ApplyLevelVision(); }
  // Does nothing; the callback is not run.
  void ShootDeactive(Callback) override {}

  std::shared_ptr<TModel> Model;

 protected:
  engine::Ref<TView> view;
};

}  // namespace Rendal::Core
