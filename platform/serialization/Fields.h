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
//   - Field types (FieldCodecs.h, ObjectFieldCodecs.h): bool, integers, float, double, std::string, enums (numbers in JSON; names too when
//     EnumNames<E> is specialised), Vector2/3, Quaternion, Color, std::vector, std::map and
//     std::unordered_map with string keys, std::optional, records (structs with DeclareFields),
//     SceneObject, Transform and Ref<T> (references inside an object file), AssetRef<T> (BuiltinResources.h).
//     Another type gets in by specialising FieldCodec<V>.
//
// The headers: FieldsFwd.h names the types (for a header that only declares DeclareFields); this
// one is the table; FieldCodecs.h has the codecs of values (numbers, text, math types, containers,
// records), and platform/engine/ObjectFieldCodecs.h those of scene objects, transforms and Ref<T>,
// for components and object files. A field of a type whose codec is not included does not compile.
//
// Reading never throws and never half-sets a field: a value of the wrong JSON type fails the read
// (FieldReader::Fail; loaders then drop the whole asset), a value that fits its type but not its
// field (out of range, an unknown field name, a dangling reference) is skipped with a warning
// (FieldReader::Skip) and the field keeps its value.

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

#include "platform/base/Handle.h"
#include "platform/base/TypeName.h"
#include "platform/serialization/FieldsFwd.h"

namespace engine {

class Component;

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
  // (platform/engine/JsonUtility.h), instead of objects of keys and values.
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
  virtual bool ResolveObject(const Json& reference, ObjectId& object);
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
  // Maps are written as {"m_keys": [...], "m_values": [...]} (platform/engine/JsonUtility.h).
  bool mapsAsKeyValueArrays = false;
  virtual Json ObjectReference(ObjectId object);
  virtual Json ComponentReference(const Component* component);
};

// How values of type V go to and from JSON. Specialise it to let fields hold another type:
//   static constexpr FieldKind kind;
//   static std::string TypeName();
//   static void Write(const V& value, Json& out, FieldWriter& writer);
//   static bool Read(const Json& in, V& value, FieldReader& reader);  // false: left as it was; the
//                                                                      // reader says why
template <class V, class Enable>
struct FieldCodec;  // FieldsFwd.h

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

}  // namespace engine
