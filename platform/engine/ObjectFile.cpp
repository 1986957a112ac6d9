// Object files: reading and checking them, making live copies, and capturing live trees.

#include "platform/engine/ObjectFile.h"

#include <unordered_set>

#include "platform/engine/Engine.h"
#include "platform/engine/LibraryTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/detail/Content.h"
#include "platform/engine/detail/EngineImpl.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "Objects";

bool IdOf(const Json& in, long long& id) {
  if (!in.is_number_integer()) return false;
  id = in.get<long long>();
  return id > 0;
}

// How a copy of a live tree writes a reference to something outside it: {"live": [index, generation]}.
template <class Id>
Json LiveReference(Id id) {
  return Json{{"live", Json::array({id.index, id.generation})}};
}

template <class Id>
bool LiveIdOf(const Json& in, Id& id) {
  if (!in.is_object()) return false;
  auto live = in.find("live");
  if (live == in.end() || !live->is_array() || live->size() != 2 || !(*live)[0].is_number_unsigned() ||
      !(*live)[1].is_number_unsigned()) {
    return false;
  }
  id = {(*live)[0].get<std::uint32_t>(), (*live)[1].get<std::uint32_t>()};
  return true;
}

}  // namespace

// The private side of ObjectFile: reading, checking, making and capturing.
struct ObjectFileAccess {
  using ObjectRecord = ObjectFile::ObjectRecord;
  using ComponentRecord = ObjectFile::ComponentRecord;

  // While a file is read: a reference must name an id of the file, of the right kind.
  class CheckingReader final : public FieldReader {
   public:
    explicit CheckingReader(const ObjectFile& file) : file_(file) {}
    bool ResolveObject(const Json& reference, SceneObject&) override {
      return Check(reference, "an object", file_.objectIds_, "a component", file_.componentIds_);
    }
    bool ResolveComponent(const Json& reference, Component*&) override {
      return Check(reference, "a component", file_.componentIds_, "an object", file_.objectIds_);
    }

   private:
    template <class Wanted, class Other>
    bool Check(const Json& reference, const std::string& what, const Wanted& wanted, const std::string& otherWhat,
               const Other& other) {
      long long id = 0;
      if (!IdOf(reference, id)) {
        Fail("expected the id of " + what + ", got " + std::string(JsonTypeName(reference)));
        return false;
      }
      if (wanted.contains(id)) return true;
      std::string number = std::to_string(id);
      Skip(other.contains(id) ? "id " + number + " names " + otherWhat + ", not " + what
                              : "the file has no " + what.substr(what.find(' ') + 1) + " with id " + number);
      return false;
    }

    const ObjectFile& file_;
  };

  // While a copy is made: ids become the objects and components of the copy.
  class MakingReader final : public FieldReader {
   public:
    MakingReader(const ObjectFile& file, int first, const std::vector<SceneObject>& objects,
                 const std::vector<std::vector<Component*>>& components)
        : file_(file), first_(first), objects_(objects), components_(components) {}

    bool ResolveObject(const Json& reference, SceneObject& object) override {
      ObjectId live;
      if (file_.captured_ && LiveIdOf(reference, live)) {
        object = SceneObject(live);
        return true;
      }
      long long id = 0;
      auto found = IdOf(reference, id) ? file_.objectIds_.find(id) : file_.objectIds_.end();
      int index = found == file_.objectIds_.end() ? -1 : found->second - first_;
      if (index < 0 || index >= int(objects_.size())) return Outside(reference);
      object = objects_[std::size_t(index)];
      return true;
    }

    bool ResolveComponent(const Json& reference, Component*& component) override {
      ComponentId live;
      if (file_.captured_ && LiveIdOf(reference, live)) {
        component = detail::ResolveComponent(live);
        return true;
      }
      long long id = 0;
      auto found = IdOf(reference, id) ? file_.componentIds_.find(id) : file_.componentIds_.end();
      int index = found == file_.componentIds_.end() ? -1 : found->second.first - first_;
      if (index < 0 || index >= int(components_.size())) return Outside(reference);
      component = components_[std::size_t(index)][std::size_t(found->second.second)];
      return true;
    }

