// Transforms as handles: local and world poses (cached in the engine's tables) and the hierarchy.

#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/detail/EngineImpl.h"

namespace engine {
namespace {

constexpr const char* kTag = "Engine";

// Divides axis by axis, giving 0 where the divisor is 0, so a flattened parent scale can't put
// infinity or NaN from a zero division into a local pose: (4, 6, 2) by (2, 0, 1) gives (2, 0, 2).
Vector3 SafeDivide(Vector3 a, Vector3 b) {
  auto divide = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
  return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

}  // namespace

// ---- Transform ----

Transform::operator bool() const { return ObjectOf(id_) != nullptr; }
SceneObject Transform::sceneObject() const { return SceneObject(id_); }

Vector3 Transform::localPosition() const {
  ObjectData* data = ObjectOf(id_);
  return data ? data->localPosition : Vector3{};
}
void Transform::setLocalPosition(Vector3 position) {
  // Counted before the handle is checked, so writes through a dead handle count too; the other
  // setters do the same.
  CountPoseWrite();
  if (ObjectData* data = ObjectOf(id_)) {
    data->localPosition = position;
    CurrentImpl()->MarkMoved(*data);
  }
}
Quaternion Transform::localRotation() const {
  ObjectData* data = ObjectOf(id_);
  return data ? data->localRotation : Quaternion{};
}
void Transform::setLocalRotation(Quaternion rotation) {
  CountPoseWrite();
  if (ObjectData* data = ObjectOf(id_)) {
    // Normalized on every write, so repeated products, as in Rotate(), don't let rounding errors
    // build up in the length.
    data->localRotation = rotation.normalized();
    CurrentImpl()->MarkMoved(*data);
  }
}
Vector3 Transform::localScale() const {
  ObjectData* data = ObjectOf(id_);
  // A dead handle reads a scale of one, not zero, which together with the default position and
  // rotation leaves points unscaled.
  return data ? data->localScale : Vector3::one();
}
void Transform::setLocalScale(Vector3 scale) {
  CountPoseWrite();
  if (ObjectData* data = ObjectOf(id_)) {
    data->localScale = scale;
    CurrentImpl()->MarkMoved(*data);
  }
}

Vector3 Transform::position() const {
  ObjectData* data = ObjectOf(id_);
  return data ? CurrentImpl()->World(*data).worldPosition : Vector3{};
}
void Transform::setPosition(Vector3 position) {
  CountPoseWrite();
  ObjectData* data = ObjectOf(id_);
  if (!data) return;
  Transform up(data->parent);
  // Only the local position is stored, so the world point is taken into the parent's space first.
  // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as (2, 0, 0).
  data->localPosition = up ? up.InverseTransformPoint(position) : position;
  CurrentImpl()->MarkMoved(*data);
}
Quaternion Transform::rotation() const {
  ObjectData* data = ObjectOf(id_);
  return data ? CurrentImpl()->World(*data).worldRotation : Quaternion{};
}
void Transform::setRotation(Quaternion rotation) {
  CountPoseWrite();
  ObjectData* data = ObjectOf(id_);
  if (!data) return;
  Transform up(data->parent);
  // World rotation is parent times local, so the parent's inverse must stand on the left; swapping
  // the factors gives another rotation.
  data->localRotation = (up ? up.rotation().inverse() * rotation : rotation).normalized();
  CurrentImpl()->MarkMoved(*data);
}
Vector3 Transform::lossyScale() const {
  ObjectData* data = ObjectOf(id_);
  return data ? CurrentImpl()->World(*data).worldScale : Vector3::one();
}
std::uint64_t Transform::changeCount() const {
  ObjectData* data = ObjectOf(id_);
  return data ? data->changeCount : 0;
}
void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
  setPosition(position);
  setRotation(rotation);
}

// Scales, then rotates, then moves; InverseTransformPoint undoes these steps in reverse order.
// With position (1, 0, 0), scale 2 and no rotation, local (3, 0, 0) becomes (7, 0, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  return SafeDivide(rotation().inverse() * (world - position()), lossyScale());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 direction = worldPoint - position();
  // Closer than about a millionth of a unit there is no usable direction, so the rotation stays as
  // it is.
  if (direction.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform Transform::parent() const {
  ObjectData* data = ObjectOf(id_);
  return data ? Transform(data->parent) : Transform();
}

void Transform::SetParent(Transform newParent, bool worldPositionStays) {
  CountPoseWrite();
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(id_) : nullptr;
  if (!data || data->parent == newParent.id_) return;
  // IsChildOf is true for the transform itself, so this also refuses making it its own parent. A
  // cycle would keep the upward walks in root() and IsChildOf() from ending.
  if (newParent && newParent.IsChildOf(*this)) {
    Log::Error(kTag, "Cannot make " + data->name + " a child of its own descendant " + newParent.sceneObject().name());
    return;
  }
  // The world pose has to be read before Detach, while it still follows from the old parent.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  impl->Detach(id_);
  impl->Attach(id_, newParent.id_);
  if (worldPositionStays) {
    // These run after Attach because both setters convert through the parent now stored in the
    // data.
    setPosition(worldPosition);
    setRotation(worldRotation);
    // World scale 2 under a new parent of scale 4 becomes local 0.5. An axis on which the parent's
    // scale is 0 gets 0.
    data->localScale = newParent ? SafeDivide(worldScale, newParent.lossyScale()) : worldScale;
    impl->MarkMoved(*data);
  }
  impl->UpdateActivation(id_);
}

Transform Transform::root() const {
  Transform at = *this;
  while (at && at.parent()) at = at.parent();
  return at;
}

int Transform::childCount() const {
  ObjectData* data = ObjectOf(id_);
  return data ? int(data->children.size()) : 0;
}

Transform Transform::GetChild(int index) const {
  ObjectData* data = ObjectOf(id_);
  if (!data || index < 0 || index >= int(data->children.size())) return {};
  return Transform(data->children[std::size_t(index)]);
}

namespace {
// The list that holds this object's place among its siblings: the parent's children, or the
// scene's roots when no parent is found. Callers edit it in place, and null means neither exists.
std::vector<ObjectId>* SiblingList(Engine::Impl& impl, ObjectData& data) {
  if (ObjectData* parent = impl.Object(data.parent)) return &parent->children;
  if (SceneData* scene = impl.scenes.Find(data.scene)) return &scene->roots;
  return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(id_) : nullptr;
  std::vector<ObjectId>* list = data ? SiblingList(*impl, *data) : nullptr;
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), id_);
  // 0 stands for the first sibling but also for a dead handle or an object not in its list.
  return it == list->end() ? 0 : int(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  Engine::Impl* impl = CurrentImpl();
  ObjectData* data = impl ? impl->Object(id_) : nullptr;
  std::vector<ObjectId>* list = data ? SiblingList(*impl, *data) : nullptr;
  if (!list) return;
  // Removed before the index is clamped, so the index counts places among the other siblings: in
  // A, B, C, D, moving A to 2 gives B, C, A, D, and any index of 3 or more puts it last.
  std::erase(*list, id_);
  index = std::clamp(index, 0, int(list->size()));
  list->insert(list->begin() + index, id_);
}

// Relies on the clamp in SetSiblingIndex to bring this oversized index down to the end of the
// list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Goes down one level per name, taking the first match in sibling order and never going back: if
// two children are called A and only the second has a child B, "A/B" finds nothing. A missing name
// leaves an empty handle, which ends the loop.
Transform Transform::Find(std::string_view nameOrPath) const {
  Transform at = *this;
  while (!nameOrPath.empty() && at) {
    std::size_t slash = nameOrPath.find('/');
    std::string_view name = nameOrPath.substr(0, slash);
    Transform next;
    for (int i = 0, n = at.childCount(); i < n; ++i) {
      if (at.GetChild(i).sceneObject().name() == name) {
        next = at.GetChild(i);
        break;
      }
    }
    at = next;
    nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  }
  // An empty path never leaves the starting transform, and that counts as not found.
  return at == *this ? Transform() : at;
}

// Walks up from this transform, so the cost grows with depth. A dead handle is a child of nothing,
// not even of itself.
bool Transform::IsChildOf(Transform ancestor) const {
  for (Transform at = *this; at; at = at.parent()) {
    if (at == ancestor) return true;
  }
  return false;
}

void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(0).SetParent(Transform());
}

}  // namespace engine
