#include "sdk/core/SimpleTypeName.h"

#include <mutex>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/serialization/FieldCodecs.h"

namespace QuillmoorGames {

std::string SimpleTypeName(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::string> cache;
  std::lock_guard lock(mutex);
  auto [found, inserted] = cache.try_emplace(std::type_index(type));
  if (inserted) {
    std::string name = engine::SimpleTypeName(type);
    // The engine splits "(anonymous namespace)::X" at its blank and leaves "(anonymous X"; the
    // qualifier is dropped like any other here.
    constexpr std::string_view kAnonymousLeft = "(anonymous ";
    for (std::size_t at = name.find(kAnonymousLeft); at != std::string::npos; at = name.find(kAnonymousLeft, at)) {
      name.erase(at, kAnonymousLeft.size());
    }
    found->second = std::move(name);
  }
  return found->second;
}

}  // namespace QuillmoorGames
