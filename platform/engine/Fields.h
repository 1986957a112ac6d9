#pragma once
// Field tables: a type declares its fields once (name, type, default, free attributes) and that one
// declaration serves every reader of them: loading settings assets and object files from JSON,
// setting a field by name from JSON or text (remote settings), and listing fields with their values
// and labels (debug pages).
//
//   struct GameConfig : engine::SettingsAsset {
//     int targetFrameRate = 60;                      // the member's initializer is the default
//     std::vector<std::string> testDeviceIds;
//     static void DeclareFields(engine::FieldList<GameConfig>& fields) {
//       fields.Add("TargetFrameRate", &GameConfig::targetFrameRate, engine::Label{"Frame rate"});
//       fields.Add("TestDeviceIds", &GameConfig::testDeviceIds, RemoteSetting{"gameTestDeviceIds"});
//     }
//   };
//
//   const engine::FieldTable& table = engine::FieldsOf<GameConfig>();
//   for (const engine::Field& field : table) {
//     field.name();                               // "TargetFrameRate"
//     field.Get(config);                          // 60, as JSON
//     field.Attribute<engine::Label>();           // the first attribute of that type, or nullptr
//   }
//   table.Find("TargetFrameRate")->Set(config, 30);
//
// Declaring:
//   - DeclareFields is a static member taking FieldList<Self>&; private members may be listed.
//   - fields.Add(name, &Type::member, attributes...) for a member; fields.Add(name, getter, setter,
//     attributes...) for a property; fields.Base<Parent>() first lists the parent's fields (a type
//     whose parent declares fields must declare its own, if only to call Base).
//   - Attributes are any copyable values: engine::Label, engine::Range (enforced when reading) and
//     whatever a higher layer defines (remote-setting keys, flags). Field::Attribute<A>() finds them.
//   - Field types: bool, integers, float, double, std::string, enums (numbers in JSON; names too when
//     EnumNames<E> is specialised), Vector2/3, Quaternion, Color, std::vector, std::map and
//     std::unordered_map with string keys, std::optional, records (structs with DeclareFields),
//     SceneObject, Transform and Ref<T> (references inside an object file), AssetRef<T> (BuiltinResources.h).
//     Another type gets in by specialising FieldCodec<V>.
//
// Reading never throws and never half-sets a field: a value of the wrong JSON type fails the read
// (FieldReader::Fail; loaders then drop the whole asset), a value that fits its type but not its
// field (out of range, an unknown field name, a dangling reference) is skipped with a warning
// (FieldReader::Skip) and the field keeps its value.

#include <algorithm>
#include <any>
#include <cassert>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Math.h"

namespace engine {

using Json = nlohmann::json;

// What kind of value a field holds, for the readers of a table that switch on it.
enum class FieldKind {
  Bool, Int, Int64, Float, Double, String, Enum, Vector2, Vector3, Quaternion, Color,
  List, Map, Optional, Record, Asset, Object, Component
};
std::string_view ToString(FieldKind kind);

// Attributes the engine itself knows. A debug page shows Label; Range bounds a number when read.
struct Label {
  std::string text;
};
struct Range {
  double min;
  double max;
};

// The type's full readable name ("game::GameConfig"); also declared in Engine.h.
std::string TypeName(const std::type_info& type);
// The type's name without namespaces or template arguments' namespaces ("GameConfig").
std::string SimpleTypeName(const std::type_info& type);
template <class T>
std::string SimpleTypeName() {
  return SimpleTypeName(typeid(T));
}

// "a string", "a number", ... for messages about a JSON value.
std::string_view JsonTypeName(const Json& value);

// The kind of component a reference field takes (Ref<T>): T's name, and whether a registered
// component type is a T. A registered type throws a null pointer of itself (RegisteredType::
// throwPointer); a handler for T* catches it exactly when T is that type or one of its bases.
struct WantedComponent {
  std::string typeName;
  bool (*isOne)(void (*throwPointer)()) = nullptr;
};
template <class T>
bool CatchesAs(void (*throwPointer)()) {
  try {
    throwPointer();
  } catch (T*) {
    return true;
  } catch (...) {
  }
  return false;
}

// Reads JSON into fields and keeps what went wrong, with the place (a JSON pointer) where it did.
class FieldReader {
 public:
  struct Issue {
    bool error;  // true: the read failed; false: one value was skipped
    std::string place;
    std::string message;
  };

  FieldReader() = default;
  virtual ~FieldReader() = default;
  FieldReader(const FieldReader&) = delete;
  FieldReader& operator=(const FieldReader&) = delete;

