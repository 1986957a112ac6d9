#pragma once
// The messages a component type answers by name, declared next to its field table:
//
//   class Gate : public engine::Component {
//    public:
//     void Open();
//     void ApplyDamage(float damage);
//     static void DeclareMessages(engine::MessageList& messages) {
//       messages.Add("Open", &Gate::Open);
//       messages.Add("ApplyDamage", &Gate::ApplyDamage);
//     }
//   };
//
// A derived type inherits its base's declaration; one that adds messages calls the base's
// DeclareMessages first. A handler takes no argument or one; a message's argument reaches a
// handler of one argument when it holds exactly that type, and a handler without one always.
// The table is made by RegisterMessages<T>(), which each library's registration of its types calls
// for the component types that declare messages (tests call it for theirs); Messages.h sends them.

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

struct MessageHandler {
  std::string name;
  const std::type_info* argument = nullptr;  // null: takes none
  std::function<void(Component&, const std::any&)> call;
};

class MessageList {
 public:
  template <class C>
  MessageList& Add(std::string name, void (C::*method)()) {
    handlers_.push_back({std::move(name), nullptr, [method](Component& target, const std::any&) {
                           (static_cast<C&>(target).*method)();
                         }});
    return *this;
  }
  template <class C, class A>
  MessageList& Add(std::string name, void (C::*method)(A)) {
    using Value = std::remove_cvref_t<A>;
    handlers_.push_back({std::move(name), &typeid(Value), [method](Component& target, const std::any& argument) {
                           (static_cast<C&>(target).*method)(std::any_cast<const Value&>(argument));
                         }});
    return *this;
  }

  const std::vector<MessageHandler>& handlers() const { return handlers_; }

 private:
  std::vector<MessageHandler> handlers_;
};

template <class T>
concept DeclaresMessages = requires(MessageList& list) { T::DeclareMessages(list); };

namespace detail {
void AddMessageTable(const std::type_info& type, void (*declare)(MessageList&));
// The handler of `name` for a component of this exact type, or null.
const MessageHandler* FindMessageHandler(const std::type_info& type, std::string_view name);
}  // namespace detail

// Makes T's table once; later calls cost a check.
template <class T>
void RegisterMessages() {
  if constexpr (DeclaresMessages<T>) {
    static const bool registered = (detail::AddMessageTable(typeid(T), [](MessageList& list) { T::DeclareMessages(list); }), true);
    (void)registered;
  }
}

}  // namespace engine
