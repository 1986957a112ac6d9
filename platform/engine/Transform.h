#pragma once
// A scene object's place in the world and in the hierarchy, as a handle (SceneObject::transform()).
//
//   engine::Transform muzzle = gun.transform().Find("Barrel/Muzzle");
//   muzzle.SetParent(rig.transform(), false);   // keeps its local pose under the new parent
//   engine::Vector3 at = muzzle.position();      // world space, cached until something moves
//
// A Transform is a generation-checked id like SceneObject: a dead one reads defaults and ignores
// sets. World poses are cached per object: a change of a local pose, a world set or a new parent
// marks the whole subtree, and the next read works the pose out from the nearest clean ancestor.

#include <cstdint>
#include <string_view>

#include "platform/base/Handle.h"
#include "platform/base/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  Transform() = default;
  explicit Transform(ObjectId id) : id_(id) {}

  explicit operator bool() const;
  friend bool operator==(Transform a, Transform b) = default;
  ObjectId id() const { return id_; }
  SceneObject sceneObject() const;

  Vector3 localPosition() const;
  void setLocalPosition(Vector3 position);
  Quaternion localRotation() const;
  void setLocalRotation(Quaternion rotation);
  Vector3 localScale() const;
  void setLocalScale(Vector3 scale);
  Vector3 localEulerAngles() const { return localRotation().eulerAngles(); }
  void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::Euler(degrees)); }

  Vector3 position() const;
  void setPosition(Vector3 position);
  Quaternion rotation() const;
  void setRotation(Quaternion rotation);
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 position, Quaternion rotation);
  // Goes up whenever the world pose may have changed: a local change of this transform or of an
  // ancestor, or a new parent. Systems that mirror transforms (physics, a renderer) keep the value
  // they last saw and touch only the transforms whose count moved. 0 for a dead handle.
  std::uint64_t changeCount() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
  void Translate(Vector3 delta) { setPosition(position() + delta); }  // in world space
  void Rotate(Vector3 eulerDegrees) { setLocalRotation(localRotation() * Quaternion::Euler(eulerDegrees)); }
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(Transform target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  // Hierarchy. With worldPositionStays the world pose is kept, else the local one.
  Transform parent() const;
  void SetParent(Transform parent, bool worldPositionStays = true);
  Transform root() const;
  int childCount() const;
  Transform GetChild(int index) const;  // empty when out of range
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // A direct child by name, or a path of names joined with '/'.
  Transform Find(std::string_view nameOrPath) const;
  bool IsChildOf(Transform ancestor) const;  // true for itself too
  void DetachChildren();

 private:
  ObjectId id_;
};

}  // namespace engine
