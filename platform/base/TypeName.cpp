/*
 * Turns compiler type names into readable ones with the C++ ABI demangler, then strips namespaces
 * from that text in one scan.
 */
#include "platform/base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // If demangling fails, the raw name is used.
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates with malloc, so the caller frees; null is allowed.
  std::free(demangled);
  return name;
}

std::string SimpleTypeName(const std::type_info& type) {
  std::string full = TypeName(type);
  // Must go before the scan: its inner space would start a segment and leave "(anonymous " behind.
  for (std::size_t at; (at = full.find("(anonymous namespace)::")) != std::string::npos;) full.erase(at, 23);
  // Drop every namespace qualifier, also inside template arguments: "a::B<c::D>" -> "B<D>".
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

}  // namespace engine
