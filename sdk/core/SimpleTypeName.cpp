#include "sdk/core/SimpleTypeName.h"

#include <mutex>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Engine.h"

namespace QuillmoorGames {
namespace {

std::string WithoutQualifiers(std::string full) {
  // "(anonymous namespace)" has a blank in it; take it out whole before splitting on "::".
  constexpr std::string_view kAnonymous = "(anonymous namespace)::";
  for (std::size_t at = full.find(kAnonymous); at != std::string::npos; at = full.find(kAnonymous, at)) {
    full.erase(at, kAnonymous.size());
  }
  std::string result;
  std::size_t segmentStart = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      result.resize(segmentStart);
      ++i;
      continue;
    }
    result += c;
    if (c == '<' || c == ',' || c == ' ' || c == '>') segmentStart = result.size();
  }
  return result;
}

}  // namespace

std::string SimpleTypeName(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::string> cache;
  std::lock_guard lock(mutex);
  auto [found, inserted] = cache.try_emplace(std::type_index(type));
  if (inserted) found->second = WithoutQualifiers(engine::TypeName(type));
  return found->second;
}

}  // namespace QuillmoorGames
