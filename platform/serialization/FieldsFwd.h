#pragma once
// The names of the field-table types (Fields.h), for a header that declares a type's fields
// without defining them there:
//
//   struct AdsConfig : engine::SettingsAsset {
//     static void DeclareFields(engine::FieldList<AdsConfig>& fields);  // in AdsConfig.cpp
//   };

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;

enum class FieldKind;
class Field;
class FieldTable;
class FieldReader;
class FieldWriter;
template <class T>
class FieldList;
template <class T>
const FieldTable& FieldsOf();
// How values of type V go to and from JSON (Fields.h says what a codec holds).
template <class V, class Enable = void>
struct FieldCodec;
// Names of an enum's values (FieldCodecs.h).
template <class E>
struct EnumNames;

}  // namespace engine
