#include "sdk/core/SimpleTypeName.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Engine.h"

namespace QuillmoorGames {

std::string SimpleTypeName(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::string> cache;
  std::lock_guard lock(mutex);
  auto [found, inserted] = cache.try_emplace(std::type_index(type));
  if (inserted) {
    std::string name = engine::TypeName(type);
    name = name.substr(0, name.find('<'));
    if (std::size_t colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    found->second = std::move(name);
  }
  return found->second;
}

}  // namespace QuillmoorGames