  // Maps are read from {"m_keys": [...], "m_values": [...]}, the JSON utility's layout
  // (JsonUtility.h), instead of objects of keys and values.
  bool mapsAsKeyValueArrays = false;

  class Scope {
   public:
    explicit Scope(FieldReader& reader) : reader_(&reader) {}
    Scope(Scope&& other) noexcept : reader_(std::exchange(other.reader_, nullptr)) {}
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() {
      if (reader_) reader_->path_.pop_back();
    }

   private:
    FieldReader* reader_;
  };
  // Steps into an object member or an array element until the scope ends.
  [[nodiscard]] Scope Enter(std::string_view key);
  [[nodiscard]] Scope Enter(std::size_t index);
  // Where the reader is, as a JSON pointer below the reader's root ("/objects/2/fields/speed").
  std::string place() const;

  void Fail(std::string message);
  void Skip(std::string message);
  bool failed() const { return failed_; }
  const std::vector<Issue>& issues() const { return issues_; }
  // The first issue as one line ("/speed: expected a number, got a string"), empty when none.
  std::string FirstProblem() const;

  // References to scene objects and components of the same file. The base knows no file: any
  // reference is skipped.
  virtual bool ResolveObject(const Json& reference, SceneObject& object);
  virtual bool ResolveComponent(const Json& reference, const WantedComponent& wanted, Component*& component);

 private:
  struct Segment {
    std::string key;
    std::size_t index;
    bool isIndex;
  };
  std::vector<Segment> path_;
  std::vector<Issue> issues_;
  bool failed_ = false;
};

// Writes fields as JSON. The base writes references to scene objects and components as null;
// object-file writers give them local ids.
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  // Maps are written as {"m_keys": [...], "m_values": [...]} (JsonUtility.h).
  bool mapsAsKeyValueArrays = false;
  virtual Json ObjectReference(SceneObject object);
  virtual Json ComponentReference(const Component* component);
};

// How values of type V go to and from JSON. Specialise it to let fields hold another type:
//   static constexpr FieldKind kind;
//   static std::string TypeName();
//   static void Write(const V& value, Json& out, FieldWriter& writer);
//   static bool Read(const Json& in, V& value, FieldReader& reader);  // false: left as it was; the
//                                                                      // reader says why
template <class V, class Enable = void>
struct FieldCodec;

template <class V>
concept HasFieldCodec = requires { FieldCodec<V>::kind; };

// ---- one field, type-erased ----

namespace detail {
class FieldAccess {
 public:
  virtual ~FieldAccess() = default;
  virtual void Write(const void* object, Json& out, FieldWriter& writer) const = 0;
  virtual bool Read(void* object, const Json& in, FieldReader& reader) const = 0;
  // Reads into a scratch value: whether `in` would be accepted.
  virtual bool Check(const Json& in, FieldReader& reader) const = 0;
  // The member itself, for typed access; nullptr for a property.
  virtual void* Address(void* object) const = 0;
};
}  // namespace detail

class FieldTable;
template <class T>
class FieldList;
namespace detail {
template <class T>
void BuildFieldTable(FieldTable& table);
void LinkFields(FieldTable& table);
}  // namespace detail

class Field {
 public:
  const std::string& name() const { return name_; }
  FieldKind kind() const { return kind_; }
  const std::string& typeName() const { return typeName_; }
  const std::type_info& valueType() const { return *valueType_; }
  const std::type_info& ownerType() const { return *ownerType_; }
  const std::vector<std::any>& attributes() const { return attributes_; }
  template <class A>
  const A* Attribute() const {
    for (const std::any& attribute : attributes_) {
      if (const A* typed = std::any_cast<A>(&attribute)) return typed;
    }
    return nullptr;
  }
  // The value a freshly made object of the owner type holds (null when it can't be made).
  const Json& defaultValue() const;

  // `object` is an object of the owner type: its dynamic type for polymorphic types. A mismatch is
  // a programmer error (asserted; in release Get gives null and Set fails).
  template <class O>
  Json Get(const O& object) const;
  // Sets the field from JSON; false, with the reason in `problem`, leaves it unchanged.
  template <class O>
  bool Set(O& object, const Json& value, std::string* problem = nullptr) const;
  // As Set, from text: JSON text, or for a string field any text that is not a JSON string.
  template <class O>
  bool SetText(O& object, std::string_view text, std::string* problem = nullptr) const;
  // The member itself when the field is a member of type V, else nullptr.
  template <class V, class O>
  V* Value(O& object) const;

