#pragma once
// Plain records from JSON text, read through their field tables (Fields.h): the way remote
// settings deliver small records such as level lists.
//
//   std::string problem;
//   std::optional<LevelLists> lists = engine::RecordFromText<LevelLists>(text, &problem);
//
// Members the text does not name keep the record's defaults (so a missing bool reads false and a
// missing number 0 when the record defaults them so); members the record does not have are
// ignored. Text that is not JSON, a root that is not an object and a value of the wrong type give
// none, with the reason in `problem` when asked. Never throws.

#include <optional>
#include <string>
#include <string_view>

#include "platform/serialization/FieldCodecs.h"

namespace engine {

template <class R>
  requires DeclaresFields<R>
std::optional<R> RecordFromText(std::string_view text, std::string* problem = nullptr) {
  const auto fail = [problem](std::string reason) -> std::optional<R> {
    if (problem) *problem = std::move(reason);
    return std::nullopt;
  };
  const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return fail("not valid JSON");
  if (!document.is_object()) return fail("expected an object, got " + std::string(JsonTypeName(document)));
  R record{};
  FieldReader reader;
  if (!FieldsOf<R>().ReadAt(&record, document, reader) || reader.failed()) return fail(reader.FirstProblem());
  return record;
}

}  // namespace engine
