#pragma once
// Named timeout contexts: one shared deadline per name, on real time (the game's time scale does
// not touch it). Service start-ups share "InitializationContext": its first listener creates it
// with the default 10 s, and every later listener shares what is left of that deadline.
//
//   // A member: stops listening when the owner goes, or earlier by Disconnect().
//   engine::ScopedConnection timeout_ = TimeoutManager::Instance()->StartListeningForTimeout(
//       TimeoutManager::InitializationContext, [this] { OnTimeout(); });
//
// Listeners named by (object, member) or by a free function are stopped by naming them again:
//
//   manager->StartListeningForTimeout(TimeoutManager::InitializationContext, this, &MyService::OnTimeout);
//   manager->StopListeningForTimeout(TimeoutManager::InitializationContext, this, &MyService::OnTimeout);
//
// When a context's wait ends it is marked timed out, its listeners are called once each in the order
// they joined, and all of them are dropped. A listener that joins a timed-out context is called at
// once. A listener may stop listening (itself or another) while the context calls them: one that
// was stopped is not called any more. A listener that throws is logged; the others are still called.
// Listeners named by (object, member) or by a free function are the same listener when named again:
// they join once and can be stopped by naming them; a std::function listener is distinct from all
// others and is stopped through the connection it was given, which also outlives the manager
// safely. A context lives for the rest of the run and stays timed out until CreateContext or
// ResetTimeout clears the mark. The manager is a scene singleton, made on first use. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Signal.h"
#include "sdk/core/Subject.h"
#include "sdk/core/singletons/SingletonBehaviour.h"

namespace QuillmoorGames::Toskel::Managers {

class TimeoutManager : public SingletonBehaviour<TimeoutManager> {
 public:
  static constexpr float DefaultTimeout = 10;
  static constexpr std::string_view InitializationContext = "InitializationContext";

  // Clears the context's timed-out mark (making the context when it is new) and starts a wait of
  // `timeoutIn` seconds of real time; waits started earlier for it keep running and raise it too.
  void CreateContext(std::string_view context, float timeoutIn);

  // Timed out: calls the listener at once and keeps nothing. Running: adds it, once. Unknown:
  // CreateContext(context, DefaultTimeout) first. The connection stops this listener when it is
  // destroyed or disconnected; it is empty when nothing was kept.
  [[nodiscard]] engine::ScopedConnection StartListeningForTimeout(std::string_view context,
                                                                 std::function<void()> callback);
  // A free function (a lambda without captures goes to the std::function form above).
  template <class Function>
    requires std::is_same_v<Function, void (*)()>
  void StartListeningForTimeout(std::string_view context, Function function) {
    if (!function) return;
    Listen(context, detail::CallbackKey::Of(nullptr, function), function);
  }
  template <class Object>
  void StartListeningForTimeout(std::string_view context, Object* object, void (Object::*method)()) {
    if (!object || !method) return;
    Listen(context, detail::CallbackKey::Of(object, method), [object, method] { (object->*method)(); });
  }

  // Removes that listener from the context; nothing when either is unknown.
  void StopListeningForTimeout(std::string_view context, void (*function)());
  template <class Object>
  void StopListeningForTimeout(std::string_view context, Object* object, void (Object::*method)()) {
    Stop(context, detail::CallbackKey::Of(object, method));
  }

  // True only for a known context that has timed out.
  bool HasTimedOut(std::string_view context) const;
  // Clears the timed-out mark of a known context without starting a wait.
  void ResetTimeout(std::string_view context);

  // Listeners waiting on the context (0 for an unknown one).
  std::size_t ListenerCount(std::string_view context) const;

 private:
  struct Listener {
    detail::CallbackKey key;  // unnamed: never equal to another listener
    std::function<void()> callback;
    bool listening = true;
    std::uint64_t id = 0;  // what a connection names it by
  };
  using ListenerList = std::vector<std::shared_ptr<Listener>>;
  struct TimeoutContext {
    ListenerList listeners;
    bool timedOut = false;
    ListenerList* calling = nullptr;  // the listeners being called right now, while it is raised
  };

  // Lets connections reach the listeners while the manager lives.
  struct ConnectionCore final : engine::detail::SignalCore {
    TimeoutManager* manager;
    explicit ConnectionCore(TimeoutManager* owner) : manager(owner) {}
    void Disconnect(std::uint64_t id) override { manager->Disconnect(id); }
    bool IsConnected(std::uint64_t id) const override { return manager->IsListening(id); }
  };

  // The listener's id, or 0 when nothing was kept.
  std::uint64_t Listen(std::string_view context, detail::CallbackKey key, std::function<void()> callback);
  void Stop(std::string_view context, const detail::CallbackKey& key);
  void Disconnect(std::uint64_t id);
  bool IsListening(std::uint64_t id) const;
  engine::Routine Wait(std::string context, float seconds);
  void Raise(const std::string& name, TimeoutContext& context);

  std::map<std::string, TimeoutContext, std::less<>> contexts_;
  std::uint64_t nextListenerId_ = 0;
  std::shared_ptr<ConnectionCore> connections_ = std::make_shared<ConnectionCore>(this);
};

}  // namespace QuillmoorGames::Toskel::Managers