   private:
    bool Outside(const Json& reference) {
      Skip("the reference " + reference.dump() + " is not part of this copy");
      return false;
    }

    const ObjectFile& file_;
    int first_;
    const std::vector<SceneObject>& objects_;
    const std::vector<std::vector<Component*>>& components_;
  };

  // While a live tree is captured: what is inside it gets a local id, the rest stays live.
  class CapturingWriter final : public FieldWriter {
   public:
    std::unordered_map<ObjectId, long long> objects;
    std::unordered_map<ComponentId, long long> components;

    Json ObjectReference(SceneObject object) override {
      auto found = objects.find(object.id());
      return found == objects.end() ? LiveReference(object.id()) : Json(found->second);
    }
    Json ComponentReference(const Component* component) override {
      auto found = components.find(component->id());
      return found == components.end() ? LiveReference(component->id()) : Json(found->second);
    }
  };

  // ---- reading ----

  // First the ids, so that references may point forwards.
  static void CollectIds(const Json& objects, ObjectFile& file, FieldReader& reader, int& index) {
    if (!objects.is_array()) return;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const Json& object = objects[i];
      if (!object.is_object()) continue;
      auto scope = reader.Enter(i);
      int self = index++;
      long long id = 0;
      if (auto member = object.find("id"); member != object.end() && IdOf(*member, id)) Claim(id, reader, file, [&] {
          file.objectIds_.emplace(id, self);
        });
      if (auto list = object.find("components"); list != object.end() && list->is_array()) {
        auto components = reader.Enter("components");
        for (std::size_t c = 0; c < list->size(); ++c) {
          const Json& component = (*list)[c];
          auto member = component.is_object() ? component.find("id") : component.end();
          if (component.is_object() && member != component.end() && IdOf(*member, id)) {
            auto at = reader.Enter(c);
            Claim(id, reader, file, [&] { file.componentIds_.emplace(id, std::make_pair(self, int(c))); });
          }
        }
      }
      if (auto children = object.find("children"); children != object.end()) {
        auto scopeChildren = reader.Enter("children");
        CollectIds(*children, file, reader, index);
      }
    }
  }

  template <class Add>
  static void Claim(long long id, FieldReader& reader, ObjectFile& file, Add add) {
    if (file.objectIds_.contains(id) || file.componentIds_.contains(id)) {
      auto scope = reader.Enter("id");
      reader.Fail("id " + std::to_string(id) + " is used twice");
      return;
    }
    add();
  }

  static bool ReadList(const Json& in, FieldReader& reader, const char* what) {
    if (in.is_array()) return true;
    reader.Fail(std::string("expected a list of ") + what + ", got " + std::string(JsonTypeName(in)));
    return false;
  }

  static bool ReadObject(const Json& in, int parent, ObjectFile& file, FieldReader& reader) {
    if (!in.is_object()) {
      reader.Fail("expected an object, got " + std::string(JsonTypeName(in)));
      return false;
    }
    const int index = int(file.objects_.size());
    file.objects_.emplace_back().parent = parent;
    for (const auto& [key, value] : in.items()) {
      auto scope = reader.Enter(key);
      ObjectRecord& record = file.objects_[std::size_t(index)];  // children below make the list grow
      if (key == "id") {
        if (!IdOf(value, record.id)) reader.Fail("expected a whole number above 0, got " + value.dump());
      } else if (key == "name") {
        FieldCodec<std::string>::Read(value, record.name, reader);
      } else if (key == "tag") {
        FieldCodec<std::string>::Read(value, record.tag, reader);
      } else if (key == "layer") {
        int layer = 0;
        if (FieldCodec<int>::Read(value, layer, reader)) {
          if (layer >= 0 && layer <= 31) {
            record.layer = layer;
          } else {
            reader.Skip("layer " + std::to_string(layer) + " is not between 0 and 31");
          }
        }
      } else if (key == "active") {
        FieldCodec<bool>::Read(value, record.active, reader);
      } else if (key == "transform") {
        ReadTransform(value, record, reader);
      } else if (key == "components") {
        if (ReadList(value, reader, "components")) {
          for (std::size_t c = 0; c < value.size() && !reader.failed(); ++c) {
            auto at = reader.Enter(c);
            ComponentRecord component;
            if (ReadComponent(value[c], component, reader)) {
              file.objects_[std::size_t(index)].components.push_back(std::move(component));
            }
          }
        }
      } else if (key == "children") {
        if (ReadList(value, reader, "objects")) {
          for (std::size_t c = 0; c < value.size() && !reader.failed(); ++c) {
            auto at = reader.Enter(c);
            ReadObject(value[c], index, file, reader);
          }
        }
      } else {
        reader.Skip("an object has no member \"" + key + "\"");
      }
      if (reader.failed()) return false;
    }
    file.objects_[std::size_t(index)].end = int(file.objects_.size());
    return true;
  }

  static void ReadTransform(const Json& in, ObjectRecord& record, FieldReader& reader) {
    if (!in.is_object()) {
      reader.Fail("expected an object of position, rotation and scale, got " + std::string(JsonTypeName(in)));
      return;
    }
    for (const auto& [key, value] : in.items()) {
      auto scope = reader.Enter(key);
      if (key == "position") {
        FieldCodec<Vector3>::Read(value, record.position, reader);
      } else if (key == "rotation") {
        FieldCodec<Quaternion>::Read(value, record.rotation, reader);
      } else if (key == "scale") {
        FieldCodec<Vector3>::Read(value, record.scale, reader);
      } else {
        reader.Skip("a transform has no member \"" + key + "\"");
      }
      if (reader.failed()) return;
    }
  }

  static bool ReadComponent(const Json& in, ComponentRecord& record, FieldReader& reader) {
    if (!in.is_object()) {
      reader.Fail("expected a component, got " + std::string(JsonTypeName(in)));
      return false;
    }
    auto type = in.find("type");
    {
      auto scope = reader.Enter("type");
      if (type == in.end() || !type->is_string()) {
        reader.Fail("a component names its type with a string");
        return false;
      }
      record.type = ComponentTypes::Find(type->get_ref<const std::string&>());
      if (!record.type) {
        reader.Fail(UnknownTypeMessage("component", type->get_ref<const std::string&>()));
        return false;
      }
    }
    for (const auto& [key, value] : in.items()) {
      auto scope = reader.Enter(key);
      if (key == "type") continue;
      if (key == "id") {
        if (!IdOf(value, record.id)) reader.Fail("expected a whole number above 0, got " + value.dump());
      } else if (key == "enabled") {
        FieldCodec<bool>::Read(value, record.enabled, reader);
      } else if (key == "fields") {
        if (!value.is_object()) {
          reader.Fail("expected an object of field values, got " + std::string(JsonTypeName(value)));
          return false;
        }
        for (const auto& [name, fieldValue] : value.items()) {
          auto at = reader.Enter(name);
          const Field* field = record.type->fields->Find(name);
          if (!field) {
            reader.Skip(record.type->name + " has no field named \"" + name + "\"");
          } else if (field->Check(fieldValue, reader)) {
            record.values.emplace_back(field, fieldValue);
          }
          if (reader.failed()) return false;
        }
      } else {
        reader.Skip("a component has no member \"" + key + "\"");
      }
      if (reader.failed()) return false;
    }
    return true;
  }

  static std::shared_ptr<ObjectFile> Read(const Json& document, std::string label) {
    auto file = std::make_shared<ObjectFile>();
    file->label_ = std::move(label);
    CheckingReader reader(*file);
    auto objects = document.is_object() ? document.find("objects") : document.end();
    if (!document.is_object() || objects == document.end()) {
      reader.Fail("expected an object with a list of \"objects\"");
    } else {
      auto scope = reader.Enter("objects");
      int index = 0;
      CollectIds(*objects, *file, reader, index);
      if (!reader.failed() && ReadList(*objects, reader, "objects")) {
        for (std::size_t i = 0; i < objects->size() && !reader.failed(); ++i) {
          auto at = reader.Enter(i);
          file->roots_.push_back(int(file->objects_.size()));
          ReadObject((*objects)[i], -1, *file, reader);
        }
      }
      for (const auto& [key, value] : document.items()) {
        if (key == "objects" || key == "type" || reader.failed()) continue;
        auto at = reader.Enter(key);
        reader.Skip("an object file has no member \"" + key + "\"");
      }
    }
    detail::ReportIssues(file->label_, reader);
    return reader.failed() ? nullptr : file;
  }

  // ---- making copies ----

  // Objects [first, end) of the file, with their components and fields, then awoken. Roots go
  // under `parent`, or else into `scene`, or else into the active scene.
  static std::vector<SceneObject> Make(const ObjectFile& file, int first, int end, Scene scene, Transform parent) {
    Engine* engine = Engine::Current();
    if (!engine) {
      Log::Error(kTag, "No engine is running; can't make " + file.label_);
      return {};
    }
    if (parent) {
      scene = parent.sceneObject().scene();
    } else if (!scene) {
      scene = engine->activeScene();
      if (!scene) {
        scene = engine->CreateScene("Untitled");
        engine->SetActiveScene(scene);
      }
    }
    const std::size_t count = std::size_t(end - first);
    std::vector<SceneObject> objects(count);
    std::vector<std::vector<Component*>> components(count);

    engine->BeginConstruction();
    for (std::size_t i = 0; i < count; ++i) {
      const ObjectRecord& record = file.objects_[std::size_t(first) + i];
      SceneObject object(engine->impl().CreateObject(record.name, scene.id()));
      objects[i] = object;
      Transform under = record.parent >= first ? objects[std::size_t(record.parent - first)].transform() : parent;
      if (under) object.transform().SetParent(under, false);
      object.setTag(record.tag);
      object.setLayer(record.layer);
      Transform transform = object.transform();
      transform.setLocalPosition(record.position);
      transform.setLocalRotation(record.rotation);
      transform.setLocalScale(record.scale);
      if (!record.active) object.SetActive(false);
      components[i].reserve(record.components.size());
      for (const ComponentRecord& made : record.components) {
        Component* component = made.type->create().release();
        detail::RegisterComponent(object.id(), component);
        if (!made.enabled) component->setEnabled(false);
        components[i].push_back(component);
      }
    }
    MakingReader reader(file, first, objects, components);
    for (std::size_t i = 0; i < count; ++i) {
      const ObjectRecord& record = file.objects_[std::size_t(first) + i];
      auto atObject = reader.Enter(record.name);
      for (std::size_t c = 0; c < record.components.size(); ++c) {
        const ComponentRecord& made = record.components[c];
        auto atComponent = reader.Enter(made.type->name);
        void* target = dynamic_cast<void*>(components[i][c]);  // the registered type's own address
        for (const auto& [field, value] : made.values) {
          auto atField = reader.Enter(field->name());
          field->ReadAt(target, value, reader);
        }
      }
    }
    engine->EndConstruction();
    detail::ReportIssues(file.label_, reader);
    return objects;
  }

  static SceneObject MakeFirst(const ObjectFile& file, Transform parent, const Vector3* position, const Quaternion* rotation) {
    if (file.roots_.empty()) {
      Log::Warning(kTag, file.label_ + " holds no object; nothing made");
      return {};
    }
    // Only the first root's tree: the objects from it to its end.
    std::vector<SceneObject> made = Make(file, 0, file.objects_.front().end, Scene(), parent);
    if (made.empty()) return {};
    if (position && rotation) made.front().transform().SetPositionAndRotation(*position, *rotation);
    return made.front();
  }

  // ---- capturing ----

  static std::shared_ptr<ObjectFile> Capture(SceneObject root) {
    if (!root) return nullptr;
    auto file = std::make_shared<ObjectFile>();
    file->captured_ = true;
    file->label_ = "the copy of " + root.name();
    CapturingWriter writer;
    std::vector<SceneObject> order;
    Walk(root, order);
    long long nextId = 0;
    for (SceneObject object : order) {
      writer.objects.emplace(object.id(), ++nextId);
      for (Component* component : detail::ComponentsOf(object.id())) writer.components.emplace(component->id(), ++nextId);
    }
    std::unordered_set<const std::type_info*> unregistered;
    std::unordered_map<ObjectId, int> indexOf;
    for (SceneObject object : order) {
      int index = int(file->objects_.size());
      indexOf.emplace(object.id(), index);
      ObjectRecord& record = file->objects_.emplace_back();
      Transform transform = object.transform();
      record.id = writer.objects.at(object.id());
      record.name = object.name();
      record.tag = object.tag();
      record.layer = object.layer();
      record.active = object.activeSelf();
      record.position = transform.localPosition();
      record.rotation = transform.localRotation();
      record.scale = transform.localScale();
      record.parent = object == root ? -1 : indexOf.at(transform.parent().sceneObject().id());
      file->objectIds_.emplace(record.id, index);
      for (Component* component : detail::ComponentsOf(object.id())) {
        const RegisteredType<Component>* type = ComponentTypes::Find(typeid(*component));
        if (!type) {
          if (unregistered.insert(&typeid(*component)).second) {
            Log::Warning(kTag, "The copy of " + root.name() + " has no " + component->typeName() +
                                   ": it is not a registered component type");
          }
          continue;
        }
        ComponentRecord& copy = record.components.emplace_back();
        copy.type = type;
        copy.id = writer.components.at(component->id());
        copy.enabled = component->enabled();
        const void* source = dynamic_cast<const void*>(component);
        for (const Field& field : *type->fields) {
          Json value;
          field.WriteAt(source, value, writer);
          copy.values.emplace_back(&field, std::move(value));
        }
        file->componentIds_.emplace(copy.id, std::make_pair(index, int(record.components.size() - 1)));
      }
    }
    // Each object's tree ends where the next object that is not below it begins.
    for (int i = int(file->objects_.size()) - 1; i >= 0; --i) {
      ObjectRecord& record = file->objects_[std::size_t(i)];
      if (record.end == 0) record.end = i + 1;
      if (record.parent >= 0) {
        ObjectRecord& parentRecord = file->objects_[std::size_t(record.parent)];
        parentRecord.end = std::max(parentRecord.end, record.end);
      }
    }
    file->roots_.push_back(0);
    return file;
  }

  static void Walk(SceneObject object, std::vector<SceneObject>& order) {
    order.push_back(object);
    Transform transform = object.transform();
    for (int i = 0, n = transform.childCount(); i < n; ++i) Walk(transform.GetChild(i).sceneObject(), order);
  }
};