  // The same on a pointer to an object of the owner type.
  void WriteAt(const void* object, Json& out, FieldWriter& writer) const { access_->Write(object, out, writer); }
  bool ReadAt(void* object, const Json& in, FieldReader& reader) const;
  bool Check(const Json& in, FieldReader& reader) const;
  void* AddressAt(void* object) const { return access_->Address(object); }

 private:
  template <class T>
  friend class FieldList;
  friend class FieldTable;
  friend void detail::LinkFields(FieldTable& table);

  template <class O>
  const void* PointerTo(const O& object) const;
  bool InRange(const Json& in, FieldReader& reader) const;

  std::string name_;
  FieldKind kind_ = FieldKind::Int;
  std::string typeName_;
  const std::type_info* valueType_ = &typeid(void);
  const std::type_info* ownerType_ = &typeid(void);
  std::vector<std::any> attributes_;
  std::shared_ptr<const detail::FieldAccess> access_;
  const FieldTable* table_ = nullptr;
};

// The fields of one type, in declaration order (a base's first). Made once per type by FieldsOf<T>().
class FieldTable {
 public:
  const std::type_info& type() const { return *type_; }
  const std::string& typeName() const { return typeName_; }
  const std::vector<Field>& fields() const { return fields_; }
  std::vector<Field>::const_iterator begin() const { return fields_.begin(); }
  std::vector<Field>::const_iterator end() const { return fields_.end(); }
  std::size_t size() const { return fields_.size(); }
  bool empty() const { return fields_.empty(); }
  const Field* Find(std::string_view name) const;
  // Every field's default, as one JSON object.
  const Json& defaults() const;

  // Every field of the object as one JSON object.
  Json WriteAt(const void* object, FieldWriter& writer) const;
  template <class O>
  Json Save(const O& object) const;
  // Reads the members of a JSON object into the fields of the same names. Missing fields keep their
  // values; names in `ignored` are passed over; other unknown names are skipped with a warning.
  // False when the reader failed.
  bool ReadAt(void* object, const Json& in, FieldReader& reader, std::initializer_list<std::string_view> ignored = {}) const;
  template <class O>
  bool Load(O& object, const Json& in, std::string* problem = nullptr) const;

 private:
  template <class T>
  friend class FieldList;
  template <class U>
  friend void detail::BuildFieldTable(FieldTable& table);

  const std::type_info* type_ = &typeid(void);
  std::string typeName_;
  std::vector<Field> fields_;
  std::function<Json()> makeDefaults_;
  mutable std::once_flag defaultsOnce_;
  mutable Json defaults_;

  friend void detail::LinkFields(FieldTable& table);
};

template <class T>
const FieldTable& FieldsOf();

// ---- declaring ----

namespace detail {

template <class T, class V>
class MemberAccess final : public FieldAccess {
 public:
  explicit MemberAccess(V T::*member) : member_(member) {}
  void Write(const void* object, Json& out, FieldWriter& writer) const override {
    FieldCodec<V>::Write(static_cast<const T*>(object)->*member_, out, writer);
  }
  bool Read(void* object, const Json& in, FieldReader& reader) const override {
    V& target = static_cast<T*>(object)->*member_;
    V value = target;
    if (!FieldCodec<V>::Read(in, value, reader)) return false;
    target = std::move(value);
    return true;
  }
  bool Check(const Json& in, FieldReader& reader) const override {
    V scratch{};
    return FieldCodec<V>::Read(in, scratch, reader);
  }
  void* Address(void* object) const override { return &(static_cast<T*>(object)->*member_); }

 private:
  V T::*member_;
};

template <class T, class V, class Getter, class Setter>
class PropertyAccess final : public FieldAccess {
 public:
  PropertyAccess(Getter getter, Setter setter) : getter_(getter), setter_(setter) {}
  void Write(const void* object, Json& out, FieldWriter& writer) const override {
    const V& value = std::invoke(getter_, *static_cast<const T*>(object));
    FieldCodec<V>::Write(value, out, writer);
  }
  bool Read(void* object, const Json& in, FieldReader& reader) const override {
    T& target = *static_cast<T*>(object);
    V value = std::invoke(getter_, std::as_const(target));
    if (!FieldCodec<V>::Read(in, value, reader)) return false;
    std::invoke(setter_, target, std::move(value));
    return true;
  }
  bool Check(const Json& in, FieldReader& reader) const override {
    V scratch{};
    return FieldCodec<V>::Read(in, scratch, reader);
  }
  void* Address(void*) const override { return nullptr; }

