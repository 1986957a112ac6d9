#pragma once
// The engine's JSON utility: a record (a type with DeclareFields), or a map with string keys, to
// and from one line of JSON text in the layout stored data keeps. Fields are members by name, as
// in settings assets, but every map is an object of two parallel arrays, entry i of "m_keys"
// belonging to entry i of "m_values":
//
//   struct Cache { std::map<std::string, std::string> files; static void DeclareFields(...); };
//   std::string text = engine::JsonUtility::ToJson(cache);
//   // {"files":{"m_keys":["https://a/1.png"],"m_values":["/data/3f2b..."]}}
//   Cache back;
//   if (!engine::JsonUtility::FromJsonOverwrite(text, back)) ...;   // no JSON, or a wrong type
//
// Reading: members the text names are set, the others keep their values, unknown members are
// ignored; a map without its arrays reads as empty; entries beyond the shorter array are dropped.
// Text that is no JSON, or a value of the wrong type, leaves the target as it was.

#include <string>
#include <string_view>
#include <utility>

#include "platform/serialization/FieldCodecs.h"

namespace engine {

class JsonUtility {
 public:
  template <class T>
  static std::string ToJson(const T& value) {
    FieldWriter writer;
    writer.mapsAsKeyValueArrays = true;
    Json out;
    FieldCodec<T>::Write(value, out, writer);
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  template <class T>
  static bool FromJsonOverwrite(std::string_view text, T& value) {
    Json in = Json::parse(text, nullptr, false);
    if (in.is_discarded()) return false;
    FieldReader reader;
    reader.mapsAsKeyValueArrays = true;
    T read = value;
    if (!FieldCodec<T>::Read(in, read, reader) || reader.failed()) return false;
    value = std::move(read);
    return true;
  }
};

}  // namespace engine