std::shared_ptr<ObjectFile> ObjectFile::Read(const Json& document, std::string label) {
  return ObjectFileAccess::Read(document, std::move(label));
}

std::shared_ptr<ObjectFile> ObjectFile::Capture(SceneObject root) { return ObjectFileAccess::Capture(root); }

SceneObject Instantiate(const ObjectFile& file, Transform parent) {
  return ObjectFileAccess::MakeFirst(file, parent, nullptr, nullptr);
}

SceneObject Instantiate(const ObjectFile& file, Vector3 position, Quaternion rotation, Transform parent) {
  return ObjectFileAccess::MakeFirst(file, parent, &position, &rotation);
}

std::vector<SceneObject> InstantiateAll(const ObjectFile& file, Scene scene) {
  if (!scene) return {};
  return ObjectFileAccess::Make(file, 0, int(file.objectCount()), scene, Transform());
}

SceneObject Instantiate(SceneObject original, Transform parent) {
  std::shared_ptr<ObjectFile> copy = ObjectFile::Capture(original);
  if (!copy) return {};
  if (parent) return Instantiate(*copy, parent);
  Transform transform = original.transform();
  return Instantiate(*copy, transform.position(), transform.rotation());
}

SceneObject Instantiate(SceneObject original, Vector3 position, Quaternion rotation, Transform parent) {
  std::shared_ptr<ObjectFile> copy = ObjectFile::Capture(original);
  return copy ? Instantiate(*copy, position, rotation, parent) : SceneObject();
}

}  // namespace engine