 private:
  Getter getter_;
  Setter setter_;
};

// A base's field seen from a derived type.
template <class T, class B>
class BaseAccess final : public FieldAccess {
 public:
  explicit BaseAccess(std::shared_ptr<const FieldAccess> inner) : inner_(std::move(inner)) {}
  void Write(const void* object, Json& out, FieldWriter& writer) const override {
    inner_->Write(Up(object), out, writer);
  }
  bool Read(void* object, const Json& in, FieldReader& reader) const override {
    return inner_->Read(const_cast<void*>(Up(object)), in, reader);
  }
  bool Check(const Json& in, FieldReader& reader) const override { return inner_->Check(in, reader); }
  void* Address(void* object) const override { return inner_->Address(const_cast<void*>(Up(object))); }

 private:
  static const void* Up(const void* object) {
    return static_cast<const B*>(static_cast<const T*>(object));
  }
  std::shared_ptr<const FieldAccess> inner_;
};

}  // namespace detail

template <class T>
class FieldList {
 public:
  // A member of T or of one of its bases.
  template <class M, class V, class... Attributes>
    requires(std::is_base_of_v<M, T> && !std::is_function_v<V>)
  FieldList& Add(std::string name, V M::*member, Attributes&&... attributes) {
    static_assert(HasFieldCodec<V>, "no FieldCodec for this field's type");
    V T::*own = member;
    return Push<V>(std::move(name), std::make_shared<detail::MemberAccess<T, V>>(own),
                   std::forward<Attributes>(attributes)...);
  }

  // A property: getter(const T&) gives the value, setter(T&, value) takes it. Member function
  // pointers and lambdas both do.
  template <class Getter, class Setter, class... Attributes>
    requires(std::is_invocable_v<Getter, const T&> && !std::is_member_object_pointer_v<Getter>)
  FieldList& Add(std::string name, Getter getter, Setter setter, Attributes&&... attributes) {
    using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
    static_assert(HasFieldCodec<V>, "no FieldCodec for this property's type");
    static_assert(std::is_invocable_v<Setter, T&, V>, "the setter must take the getter's type");
    return Push<V>(std::move(name), std::make_shared<detail::PropertyAccess<T, V, Getter, Setter>>(getter, setter),
                   std::forward<Attributes>(attributes)...);
  }

  // Lists the fields of base class B (its own table) here, in its order.
  template <class B>
  FieldList& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() takes a base class of the type");
    for (const Field& inherited : FieldsOf<B>()) {
      Field field = inherited;
      field.ownerType_ = &typeid(T);
      field.access_ = std::make_shared<detail::BaseAccess<T, B>>(inherited.access_);
      Insert(std::move(field));
    }
    return *this;
  }

 private:
  template <class U>
  friend void detail::BuildFieldTable(FieldTable& table);

  explicit FieldList(FieldTable& table) : table_(table) {}

  template <class V, class... Attributes>
  FieldList& Push(std::string name, std::shared_ptr<const detail::FieldAccess> access, Attributes&&... attributes) {
    Field field;
    field.name_ = std::move(name);
    field.kind_ = FieldCodec<V>::kind;
    field.typeName_ = FieldCodec<V>::TypeName();
    field.valueType_ = &typeid(V);
    field.ownerType_ = &typeid(T);
    (field.attributes_.emplace_back(std::forward<Attributes>(attributes)), ...);
    field.access_ = std::move(access);
    Insert(std::move(field));
    return *this;
  }

  void Insert(Field field) {
    assert(field.name_ != "type" && "\"type\" names an asset's type in JSON; pick another field name");
    for ([[maybe_unused]] const Field& existing : table_.fields_) {
      assert(existing.name_ != field.name_ && "two fields with one name");
    }
    table_.fields_.push_back(std::move(field));
  }

  FieldTable& table_;
};

template <class T>
concept DeclaresFields = requires(FieldList<T>& list) { T::DeclareFields(list); };

namespace detail {
template <class U>
void BuildFieldTable(FieldTable& table) {
  table.type_ = &typeid(U);
  table.typeName_ = SimpleTypeName<U>();
  FieldList<U> list(table);
  if constexpr (DeclaresFields<U>) {
    U::DeclareFields(list);
  } else {
    static_assert(!requires { &U::DeclareFields; },
                  "this type inherits DeclareFields: declare its own that starts with fields.Base<Parent>()");
  }
  if constexpr (std::is_default_constructible_v<U> && !std::is_abstract_v<U>) {
    table.makeDefaults_ = [] {
      U prototype{};
      FieldWriter writer;
      return FieldsOf<U>().WriteAt(&prototype, writer);
    };
  }
  LinkFields(table);
}
}  // namespace detail

