// Message tables by type, and the sends over the hierarchy.

#include "platform/engine/Messages.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Messages";

// The message's name in quotes, built by appends (g++ 12 warns on a literal joined to a string).
std::string Quoted(std::string_view message) {
  std::string quoted(1, '"');
  quoted.append(message).push_back('"');
  return quoted;
}

// One table per component type, keyed by its type_index; the mutex guards the map.
struct Tables {
  std::mutex mutex;
  std::unordered_map<std::type_index, std::vector<MessageHandler>> byType;
};

Tables& AllTables() {
  static Tables* tables = new Tables;  // never destroyed: registrations may run at exit
  return *tables;
}

// Calls the handlers on one object; gives how many ran.
int SendOne(SceneObject object, std::string_view message, const std::any& argument) {
  if (!object || !object.activeInHierarchy()) return 0;
  // Ids rather than pointers, because a handler may destroy components further down the list; each
  // id is looked up again just before its turn.
  std::vector<ComponentId> ids;
  for (Component* component : detail::ComponentsOf(object.id())) ids.push_back(component->id());
  int called = 0;
  for (ComponentId id : ids) {
    Component* component = detail::ResolveComponent(id);
    if (!component || component->isDestroying()) continue;
    // The lookup goes by the component's exact dynamic type, so a derived type needs a table of
    // its own even when it inherits DeclareMessages.
    const MessageHandler* handler = detail::FindMessageHandler(typeid(*component), message);
    if (!handler) continue;
    if (handler->argument) {
      // Nothing is converted: a handler taking float gets 25.0f, but an int 25 is logged as an
      // error and the handler does not count as called.
      if (!argument.has_value() || argument.type() != *handler->argument) {
        Log::Error(kTag, Quoted(message) + " to " + component->typeName() + " on " + object.name() +
                             ": the handler takes " + TypeName(*handler->argument) + ", the message carries " +
                             (argument.has_value() ? TypeName(argument.type()) : std::string("nothing")));
        continue;
      }
    }
    // Counted before the call, so a handler that throws still counts as a receiver.
    ++called;
    try {
      handler->call(*component, argument);
    } catch (const std::exception& error) {
      Log::Exception(kTag, Quoted(message) + " failed in " + component->typeName() + " on " +
                               object.name() + ": " + error.what());
    }
  }
  return called;
}

void SendDown(SceneObject object, std::string_view message, const std::any& argument, int& called) {
  // Stopping here leaves out the whole subtree of an inactive object.
  if (!object || !object.activeInHierarchy()) return;
  called += SendOne(object, message, argument);
  Transform self = object.transform();
  // The list is made after this object's handlers have run, so children they added are included,
  // and before any child's handlers run, so those can move siblings without disturbing the loop.
  std::vector<SceneObject> children;
  for (int i = 0, n = self.childCount(); i < n; ++i) children.push_back(self.GetChild(i).sceneObject());
  for (SceneObject child : children) SendDown(child, message, argument, called);
}

int Finish(int called, SceneObject object, std::string_view message, Receivers receivers) {
  if (called == 0 && receivers == Receivers::Required) {
 Log::Error(kTag, Quoted(message) + " has no receiver on " + (object ? object.name() : std::string("a destroyed object")));
  }
  return called;
}

}  // namespace

void detail::AddMessageTable(const std::type_info& type, void (*declare)(MessageList&)) {
  MessageList list;
  // The declaration runs before the lock is taken, so the mutex is held just for the insertion.
  declare(list);
  Tables& tables = AllTables();
  std::lock_guard lock(tables.mutex);
  // emplace keeps an existing table, so a second registration of a type changes nothing and
  // pointers handed out earlier stay valid.
  tables.byType.emplace(type, list.handlers());
}

const MessageHandler* detail::FindMessageHandler(const std::type_info& type, std::string_view name) {
  Tables& tables = AllTables();
  std::lock_guard lock(tables.mutex);
  auto it = tables.byType.find(type);
  if (it == tables.byType.end()) return nullptr;
  for (const MessageHandler& handler : it->second) {
    // The pointer outlives the lock because an unordered_map keeps its elements in place when it
    // grows. If a name was added twice, the first handler wins.
    if (handler.name == name) return &handler;  // entries never move once made
  }
  return nullptr;
}

int SendToObject(SceneObject object, std::string_view message, const std::any& argument, Receivers receivers) {
  return Finish(SendOne(object, message, argument), object, message, receivers);
}

int SendUpwards(SceneObject object, std::string_view message, const std::any& argument, Receivers receivers) {
  int called = 0;
  std::vector<SceneObject> chain;
  // The chain is fixed before the first handler runs, so a handler that reparents an object does
  // not change the route. An inactive link adds nothing, but the walk goes on to its parents.
  for (Transform at = object.transform(); at; at = at.parent()) chain.push_back(at.sceneObject());
  for (SceneObject link : chain) called += SendOne(link, message, argument);
  return Finish(called, object, message, receivers);
}

int SendDownwards(SceneObject object, std::string_view message, const std::any& argument, Receivers receivers) {
  int called = 0;
  SendDown(object, message, argument, called);
  return Finish(called, object, message, receivers);
}

bool AnswersWithoutArgument(const Component& component, std::string_view message) {
  const MessageHandler* handler = detail::FindMessageHandler(typeid(component), message);
  return handler && !handler->argument;
}

bool CallByName(Component& component, std::string_view message) {
  const MessageHandler* handler = detail::FindMessageHandler(typeid(component), message);
  if (!handler || handler->argument) return false;
  // Unlike the sends, this neither looks at whether the object is active nor catches exceptions;
  // what a handler throws reaches the caller.
  handler->call(component, std::any{});
  return true;
}

}  // namespace engine
