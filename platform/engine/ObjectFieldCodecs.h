#pragma once
// Field codecs of references inside an object file: SceneObject, Transform and Ref<T> (each a name
// path or "#id" of an object or component of the same file, or null). Components and object-file code
// include this; settings assets need only FieldCodecs.h.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/serialization/FieldCodecs.h"

namespace engine {

// References to scene objects and components: inside an object file a name path or "#id" of the
// same file (ObjectFile.h), or null.
template <>
struct FieldCodec<SceneObject> {
  static constexpr FieldKind kind = FieldKind::Object;
  static std::string TypeName() { return "SceneObject"; }
  static void Write(const SceneObject& object, Json& out, FieldWriter& writer) {
    out = object ? writer.ObjectReference(object.id()) : Json(nullptr);
  }
  static bool Read(const Json& in, SceneObject& object, FieldReader& reader) {
    if (in.is_null()) {
      object = {};
      return true;
    }
    ObjectId id;
    if (!reader.ResolveObject(in, id)) return false;
    object = SceneObject(id);
    return true;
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