template <class T>
const FieldTable& FieldsOf() {
  static FieldTable table;
  static const bool built = (detail::BuildFieldTable<T>(table), true);
  (void)built;
  return table;
}

// ---- Field and FieldTable templates ----

template <class O>
const void* Field::PointerTo(const O& object) const {
  if constexpr (std::is_polymorphic_v<O>) {
    if (typeid(object) != *ownerType_) {
      assert(false && "a field of one type used on an object of another");
      return nullptr;
    }
    return dynamic_cast<const void*>(&object);
  } else {
    if (typeid(O) != *ownerType_) {
      assert(false && "a field of one type used on an object of another");
      return nullptr;
    }
    return &object;
  }
}

template <class O>
Json Field::Get(const O& object) const {
  const void* at = PointerTo(object);
  Json out;
  if (!at) return out;
  FieldWriter writer;
  WriteAt(at, out, writer);
  return out;
}

template <class O>
bool Field::Set(O& object, const Json& value, std::string* problem) const {
  const void* at = PointerTo(object);
  FieldReader reader;
  bool read = at && ReadAt(const_cast<void*>(at), value, reader);
  if (!read && problem) *problem = at ? reader.FirstProblem() : "the object is not a " + SimpleTypeName(*ownerType_);
  return read;
}

template <class O>
bool Field::SetText(O& object, std::string_view text, std::string* problem) const {
  Json value = Json::parse(text, nullptr, false);
  if (kind_ == FieldKind::String && !value.is_string()) value = std::string(text);
  if (value.is_discarded()) {
    if (problem) *problem = "not JSON: " + std::string(text);
    return false;
  }
  return Set(object, value, problem);
}

template <class V, class O>
V* Field::Value(O& object) const {
  if (*valueType_ != typeid(V)) return nullptr;
  const void* at = PointerTo(object);
  return at ? static_cast<V*>(access_->Address(const_cast<void*>(at))) : nullptr;
}

template <class O>
Json FieldTable::Save(const O& object) const {
  if (fields_.empty()) return Json::object();
  FieldWriter writer;
  const void* at = fields_.front().PointerTo(object);
  return at ? WriteAt(at, writer) : Json::object();
}

template <class O>
bool FieldTable::Load(O& object, const Json& in, std::string* problem) const {
  FieldReader reader;
  void* at = const_cast<void*>(fields_.empty() ? static_cast<const void*>(&object) : fields_.front().PointerTo(object));
  bool read = at && ReadAt(at, in, reader);
  if (problem) *problem = reader.FirstProblem();
  return read;
}

// ---- codecs ----

template <>
struct FieldCodec<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static std::string TypeName() { return "bool"; }
  static void Write(const bool& value, Json& out, FieldWriter&) { out = value; }
  static bool Read(const Json& in, bool& value, FieldReader& reader) {
    if (!in.is_boolean()) {
      reader.Fail("expected true or false, got " + std::string(JsonTypeName(in)));
      return false;
    }
    value = in.get<bool>();
    return true;
  }
};

template <class V>
  requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct FieldCodec<V> {
  static constexpr FieldKind kind = sizeof(V) <= 4 ? FieldKind::Int : FieldKind::Int64;
  static std::string TypeName() {
    if constexpr (std::is_same_v<V, int>) return "int";
    return std::string(std::is_signed_v<V> ? "int" : "uint") + std::to_string(sizeof(V) * 8);
  }
  static void Write(const V& value, Json& out, FieldWriter&) { out = value; }
  static bool Read(const Json& in, V& value, FieldReader& reader) {
    using Limits = std::numeric_limits<V>;
    if (in.is_number_unsigned()) {
      auto number = in.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(Limits::max())) return OutOfRange(in, reader);
      value = static_cast<V>(number);
      return true;
    }
    if (in.is_number_integer()) {
      auto number = in.get<std::int64_t>();
      if (number < static_cast<std::int64_t>(Limits::min()) ||
          (number > 0 && static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(Limits::max()))) {
        return OutOfRange(in, reader);
      }
      value = static_cast<V>(number);
      return true;
    }
    if (in.is_number_float()) {
      double number = in.get<double>();
      if (!(number > -9.2e18 && number < 9.2e18)) return OutOfRange(in, reader);
      if (number != static_cast<double>(static_cast<std::int64_t>(number))) {
        reader.Skip("expected a whole number, got " + in.dump());
        return false;
      }
      return Read(Json(static_cast<std::int64_t>(number)), value, reader);
    }
    reader.Fail("expected a whole number, got " + std::string(JsonTypeName(in)));
    return false;
  }
  static bool OutOfRange(const Json& in, FieldReader& reader) {
    reader.Skip(in.dump() + " is out of range for " + TypeName());
    return false;
  }
};

