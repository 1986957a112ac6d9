#pragma once
// The localizers' shared formatting rule: the text with its arguments; when it does not format,
// the fault is reported and the fallback is formatted instead, or given as written when it does
// not format either.

#include <functional>
#include <string>
#include <string_view>

#include "sdk/core/logging/CompositeFormat.h"

namespace QuillmoorGames::Localization::detail {

inline std::string FormatOrFallback(std::string_view text, std::string_view fallback, Utilities::FormatArgs args,
                                    const std::function<void(const std::string& error)>& onError) {
  std::string out;
  std::string error;
  if (Utilities::TryAppendFormat(out, text, args, error)) return out;
  onError(error);
  out.clear();
  if (Utilities::TryAppendFormat(out, fallback, args, error)) return out;
  return std::string(fallback);
}

}  // namespace QuillmoorGames::Localization::detail
