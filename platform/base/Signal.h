#pragma once
// One signal type for every event of the code base. The class that owns a signal keeps it private
// and emits it; others get its Sink, through which they can only connect:
//
//   class Door {
//    public:
//     engine::Sink<void(bool)> opened() { return opened_; }
//    private:
//     engine::Signal<void(bool)> opened_;   // Door emits: opened_.Emit(true)
//   };
//   engine::ScopedConnection watching = door.opened().Connect([](bool locked) { ... });
//
// Slots run in the order they were connected. A slot connected during an emit is first called by
// the next emit; a slot disconnected during an emit is not called any more, even later in that emit.
// Connecting gives a ScopedConnection, which disconnects when it is destroyed, so a listener that
// keeps it as a member is never called once destroyed. A slot meant to stay connected past the
// connection's owner says so: connection.release() lets go without disconnecting, and hands back
// the plain Connection, which disconnects only when told. Signals belong to one thread (the main
// thread).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SignalCore {
  virtual ~SignalCore() = default;
  virtual void Disconnect(std::uint64_t id) = 0;
  virtual bool IsConnected(std::uint64_t id) const = 0;
};
}  // namespace detail

class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SignalCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}

  void Disconnect() {
    if (auto core = core_.lock()) core->Disconnect(id_);
    core_.reset();
  }
  bool connected() const {
    auto core = core_.lock();
    return core && core->IsConnected(id_);
  }

 private:
  std::weak_ptr<detail::SignalCore> core_;
  std::uint64_t id_ = 0;
};

// Disconnects when destroyed or assigned over. Move-only.
class [[nodiscard]] ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection connection) : connection_(std::move(connection)) {}  // NOLINT: implicit on purpose
  ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      connection_.Disconnect();
      connection_ = std::exchange(other.connection_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { connection_.Disconnect(); }

  void Disconnect() { connection_.Disconnect(); }
  bool connected() const { return connection_.connected(); }
  // Lets go of the connection without disconnecting it: the slot stays connected until the
  // returned Connection disconnects or the signal goes. This object is empty afterwards.
  [[nodiscard]] Connection release() { return std::exchange(connection_, {}); }

 private:
  Connection connection_;
};

template <class Signature>
class Signal;

template <class... Args>
class Signal<void(Args...)> {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() : core_(std::make_shared<Core>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] ScopedConnection Connect(Slot slot) {
    auto entry = std::make_shared<Entry>(Entry{++core_->nextId, std::move(slot), true});
    core_->entries.push_back(entry);
    return Connection(core_, entry->id);
  }

  void Emit(Args... args) const {
    std::shared_ptr<Core> core = core_;  // the signal may be destroyed by a slot
    // Counted down even when a slot throws, so disconnected slots are still cleared away.
    struct EmitScope {
      Core& core;
      explicit EmitScope(Core& c) : core(c) { ++core.emitting; }
      ~EmitScope() {
        if (--core.emitting == 0) core.Compact();
      }
    } scope(*core);
    const std::size_t count = core->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::shared_ptr<Entry> entry = core->entries[i];
      if (entry->connected) entry->slot(args...);
    }
  }

  void DisconnectAll() {
    for (auto& entry : core_->entries) entry->connected = false;
    core_->Compact();
  }
  std::size_t slotCount() const {
    std::size_t count = 0;
    for (auto& entry : core_->entries) count += entry->connected ? 1 : 0;
    return count;
  }
  bool empty() const { return slotCount() == 0; }

 private:
  struct Entry {
    std::uint64_t id;
    Slot slot;
    bool connected;
  };
  struct Core final : detail::SignalCore {
    std::vector<std::shared_ptr<Entry>> entries;
    std::uint64_t nextId = 0;
    int emitting = 0;

    void Disconnect(std::uint64_t id) override {
      for (auto& entry : entries) {
        if (entry->id == id) entry->connected = false;
      }
      Compact();
    }
    bool IsConnected(std::uint64_t id) const override {
      for (auto& entry : entries) {
        if (entry->id == id) return entry->connected;
      }
      return false;
    }
    void Compact() {
      if (emitting > 0) return;
      std::erase_if(entries, [](const std::shared_ptr<Entry>& entry) { return !entry->connected; });
    }
  };

  std::shared_ptr<Core> core_;
};

template <class Signature>
class Sink;

// The connecting side of a signal, which its owner hands out. It refers to the signal, so it is
// used at once, not kept.
template <class... Args>
class Sink<void(Args...)> {
 public:
  Sink(Signal<void(Args...)>& signal) : signal_(&signal) {}  // NOLINT: implicit on purpose

  [[nodiscard]] ScopedConnection Connect(typename Signal<void(Args...)>::Slot slot) const {
    return signal_->Connect(std::move(slot));
  }
  std::size_t slotCount() const { return signal_->slotCount(); }

 private:
  Signal<void(Args...)>* signal_;
};

}  // namespace engine