template <class V>
  requires std::is_floating_point_v<V>
struct FieldCodec<V> {
  static constexpr FieldKind kind = sizeof(V) == sizeof(float) ? FieldKind::Float : FieldKind::Double;
  static std::string TypeName() { return sizeof(V) == sizeof(float) ? "float" : "double"; }
  static void Write(const V& value, Json& out, FieldWriter&) { out = value; }
  static bool Read(const Json& in, V& value, FieldReader& reader) {
    if (!in.is_number()) {
      reader.Fail("expected a number, got " + std::string(JsonTypeName(in)));
      return false;
    }
    double number = in.get<double>();
    if (number > std::numeric_limits<V>::max() || number < -std::numeric_limits<V>::max()) {
      reader.Skip(in.dump() + " is out of range for " + TypeName());
      return false;
    }
    value = static_cast<V>(number);
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static std::string TypeName() { return "string"; }
  static void Write(const std::string& value, Json& out, FieldWriter&) { out = value; }
  static bool Read(const Json& in, std::string& value, FieldReader& reader) {
    if (in.is_null()) {
      value.clear();
      return true;
    }
    if (!in.is_string()) {
      reader.Fail("expected a string, got " + std::string(JsonTypeName(in)));
      return false;
    }
    value = in.get<std::string>();
    return true;
  }
};

// Optional names of an enum's values, so that files may write them instead of numbers:
//   template <> struct engine::EnumNames<BannerPosition> {
//     static constexpr std::pair<BannerPosition, std::string_view> values[] = {{BannerPosition::Top, "Top"}, ...};
//   };
template <class E>
struct EnumNames;

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  using Underlying = std::underlying_type_t<E>;
  static constexpr FieldKind kind = FieldKind::Enum;
  static std::string TypeName() { return SimpleTypeName<E>(); }
  // Always the number: that is the form remote settings and caches keep.
  static void Write(const E& value, Json& out, FieldWriter&) { out = static_cast<Underlying>(value); }
  static bool Read(const Json& in, E& value, FieldReader& reader) {
    if constexpr (requires { EnumNames<E>::values; }) {
      if (in.is_string()) {
        for (const auto& [named, name] : EnumNames<E>::values) {
          if (name == in.get_ref<const std::string&>()) {
            value = named;
            return true;
          }
        }
        reader.Skip(in.dump() + " names no " + TypeName());
        return false;
      }
    }
    if (!in.is_number()) {
      reader.Fail("expected the number of a " + TypeName() + ", got " + std::string(JsonTypeName(in)));
      return false;
    }
    Underlying number{};
    if (!FieldCodec<Underlying>::Read(in, number, reader)) return false;
    value = static_cast<E>(number);
    return true;
  }
};

namespace detail {
// Reads an array of exactly `count` numbers (or, when `alternative` is not 0, that many instead).
bool ReadNumbers(const Json& in, float* out, std::size_t count, std::size_t alternative, std::string_view what,
                 FieldReader& reader, std::size_t* read = nullptr);
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
  static constexpr FieldKind kind = FieldKind::Vector2;
  static std::string TypeName() { return "Vector2"; }
  static void Write(const Vector2& v, Json& out, FieldWriter&) { out = Json::array({v.x, v.y}); }
  static bool Read(const Json& in, Vector2& v, FieldReader& reader) {
    float values[2];
    if (!detail::ReadNumbers(in, values, 2, 0, "[x, y]", reader)) return false;
    v = {values[0], values[1]};
    return true;
  }
};

template <>
struct FieldCodec<Vector3> {
  static constexpr FieldKind kind = FieldKind::Vector3;
  static std::string TypeName() { return "Vector3"; }
  static void Write(const Vector3& v, Json& out, FieldWriter&) { out = Json::array({v.x, v.y, v.z}); }
  static bool Read(const Json& in, Vector3& v, FieldReader& reader) {
    float values[3];
    if (!detail::ReadNumbers(in, values, 3, 0, "[x, y, z]", reader)) return false;
    v = {values[0], values[1], values[2]};
    return true;
  }
};

// [x, y, z, w], or three numbers: Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
  static constexpr FieldKind kind = FieldKind::Quaternion;
  static std::string TypeName() { return "Quaternion"; }
  static void Write(const Quaternion& q, Json& out, FieldWriter&) { out = Json::array({q.x, q.y, q.z, q.w}); }
  static bool Read(const Json& in, Quaternion& q, FieldReader& reader) {
    float values[4];
    std::size_t count = 0;
    if (!detail::ReadNumbers(in, values, 4, 3, "[x, y, z, w] or Euler degrees [x, y, z]", reader, &count)) return false;
    q = count == 3 ? Quaternion::Euler(values[0], values[1], values[2])
                   : Quaternion{values[0], values[1], values[2], values[3]}.normalized();
    return true;
  }
};

