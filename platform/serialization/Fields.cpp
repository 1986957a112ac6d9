/*
 * Moves JSON into and out of objects through tables of type-erased fields, and records each
 * problem with the place where it arose. A table read walks the incoming object's keys, enters
 * each on the reader's path, finds the field by name, checks its range and hands the value to the
 * field's codec. The reader is the shared state: its path gives issues their place, and its
 * failure flag, once set, stops the walk. Defaults come from a lazily written prototype, for which
 * fields must first be linked to their table.
 */
#include "platform/serialization/Fields.h"

#include <algorithm>


namespace engine {

std::string_view ToString(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "Bool";
    case FieldKind::Int: return "Int";
    case FieldKind::Int64: return "Int64";
    case FieldKind::Float: return "Float";
    case FieldKind::Double: return "Double";
    case FieldKind::String: return "String";
    case FieldKind::Enum: return "Enum";
    case FieldKind::Vector2: return "Vector2";
    case FieldKind::Vector3: return "Vector3";
    case FieldKind::Quaternion: return "Quaternion";
    case FieldKind::Color: return "Color";
    case FieldKind::List: return "List";
    case FieldKind::Map: return "Map";
    case FieldKind::Optional: return "Optional";
    case FieldKind::Record: return "Record";
    case FieldKind::Asset: return "Asset";
    case FieldKind::Object: return "Object";
    case FieldKind::Component: return "Component";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "?";
}

std::string_view JsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true or false";
    case Json::value_t::string: return "a string";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "nothing";
  }
  return "something else";
}

// ---- FieldReader / FieldWriter ----

FieldReader::Scope FieldReader::Enter(std::string_view key) {
  // The returned Scope pops this segment when destroyed, so the caller must hold it while reading
  // the value; dropping it early would misplace later issues.
  path_.push_back({std::string(key), 0, false});
  return Scope(*this);
}

FieldReader::Scope FieldReader::Enter(std::size_t index) {
  path_.push_back({{}, index, true});
  return Scope(*this);
}

std::string FieldReader::place() const {
  std::string place;
  for (const Segment& segment : path_) {
    place += '/';
    place += segment.isIndex ? std::to_string(segment.index) : segment.key;
  }
  return place.empty() ? "/" : place;
}

void FieldReader::Fail(std::string message) {
  // Nothing clears the flag, so one reader serves one attempt. The place is copied now, while the
  // path still leads to the bad value.
  failed_ = true;
  issues_.push_back({true, place(), std::move(message)});
}

void FieldReader::Skip(std::string message) { issues_.push_back({false, place(), std::move(message)}); }

std::string FieldReader::FirstProblem() const {
  if (issues_.empty()) return {};
  return issues_.front().place + ": " + issues_.front().message;
}

bool FieldReader::ResolveObject(const Json& reference, ObjectId&) {
  Skip("a reference to a scene object (" + reference.dump() + ") only means something inside an object file");
  return false;
}

bool FieldReader::ResolveComponent(const Json& reference, const WantedComponent&, Component*&) {
  Skip("a reference to a component (" + reference.dump() + ") only means something inside an object file");
  return false;
}

Json FieldWriter::ObjectReference(ObjectId) { return nullptr; }
Json FieldWriter::ComponentReference(const Component*) { return nullptr; }

// ---- Field ----

const Json& Field::defaultValue() const {
  static const Json none;
  // The table link is null until LinkFields has run.
  if (!table_) return none;
  const Json& defaults = table_->defaults();
  auto it = defaults.find(name_);
  return it == defaults.end() ? none : *it;
}

bool Field::InRange(const Json& in, FieldReader& reader) const {
  const Range* range = Attribute<Range>();
  // Non-numbers pass so that the codec can judge their type. Both bounds are inclusive: with a
  // range of 1 to 120, 120 is accepted and 121 is skipped.
  if (!range || !in.is_number()) return true;
  double value = in.get<double>();
  if (value >= range->min && value <= range->max) return true;
  reader.Skip(in.dump() + " is outside " + name_ + "'s range " + Json(range->min).dump() + " to " +
              Json(range->max).dump());
  return false;
}

bool Field::ReadAt(void* object, const Json& in, FieldReader& reader) const {
  return InRange(in, reader) && access_->Read(object, in, reader);
}

bool Field::Check(const Json& in, FieldReader& reader) const {
  return InRange(in, reader) && access_->Check(in, reader);
}

// ---- FieldTable ----

const Field* FieldTable::Find(std::string_view name) const {
  for (const Field& field : fields_) {
    if (field.name_ == name) return &field;
  }
  return nullptr;
}

const Json& FieldTable::defaults() const {
  // Must wait until the table is built, because the maker calls FieldsOf for the same type. If it
  // throws, call_once lets the next caller try again.
  std::call_once(defaultsOnce_, [this] { defaults_ = makeDefaults_ ? makeDefaults_() : Json::object(); });
  return defaults_;
}

Json FieldTable::WriteAt(const void* object, FieldWriter& writer) const {
  Json out = Json::object();
  for (const Field& field : fields_) field.WriteAt(object, out[field.name_], writer);
  return out;
}

bool FieldTable::ReadAt(void* object, const Json& in, FieldReader& reader,
                        std::initializer_list<std::string_view> ignored) const {
  if (!in.is_object()) {
    reader.Fail("expected an object (" + typeName_ + "), got " + std::string(JsonTypeName(in)));
    return false;
  }
  for (const auto& [key, value] : in.items()) {
    if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
    auto scope = reader.Enter(key);
    const Field* field = Find(key);
    if (!field) {
      reader.Skip(typeName_ + " has no field named \"" + key + "\"");
      continue;
    }
    // The result is ignored because false may mean just a skipped value, after which the remaining
    // keys are still read. On failure, fields set by earlier keys keep their new values.
    field->ReadAt(object, value, reader);
    if (reader.failed()) return false;
  }
  return true;
}

namespace detail {

void LinkFields(FieldTable& table) {
  // Fields copied from a base arrive pointing at the base's table; relinking makes their defaults
  // come from the derived type's prototype.
  for (Field& field : table.fields_) field.table_ = &table;
}

bool ReadNumbers(const Json& in, float* out, std::size_t count, std::size_t alternative, std::string_view what,
                 FieldReader& reader, std::size_t* read) {
  // An alternative of 0 means there is none; without that test an empty array would match it.
  bool shapeFits = in.is_array() && (in.size() == count || (alternative != 0 && in.size() == alternative));
  if (shapeFits) {
    for (const Json& number : in) shapeFits = shapeFits && number.is_number();
  }
  if (!shapeFits) {
    reader.Fail("expected " + std::string(what) + ", got " + (in.is_array() ? in.dump() : std::string(JsonTypeName(in))));
    return false;
  }
  // Runs after every element has passed, so a rejected array leaves out untouched. With count 4
  // and alternative 3, three numbers fill out[0] to out[2], out[3] keeps its value and read
  // receives 3.
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = in[i].get<float>();
  if (read) *read = in.size();
  return true;
}

}  // namespace detail

}  // namespace engine