// [r, g, b, a] or [r, g, b] with alpha 1, each 0 to 1.
template <>
struct FieldCodec<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static std::string TypeName() { return "Color"; }
  static void Write(const Color& c, Json& out, FieldWriter&) { out = Json::array({c.r, c.g, c.b, c.a}); }
  static bool Read(const Json& in, Color& c, FieldReader& reader) {
    float values[4] = {0, 0, 0, 1};
    if (!detail::ReadNumbers(in, values, 4, 3, "[r, g, b, a] or [r, g, b]", reader)) return false;
    c = {values[0], values[1], values[2], values[3]};
    return true;
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static constexpr FieldKind kind = FieldKind::List;
  static std::string TypeName() { return "list<" + FieldCodec<V>::TypeName() + ">"; }
  static void Write(const std::vector<V>& list, Json& out, FieldWriter& writer) {
    out = Json::array();
    for (const auto& element : list) {
      Json item;
      FieldCodec<V>::Write(static_cast<const V&>(element), item, writer);
      out.push_back(std::move(item));
    }
  }
  // A null list is empty; an element that is skipped is left out.
  static bool Read(const Json& in, std::vector<V>& list, FieldReader& reader) {
    if (in.is_null()) {
      list.clear();
      return true;
    }
    if (!in.is_array()) {
      reader.Fail("expected a list, got " + std::string(JsonTypeName(in)));
      return false;
    }
    std::vector<V> result;
    result.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      auto scope = reader.Enter(i);
      V element{};
      if (FieldCodec<V>::Read(in[i], element, reader)) {
        result.push_back(std::move(element));
      } else if (reader.failed()) {
        return false;
      }
    }
    list = std::move(result);
    return true;
  }
};

namespace detail {
template <class MapType>
struct StringMapCodec {
  using V = typename MapType::mapped_type;
  static constexpr FieldKind kind = FieldKind::Map;
  static std::string TypeName() { return "map<string, " + FieldCodec<V>::TypeName() + ">"; }
  static void Write(const MapType& map, Json& out, FieldWriter& writer) {
    if (writer.mapsAsKeyValueArrays) {
      Json keys = Json::array();
      Json values = Json::array();
      for (const auto& [key, value] : map) {
        keys.push_back(key);
        FieldCodec<V>::Write(value, values.emplace_back(), writer);
      }
      out = Json{{"m_keys", std::move(keys)}, {"m_values", std::move(values)}};
      return;
    }
    out = Json::object();
    for (const auto& [key, value] : map) FieldCodec<V>::Write(value, out[key], writer);
  }
  static bool Read(const Json& in, MapType& map, FieldReader& reader) {
    if (in.is_null()) {
      map.clear();
      return true;
    }
    if (reader.mapsAsKeyValueArrays) return ReadKeyValueArrays(in, map, reader);
    if (!in.is_object()) {
      reader.Fail("expected an object of keys and values, got " + std::string(JsonTypeName(in)));
      return false;
    }
    MapType result;
    for (const auto& [key, item] : in.items()) {
      auto scope = reader.Enter(key);
      V value{};
      if (FieldCodec<V>::Read(item, value, reader)) {
        result.emplace(key, std::move(value));
      } else if (reader.failed()) {
        return false;
      }
    }
    map = std::move(result);
    return true;
  }

 private:
  static bool ReadKeyValueArrays(const Json& in, MapType& map, FieldReader& reader) {
    if (!in.is_object()) {
      reader.Fail("expected an object of m_keys and m_values, got " + std::string(JsonTypeName(in)));
      return false;
    }
    static const Json kNone = Json::array();
    const auto keysAt = in.find("m_keys");
    const auto valuesAt = in.find("m_values");
    const Json& keys = keysAt == in.end() ? kNone : *keysAt;
    const Json& values = valuesAt == in.end() ? kNone : *valuesAt;
    if (!keys.is_array() || !values.is_array()) {
      reader.Fail("expected m_keys and m_values to be arrays");
      return false;
    }
    if (keys.size() != values.size()) reader.Skip("m_keys and m_values differ in length; the extra entries are dropped");
    MapType result;
    for (std::size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
      if (!keys[i].is_string()) {
        auto scope = reader.Enter("m_keys");
        auto entry = reader.Enter(i);
        reader.Skip("a key is a string, got " + std::string(JsonTypeName(keys[i])));
        continue;
      }
      auto scope = reader.Enter("m_values");
      auto entry = reader.Enter(i);
      V value{};
      if (FieldCodec<V>::Read(values[i], value, reader)) {
        result.insert_or_assign(keys[i].template get<std::string>(), std::move(value));
      } else if (reader.failed()) {
        return false;
      }
    }
    map = std::move(result);
    return true;
  }
};
}  // namespace detail

template <class V>
struct FieldCodec<std::map<std::string, V>> : detail::StringMapCodec<std::map<std::string, V>> {};
template <class V>
struct FieldCodec<std::unordered_map<std::string, V>> : detail::StringMapCodec<std::unordered_map<std::string, V>> {};

template <class V>
struct FieldCodec<std::optional<V>> {
  static constexpr FieldKind kind = FieldKind::Optional;
  static std::string TypeName() { return "optional<" + FieldCodec<V>::TypeName() + ">"; }
  static void Write(const std::optional<V>& value, Json& out, FieldWriter& writer) {
    if (value) {
      FieldCodec<V>::Write(*value, out, writer);
    } else {
      out = nullptr;
    }
  }
  static bool Read(const Json& in, std::optional<V>& value, FieldReader& reader) {
    if (in.is_null()) {
      value.reset();
      return true;
    }
    V inner = value.value_or(V{});
    if (!FieldCodec<V>::Read(in, inner, reader)) return false;
    value = std::move(inner);
    return true;
  }
};

// A record: a copyable type with its own DeclareFields, held by value. JSON: an object of its fields.
template <class R>
  requires(DeclaresFields<R> && std::is_copy_constructible_v<R>)
struct FieldCodec<R> {
  static constexpr FieldKind kind = FieldKind::Record;
  static std::string TypeName() { return SimpleTypeName<R>(); }
  static void Write(const R& value, Json& out, FieldWriter& writer) { out = FieldsOf<R>().WriteAt(&value, writer); }
  // Null leaves the record as it is; so do the fields the object does not name.
  static bool Read(const Json& in, R& value, FieldReader& reader) {
    if (in.is_null()) return true;
    if (!in.is_object()) {
      reader.Fail("expected an object (" + TypeName() + "), got " + std::string(JsonTypeName(in)));
      return false;
    }
    return FieldsOf<R>().ReadAt(&value, in, reader);
  }
};

// References to scene objects and components: inside an object file a name path or "#id" of the
// same file (ObjectFile.h), or null.
template <>
struct FieldCodec<SceneObject> {
  static constexpr FieldKind kind = FieldKind::Object;
  static std::string TypeName() { return "SceneObject"; }
  static void Write(const SceneObject& object, Json& out, FieldWriter& writer) {
    out = object ? writer.ObjectReference(object) : Json(nullptr);
  }
  static bool Read(const Json& in, SceneObject& object, FieldReader& reader) {
    if (in.is_null()) {
      object = {};
      return true;
    }
    return reader.ResolveObject(in, object);
  }
};

template <>
struct FieldCodec<Transform> {
  static constexpr FieldKind kind = FieldKind::Object;
  static std::string TypeName() { return "Transform"; }
  static void Write(const Transform& transform, Json& out, FieldWriter& writer) {
    FieldCodec<SceneObject>::Write(transform.sceneObject(), out, writer);
  }
  static bool Read(const Json& in, Transform& transform, FieldReader& reader) {
    SceneObject object;
    if (!FieldCodec<SceneObject>::Read(in, object, reader)) return false;
    transform = object.transform();
    return true;
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr FieldKind kind = FieldKind::Component;
  static std::string TypeName() { return "Ref<" + SimpleTypeName<T>() + ">"; }
  static void Write(const Ref<T>& ref, Json& out, FieldWriter& writer) {
    T* component = ref.get();
    out = component ? writer.ComponentReference(component) : Json(nullptr);
  }
  static bool Read(const Json& in, Ref<T>& ref, FieldReader& reader) {
    if (in.is_null()) {
      ref.reset();
      return true;
    }
    Component* component = nullptr;
    static const WantedComponent wanted{SimpleTypeName<T>(), &CatchesAs<T>};
    if (!reader.ResolveComponent(in, wanted, component)) return false;
    T* typed = dynamic_cast<T*>(component);
    if (component && !typed) {
      reader.Skip("refers to a " + component->typeName() + ", not a " + SimpleTypeName<T>());
      return false;
    }
    ref = Ref<T>(typed);
    return true;
  }
};

}  // namespace engine
