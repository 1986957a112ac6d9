// Object files: reading and checking them, making live copies, and capturing live trees.

#include "platform/engine/ObjectFile.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "platform/engine/LibraryTypes.h"
#include "platform/base/Log.h"
#include "platform/engine/detail/Content.h"
#include "platform/engine/detail/EngineImpl.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "Objects";

// The object files being read right now, innermost last: an instance of one of them is a cycle.
std::vector<std::string>& FilesBeingRead() {
  // Kept per thread, so files read on two threads at once don't take each other for a cycle. Read
  // pushes its label at the start and pops it at the end.
  thread_local std::vector<std::string> files;
  return files;
}

// How a reference is kept with its value: what it says and what kind of thing it takes.
std::string TargetKey(const std::string& text, const WantedComponent* wanted) {
  // For example "Exit/Door" becomes "o:Exit/Door" where an object is wanted and
  // "c:Button:Exit/Door" where a Button is. One field value can thus hold the same text for both,
  // and TargetOf still finds the right target.
  return wanted ? "c:" + wanted->typeName + ":" + text : "o:" + text;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace

// The private side of ObjectFile: reading, checking, making and capturing.
struct ObjectFileAccess {
  using ObjectRecord = ObjectFile::ObjectRecord;
  using ComponentRecord = ObjectFile::ComponentRecord;
  using FieldValue = ObjectFile::FieldValue;
  using Target = ObjectFile::Target;

  // Where references are looked up: from the file's roots with its ids, or from an instance's root
  // with the ids of the file it instances.
  struct LookupScope {
    int root = -1;  // -1: paths start with a root's name
    const std::unordered_map<std::string, Target>* ids = nullptr;
    int offset = 0;  // added to the object indices of `ids`
  };

  // Finds what references name in a file whose objects are all in place.
  class Resolver {
   public:
    // Turns the parent indices into child lists, so a path can be followed downwards. The resolver
    // keeps indices into the file and a reference to it, so the object list must not change while
    // it is in use; the second pass changes field values but adds no objects.
    explicit Resolver(const ObjectFile& file) : file_(file), children_(file.objects_.size()) {
      for (std::size_t i = 0; i < file.objects_.size(); ++i) {
        int parent = file.objects_[i].parent;
        if (parent >= 0) children_[std::size_t(parent)].push_back(int(i));
      }
    }

    // What `text` names in `scope`: an object when `wanted` is null and `component` false, else a
    // component (a T when `wanted` says so). Empty, with the reason in `problem`, when it names
    // nothing, something of another kind or more than one thing.
    std::optional<Target> Find(const std::string& text, const LookupScope& scope, const WantedComponent* wanted,
                               bool component, std::string& problem) const {
      const bool wantsComponent = component || wanted;
      // The last colon splits the text: "Exit/Door:Button" gives the object part "Exit/Door" and
      // the type part "Button". Without a colon the whole text is the object part.
      const std::size_t colon = text.rfind(':');
      const std::string_view objectPart = std::string_view(text).substr(0, colon);
      const bool typed = colon != std::string::npos;
      const std::string_view typePart = typed ? std::string_view(text).substr(colon + 1) : std::string_view();
      Target found;
      if (!objectPart.empty() && objectPart.front() == '#') {
        const Target* named = nullptr;
        // A scope without ids treats any "#id" as unknown.
        if (scope.ids) {
          if (auto id = scope.ids->find(std::string(objectPart.substr(1))); id != scope.ids->end()) named = &id->second;
        }
        if (!named) {
          problem = Quoted(text) + ": the file has no id " + Quoted(objectPart.substr(1));
          return std::nullopt;
        }
        found = *named;
        // Ids taken from an instanced file hold that file's own indices. Object 2 of a file copied
        // in at offset 10 is object 12 here.
        found.object += scope.offset;
        // The id belongs to a component, so it already says which one: a type after it, or a place
        // that wants an object, is an error.
        if (found.component >= 0) {
          if (typed || !wantsComponent) {
            problem = Quoted(text) + ": " + Quoted(objectPart) + " names a component, not an object";
            return std::nullopt;
          }
          return CheckComponent(text, found, wanted, problem);
        }
      } else if (!FindPath(text, objectPart, scope, found.object, problem)) {
        return std::nullopt;
      }
      if (!wantsComponent) {
        // An object reference is complete once its path or id is found.
        if (!typed) return found;
        problem = Quoted(text) + ": a reference to an object names no component type";
        return std::nullopt;
      }
      // This is the case of an override key such as "Lid": no type is written and the caller has
      // none in mind, so there is nothing to choose a component by.
      if (!typed && !wanted) {
        problem = Quoted(text) + ": names an object; a component is named \"path:Type\" or by its id";
        return std::nullopt;
      }
      return FindComponentOn(text, found.object, typed ? &typePart : nullptr, wanted, problem);
    }

   private:
    bool FindPath(const std::string& text, std::string_view path, const LookupScope& scope, int& object,
                  std::string& problem) const {
      // Follows the path one name at a time, starting among the root's children, or among the
      // file's roots when root is -1. At each step exactly one candidate must carry the name, and
      // names are compared in full.
      object = scope.root;
      if (path.empty()) {
        // In an instance's scope the empty path is the instance's root, so the override key
        // ":Button" means the Button on the root itself.
        if (object >= 0) return true;
        problem = Quoted(text) + ": an empty path names no object (null is none)";
        return false;
      }
      std::size_t start = 0;
      while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        int match = -1;
        std::size_t matches = 0;
        const std::vector<int>& candidates = object < 0 ? file_.roots_ : children_[std::size_t(object)];
        for (int candidate : candidates) {
          if (file_.objects_[std::size_t(candidate)].name != name) continue;
          // The first match is kept, but counting goes on so that the message can say how many
          // share the name.
          if (matches++ == 0) match = candidate;
        }
        auto where = [&] { return object < 0 ? std::string("the file") : Quoted(file_.objects_[std::size_t(object)].name); };
        if (matches == 0) {
          problem = Quoted(text) + ": " + where() + " has no " + (object < 0 ? "root" : "child") + " named " + Quoted(name);
          return false;
        }
        if (matches > 1) {
          problem = Quoted(text) + ": " + where() + " has " + std::to_string(matches) + " " +
                    (object < 0 ? "roots" : "children") + " named " + Quoted(name) + "; give the one meant an id";
          return false;
        }
        // Step down: the children of this object are the candidates for the next name.
        object = match;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
      }
    }

    std::optional<Target> FindComponentOn(const std::string& text, int object, const std::string_view* type,
                                          const WantedComponent* wanted, std::string& problem) const {
      // Picks a component of one object by written type name, by wanted type or by both; at least
      // one of the two must be given. With both, the name narrows the choice and the wanted type
      // must still fit, so "Door:Button" can serve a reference to a base of Button.
      const ObjectRecord& record = file_.objects_[std::size_t(object)];
      std::vector<int> matches;
      const RegisteredType<Component>* named = nullptr;
      for (std::size_t c = 0; c < record.components.size(); ++c) {
        const RegisteredType<Component>* candidate = record.components[c].type;
        if (type && candidate->name != *type) continue;
        // If this is set and nothing matches, a wanted type was given and turned the candidate
        // down, so the message below may read wanted.
        named = candidate;
        if (!wanted || IsOne(*candidate, *wanted)) matches.push_back(int(c));
      }
      const std::string what = type ? std::string(*type) : wanted->typeName;
      if (matches.empty()) {
        problem = Quoted(text) + ": " +
                  (named ? named->name + " is not a " + wanted->typeName : Quoted(record.name) + " has no " + what);
        return std::nullopt;
      }
      if (matches.size() > 1) {
        problem = Quoted(text) + ": " + Quoted(record.name) + " has " + std::to_string(matches.size()) + " of " + what +
                  "; give the one meant an id";
        return std::nullopt;
      }
      return Target{object, matches.front(), {}, {}};
    }

    std::optional<Target> CheckComponent(const std::string& text, Target found, const WantedComponent* wanted,
                                         std::string& problem) const {
      // An id has already settled which component is meant, so all that is left is whether its
      // type fits.
      const RegisteredType<Component>* type =
          file_.objects_[std::size_t(found.object)].components[std::size_t(found.component)].type;
      if (!wanted || IsOne(*type, *wanted)) return found;
      problem = Quoted(text) + ": " + type->name + " is not a " + wanted->typeName;
      return std::nullopt;
    }

    // Asking throws an exception, so each answer is kept for the rest of the file.
    bool IsOne(const RegisteredType<Component>& type, const WantedComponent& wanted) const {
      // The key is a pair of addresses, so both the registered type and the WantedComponent must
      // outlive the resolver. Ref's codec keeps its WantedComponent in a static for each T.
      auto key = std::make_pair(&type, &wanted);
      auto known = isOne_.find(key);
      if (known == isOne_.end()) known = isOne_.emplace(key, wanted.isOne(type.throwPointer)).first;
      return known->second;
    }

    const ObjectFile& file_;
    std::vector<std::vector<int>> children_;
    // Mutable because Find is const and fills this cache as it goes.
    mutable std::map<std::pair<const RegisteredType<Component>*, const WantedComponent*>, bool> isOne_;
  };

  // Reads a file: its structure first, then field values, whose references are checked against the
  // whole tree and kept with the values.
  class FileReader final : public FieldReader {
   public:
    // Set by ReadFields around each field's check, so Resolve knows which value to add the target
    // to.
    FieldValue* value = nullptr;           // the value being read
    const Resolver* resolver = nullptr;    // set once the tree stands
    LookupScope scope;

    // Nothing is live while a file is read, so the id handed in is left alone; the answer goes
    // into the value's targets, where MakingReader finds it later.
    bool ResolveObject(const Json& reference, ObjectId&) override { return Resolve(reference, nullptr); }
    bool ResolveComponent(const Json& reference, const WantedComponent& wanted, Component*&) override {
      return Resolve(reference, &wanted);
    }

   private:
    bool Resolve(const Json& reference, const WantedComponent* wanted) {
      if (!reference.is_string()) {
        Fail(std::string("expected the name path or \"#id\" of ") + (wanted ? "a component" : "an object") + ", got " +
             std::string(JsonTypeName(reference)));
        return false;
      }
      // Both are set just while ReadFields checks a field; a reference met at any other time has
      // no tree to be looked up in and no value to be kept with.
      if (!resolver || !value) {
        Fail("a reference can't stand here");
        return false;
      }
      const std::string& text = reference.get_ref<const std::string&>();
      std::string problem;
      std::optional<Target> target = resolver->Find(text, scope, wanted, false, problem);
      if (!target) {
        Fail(problem);
        return false;
      }
      // One value may gather several targets, for example a list of references. Each is stored
      // under the text it was written with.
      value->targets.emplace_back(TargetKey(text, wanted), *target);
      return true;
    }
  };

  // While a copy is made: references become the objects and components of the copy.
  class MakingReader final : public FieldReader {
   public:
    MakingReader(const ObjectFile& file, int first, const std::vector<SceneObject>& objects,
                 const std::vector<std::vector<Component*>>& components)
        : file_(file), first_(first), objects_(objects), components_(components) {}

    const FieldValue* value = nullptr;

    bool ResolveObject(const Json& reference, ObjectId& object) override {
      std::optional<Target> target = TargetOf(reference, nullptr);
      if (!target) return false;
      if (target->object < 0) {
        // An object index below 0 marks something outside the captured tree: the copy refers to
        // the same live object as the original did.
        object = target->liveObject;
        return true;
      }
      // Target indices count from the start of the file, while objects_ starts at first_. If a
      // file has two roots and just the first tree of 3 objects is made, a reference to object 5
      // gives index 5 and is reported as outside the copy.
      int index = target->object - first_;
      if (index < 0 || index >= int(objects_.size())) return Outside(reference);
      object = objects_[std::size_t(index)].id();
      return true;
    }

    bool ResolveComponent(const Json& reference, const WantedComponent& wanted, Component*& component) override {
      std::optional<Target> target = TargetOf(reference, &wanted);
      if (!target) return false;
      if (target->object < 0) {
        // The component is looked up by id at the moment of copying, since it may have gone since
        // the capture.
        component = detail::ResolveComponent(target->liveComponent);
        return true;
      }
      int index = target->object - first_;
      if (index < 0 || index >= int(components_.size()) || target->component < 0) return Outside(reference);
      component = components_[std::size_t(index)][std::size_t(target->component)];
      return true;
    }

   private:
    std::optional<Target> TargetOf(const Json& reference, const WantedComponent* wanted) {
      // There are two forms of reference: a captured tree holds {"capture": n}, an index into the
      // file's captures, and a file read from text holds the string it was written with.
      if (auto capture = reference.is_object() ? reference.find("capture") : reference.end();
          capture != reference.end() && capture->is_number_unsigned() && capture->get<std::size_t>() < file_.captures_.size()) {
        return file_.captures_[capture->get<std::size_t>()];
      }
      if (value && reference.is_string()) {
        // The key must be built just as Resolve built it, or the target found during reading would
        // be missed.
        std::string key = TargetKey(reference.get<std::string>(), wanted);
        for (const auto& [said, target] : value->targets) {
          if (said == key) return target;
        }
      }
      Skip("the reference " + reference.dump() + " was not checked when the file was read");
      return std::nullopt;
    }

    bool Outside(const Json& reference) {
      Skip("the reference " + reference.dump() + " is not part of this copy");
      return false;
    }

    const ObjectFile& file_;
    int first_;
    const std::vector<SceneObject>& objects_;
    const std::vector<std::vector<Component*>>& components_;
  };

  // While a live tree is captured: what is inside it is named by its place in the file, the rest
  // stays live.
  class CapturingWriter final : public FieldWriter {
   public:
    explicit CapturingWriter(ObjectFile& file) : file_(file) {}
    // Capture fills both maps before it writes the first field, since a field may refer to an
    // object that comes later in the walk.
    std::unordered_map<ObjectId, int> objects;
    std::unordered_map<ComponentId, std::pair<int, int>> components;

    Json ObjectReference(ObjectId object) override {
      auto found = objects.find(object);
      Target target;
      if (found == objects.end()) {
        // Outside the tree: the object index is left unset and the live id is kept instead.
        target.liveObject = object;
      } else {
        target.object = found->second;
      }
      return Keep(target);
    }
    Json ComponentReference(const Component* component) override {
      auto found = components.find(component->id());
      Target target;
      if (found == components.end()) {
        target.liveComponent = component->id();
      } else {
        target.object = found->second.first;
        target.component = found->second.second;
      }
      return Keep(target);
    }

   private:
    Json Keep(const Target& target) {
      // Each reference adds an entry, even when two name the same target. The first one is written
      // as {"capture": 0}.
      file_.captures_.push_back(target);
      return Json{{"capture", file_.captures_.size() - 1}};
    }
    ObjectFile& file_;
  };

  // ---- reading ----

  // What the second pass reads once every object stands.
  struct Pending {
    // Keyed by the address of the JSON node, so both passes must walk the same document, and it
    // must not change between them.
    std::unordered_map<const Json*, int> objectOf;  // each object's JSON -> its index
    // The shared pointer keeps the instanced file alive, because override keys are looked up in
    // its ids during the second pass.
    std::unordered_map<int, std::pair<std::shared_ptr<ObjectFile>, int>> instances;  // root -> (file, offset)
  };

  static bool ReadList(const Json& in, FieldReader& reader, const char* what) {
    if (in.is_array()) return true;
    reader.Fail(std::string("expected a list of ") + what + ", got " + std::string(JsonTypeName(in)));
    return false;
  }

  static void ClaimId(const Json& value, Target target, ObjectFile& file, FieldReader& reader) {
    // Those three characters have a meaning in references: "#" opens an id, ":" splits off the
    // type and "/" separates names. An id holding a colon would be cut in two by Find.
    if (!value.is_string() || value.get_ref<const std::string&>().empty() ||
        value.get_ref<const std::string&>().find_first_of("/:#") != std::string::npos) {
      reader.Fail("an id is a string without \"/\", \":\" or \"#\", got " + value.dump());
      return;
    }
    // Objects and components share one set of ids, so an object and a component can't both be
    // "door".
    if (!file.ids_.emplace(value.get<std::string>(), target).second) {
      reader.Fail("id " + value.dump() + " is used twice");
    }
  }

  // The first pass: objects, instances and components, without field values.
  static bool ReadObject(const Json& in, int parent, ObjectFile& file, FieldReader& reader, Pending& pending) {
    if (!in.is_object()) {
      reader.Fail("expected an object, got " + std::string(JsonTypeName(in)));
      return false;
    }
    // An object takes its index before its children are read, so a parent's index is lower than
    // its children's. Make relies on this to have the parent ready first.
    const int index = int(file.objects_.size());
    pending.objectOf.emplace(&in, index);
    auto instance = in.find("instance");
    if (instance != in.end()) {
      auto scope = reader.Enter("instance");
      // This adds the instanced file's objects with their root at index, so the members read below
      // change the copied root: its name, tag, layer and so on.
      if (!Instance(*instance, parent, file, reader, pending)) return false;
    } else {
      file.objects_.emplace_back().parent = parent;
    }
    for (const auto& [key, value] : in.items()) {
      auto scope = reader.Enter(key);
      ObjectRecord& record = file.objects_[std::size_t(index)];  // children below make the list grow
      if (key == "instance") {
        continue;
      } else if (key == "id") {
        ClaimId(value, Target{index, -1, {}, {}}, file, reader);
      } else if (key == "name") {
        FieldCodec<std::string>::Read(value, record.name, reader);
      } else if (key == "tag") {
        FieldCodec<std::string>::Read(value, record.tag, reader);
      } else if (key == "layer") {
        int layer = 0;
        if (FieldCodec<int>::Read(value, layer, reader)) {
          // Layer 31 is accepted; 32 is skipped, and the record keeps the layer it had, which for
          // an instance is the one from its own file.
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
      } else if (key == "components" && instance == in.end()) {
        // Taken for plain objects; on an instance the member falls through to the unknown-member
        // message, since its components come from its file and are changed through overrides.
        if (ReadList(value, reader, "components")) {
          for (std::size_t c = 0; c < value.size() && !reader.failed(); ++c) {
            auto at = reader.Enter(c);
            ComponentRecord component;
            if (ReadComponent(value[c], component, reader)) {
              ObjectRecord& owner = file.objects_[std::size_t(index)];
              if (auto id = value[c].find("id"); id != value[c].end()) {
                auto atId = reader.Enter("id");
                // The component is not in the list yet, so the current size is the index it is
                // about to get.
                ClaimId(*id, Target{index, int(owner.components.size()), {}, {}}, file, reader);
              }
              owner.components.push_back(std::move(component));
            }
          }
        }
      } else if (key == "overrides" && instance != in.end()) {
        // Just the shape is looked at here. The keys and values wait for the second pass, when the
        // whole tree can be searched.
        if (!value.is_object()) reader.Fail("expected an object of overrides, got " + std::string(JsonTypeName(value)));
      } else if (key == "children") {
        if (ReadList(value, reader, "objects")) {
          for (std::size_t c = 0; c < value.size() && !reader.failed(); ++c) {
            auto at = reader.Enter(c);
            // The result is not needed: a failure is held by the reader, which ends this loop and
            // then the function.
            ReadObject(value[c], index, file, reader, pending);
          }
        }
      } else {
        reader.Skip(std::string(instance == in.end() ? "an object" : "an instance") + " has no member \"" + key + "\"");
      }
      if (reader.failed()) return false;
    }
    // The tree of an object is the range from its index up to, but not including, end. An object
    // at 4 with two childless children ends at 7.
    file.objects_[std::size_t(index)].end = int(file.objects_.size());
    return true;
  }

  // The tree of the object file at `path`, copied in below `parent`.
  static bool Instance(const Json& path, int parent, ObjectFile& file, FieldReader& reader, Pending& pending) {
    if (!path.is_string() || !BuiltinResources::IsResourcePath(path.get_ref<const std::string&>())) {
      reader.Fail("expected the resource path of an object file, got " + path.dump());
      return false;
    }
    const std::string& resource = path.get_ref<const std::string&>();
    const std::string label = detail::ResourceFileName(resource);
    const std::vector<std::string>& reading = FilesBeingRead();
    // This must come before the load, which would otherwise start reading the same file again. If
    // A instances B and B instances A, the message shows A -> B -> A; files outside the loop are
    // left out.
    if (auto cycle = std::find(reading.begin(), reading.end(), label); cycle != reading.end()) {
      std::string chain;
      for (auto at = cycle; at != reading.end(); ++at) chain += *at + " -> ";
      reader.Fail("an instance cycle: " + chain + label);
      return false;
    }
    if (!BuiltinResources::Exists(resource)) {
      reader.Fail(path.dump() + " names no resource");
      return false;
    }
    std::shared_ptr<ObjectFile> source = BuiltinResources::Load<ObjectFile>(resource);
    if (!source) {
      reader.Fail(path.dump() + " is not an object file that loads");
      return false;
    }
    // An instance stands for one object with one transform and one place under its parent, so a
    // file with several roots, or none, can't fill it.
    if (source->roots_.size() != 1) {
      reader.Fail(path.dump() + " holds " + std::to_string(source->roots_.size()) + " roots; an instance is of one");
      return false;
    }
    // The copied objects follow those read so far, and every index inside them shifts by this
    // amount.
    const int offset = int(file.objects_.size());
    for (const ObjectRecord& original : source->objects_) {
      ObjectRecord& copy = file.objects_.emplace_back(original);
      // With an offset of 5, a copied child of object 0 gets parent 5, and an end of 3 becomes 8.
      // The source's root has no parent of its own and goes under the given one.
      copy.parent = original.parent < 0 ? parent : original.parent + offset;
      copy.end = original.end + offset;
      for (ComponentRecord& component : copy.components) {
        for (FieldValue& value : component.values) {
          // The source resolved its references within itself, so they move along with its objects.
          // Its ids are not merged into this file; overrides reach them through pending.instances.
          for (auto& [said, target] : value.targets) target.object += offset;
        }
      }
    }
    pending.instances.emplace(offset, std::make_pair(std::move(source), offset));
    return true;
  }

  static void ReadTransform(const Json& in, ObjectRecord& record, FieldReader& reader) {
    if (!in.is_object()) {
      reader.Fail("expected an object of position, rotation and scale, got " + std::string(JsonTypeName(in)));
      return;
    }
    // Members that are not given keep the record's values, so an instance can move its root and
    // still have the rotation and scale from its file.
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
    // The type is looked up ahead of the other members, so their order in the text does not
    // matter.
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
      if (key == "type" || key == "id") continue;  // the id is claimed by the object
      if (key == "enabled") {
        FieldCodec<bool>::Read(value, record.enabled, reader);
      } else if (key == "fields") {
        // The values themselves need the finished tree for their references and are read by
        // ReadValues.
        if (!value.is_object()) {
          reader.Fail("expected an object of field values, got " + std::string(JsonTypeName(value)));
          return false;
        }
      } else {
        reader.Skip("a component has no member \"" + key + "\"");
      }
      if (reader.failed()) return false;
    }
    return true;
  }

  // The second pass: field values of the file's own components and of its overrides.
  static void ReadValues(const Json& objects, ObjectFile& file, FileReader& reader, const Pending& pending) {
    // Walks the same lists as the first pass and in the same nesting, now with all indices known.
    // It runs after a first pass without failure, so each object's node is in pending.
    for (std::size_t i = 0; i < objects.size() && !reader.failed(); ++i) {
      auto at = reader.Enter(i);
      const Json& object = objects[i];
      const int index = pending.objectOf.at(&object);
      // An object counts as an instance here when the first pass copied a file in at its index;
      // its overrides are read in place of a component list.
      if (auto overrides = object.find("overrides"); overrides != object.end() && pending.instances.contains(index)) {
        auto scope = reader.Enter("overrides");
        ReadOverrides(*overrides, index, pending.instances.at(index), file, reader);
      } else if (auto components = object.find("components"); components != object.end() && !pending.instances.contains(index)) {
        auto scope = reader.Enter("components");
        for (std::size_t c = 0; c < components->size() && !reader.failed(); ++c) {
          auto atComponent = reader.Enter(c);
          auto fields = (*components)[c].find("fields");
          if (fields == (*components)[c].end()) continue;
          auto atFields = reader.Enter("fields");
          // Index c fits both lists because the first pass made a record for every entry in the
          // JSON or failed the whole read.
          ReadFields(*fields, file.objects_[std::size_t(index)].components[c], reader);
        }
      }
      if (auto children = object.find("children"); children != object.end() && !reader.failed()) {
        auto scope = reader.Enter("children");
        ReadValues(*children, file, reader, pending);
      }
    }
  }

  // Field values from `fields` into `component`; a value replaces one the component had.
  static void ReadFields(const Json& fields, ComponentRecord& component, FileReader& reader) {
    for (const auto& [name, fieldValue] : fields.items()) {
      auto at = reader.Enter(name);
      // A name the type does not declare is reported and passed over; the component's other fields
      // are still read.
      const Field* field = component.type->fields->Find(name);
      if (!field) {
        reader.Skip(component.type->name + " has no field named \"" + name + "\"");
        continue;
      }
      // The JSON itself is kept, not a converted value: each copy made later reads it anew through
      // MakingReader.
      FieldValue value{field, fieldValue, {}};
      reader.value = &value;
      bool accepted = field->Check(fieldValue, reader);
      // Cleared at once, as value is a local and the reader would be left pointing at it.
      reader.value = nullptr;
      if (reader.failed()) return;
      // A value that was turned down without failing the file is dropped, and the component keeps
      // the value it had, if any.
      if (!accepted) continue;
      // An override replaces the instance's value as a whole, together with its targets; lists and
      // records are not merged.
      auto same = std::find_if(component.values.begin(), component.values.end(),
                               [&](const FieldValue& held) { return held.field == field; });
      if (same == component.values.end()) {
        component.values.push_back(std::move(value));
      } else {
        *same = std::move(value);
      }
    }
  }

  // {"<component inside the instance>": {field values}, ...}.
  static void ReadOverrides(const Json& overrides, int root, const std::pair<std::shared_ptr<ObjectFile>, int>& instance,
                            ObjectFile& file, FileReader& reader) {
    // This scope is for the override keys alone: they start at the instance's root and use the ids
    // of its file. References inside the values go through reader.scope and so are looked up from
    // this file's roots and ids.
    const LookupScope inside{root, &instance.first->ids_, instance.second};
    for (const auto& [key, fields] : overrides.items()) {
      auto at = reader.Enter(key);
      std::string problem;
      // Passing true asks for a component, so a target that is found has a component index fit to
      // use below.
      std::optional<Target> target = reader.resolver->Find(key, inside, nullptr, true, problem);
      if (!target) {
        reader.Fail(problem);
        return;
      }
      if (!fields.is_object()) {
        reader.Fail("expected an object of field values, got " + std::string(JsonTypeName(fields)));
        return;
      }
      ReadFields(fields, file.objects_[std::size_t(target->object)].components[std::size_t(target->component)], reader);
      if (reader.failed()) return;
    }
  }

  static std::shared_ptr<ObjectFile> Read(const Json& document, std::string label) {
    // Reads in two passes: objects, instances and components first, then field values. References
    // can therefore point forwards, to objects written later in the file. A failure in either pass
    // gives null, and the issues are reported in both cases.
    auto file = std::make_shared<ObjectFile>();
    file->label_ = std::move(label);
    FilesBeingRead().push_back(file->label_);
    FileReader reader;
    auto objects = document.is_object() ? document.find("objects") : document.end();
    if (!document.is_object() || objects == document.end()) {
      reader.Fail("expected an object with a list of \"objects\"");
    } else {
      auto scope = reader.Enter("objects");
      Pending pending;
      if (ReadList(*objects, reader, "objects")) {
        for (std::size_t i = 0; i < objects->size() && !reader.failed(); ++i) {
          auto at = reader.Enter(i);
          // The root's index is the size of the list before it is read, as ReadObject puts it
          // there.
          file->roots_.push_back(int(file->objects_.size()));
          ReadObject((*objects)[i], -1, *file, reader, pending);
        }
      }
      // The resolver needs the complete tree, so it is built here, and a failed first pass skips
      // the values altogether.
      if (!reader.failed()) {
        Resolver resolver(*file);
        reader.resolver = &resolver;
        reader.scope = LookupScope{-1, &file->ids_, 0};
        ReadValues(*objects, *file, reader, pending);
        // The resolver ends with this block, so the reader must not keep its address.
        reader.resolver = nullptr;
      }
    }
    if (document.is_object()) {
      for (const auto& [key, value] : document.items()) {
        // After a failure, unknown members are no longer listed.
        if (key == "objects" || key == "type" || reader.failed()) continue;
        auto at = reader.Enter(key);
        reader.Skip("an object file has no member \"" + key + "\"");
      }
    }
    FilesBeingRead().pop_back();
    detail::ReportIssues(file->label_, reader);
    return reader.failed() ? nullptr : file;
  }

  // ---- making copies ----

  // Objects [first, end) of the file, with their components and fields, then awoken. Roots go
  // under `parent`, or else into `scene`, or else into the active scene.
  // `position` and `rotation`, when given, place the first object before anything is created, so
  // the creation callbacks see the copy where it was made.
  static std::vector<SceneObject> Make(const ObjectFile& file, int first, int end, Scene scene, Transform parent,
                                       const Vector3* position = nullptr, const Quaternion* rotation = nullptr) {
    Engine* engine = Engine::Current();
    if (!engine) {
      Log::Error(kTag, "No engine is running; can't make " + file.label_);
      return {};
    }
    if (parent) {
      // A parent decides the scene, whatever scene was passed in.
      scene = parent.sceneObject().scene();
    } else if (!scene) {
      scene = engine->activeScene();
      if (!scene) {
        // With no active scene, one is created and made active so that the copy has somewhere to
        // live.
        scene = engine->CreateScene("Untitled");
        engine->SetActiveScene(scene);
      }
    }
    const std::size_t count = std::size_t(end - first);
    // Both lists run parallel to the records: entry i belongs to object first + i of the file.
    // MakingReader depends on this to turn target indices into live objects.
    std::vector<SceneObject> objects(count);
    std::vector<std::vector<Component*>> components(count);

    // Objects, components and field values are all made before EndConstruction, so the copy awakes
    // with its fields already filled.
    engine->BeginConstruction();
    for (std::size_t i = 0; i < count; ++i) {
      const ObjectRecord& record = file.objects_[std::size_t(first) + i];
      SceneObject object(engine->impl().CreateObject(record.name, scene.id()));
      objects[i] = object;
      // The parent comes before its children in the file, so its entry in objects is already set.
      // A root has parent -1, which is below first, and takes the caller's parent.
      Transform under = record.parent >= first ? objects[std::size_t(record.parent - first)].transform() : parent;
      if (under) object.transform().SetParent(under, false);
      object.setTag(record.tag);
      object.setLayer(record.layer);
      Transform transform = object.transform();
      // Set after the parenting, so the local values hold relative to the new parent.
      transform.setLocalPosition(record.position);
      transform.setLocalRotation(record.rotation);
      transform.setLocalScale(record.scale);
      if (!record.active) object.SetActive(false);
      components[i].reserve(record.components.size());
      for (const ComponentRecord& made : record.components) {
        // release gives up the smart pointer's ownership, so nothing in this function deletes the
        // component; it belongs to its object once registered.
        Component* component = made.type->create().release();
        detail::RegisterComponent(object.id(), component);
        if (!made.enabled) component->setEnabled(false);
        // Order matters: a target's component index counts in the order of the record's
        // components.
        components[i].push_back(component);
      }
    }
    // Replaces the first object's position and rotation from the file, while its scale stays. Both
    // values must be given for either to count.
    if (count > 0 && position && rotation) objects.front().transform().SetPositionAndRotation(*position, *rotation);
    MakingReader reader(file, first, objects, components);
    // A second loop, because a field may refer to an object or component that is made later than
    // its own. By now all of them exist.
    for (std::size_t i = 0; i < count; ++i) {
      const ObjectRecord& record = file.objects_[std::size_t(first) + i];
      auto atObject = reader.Enter(record.name);
      for (std::size_t c = 0; c < record.components.size(); ++c) {
        const ComponentRecord& made = record.components[c];
        auto atComponent = reader.Enter(made.type->name);
        void* target = dynamic_cast<void*>(components[i][c]);  // the registered type's own address
        for (const FieldValue& value : made.values) {
          auto atField = reader.Enter(value.field->name());
          // TargetOf searches the targets kept with this value, so the reader must know which
          // value it is reading.
          reader.value = &value;
          value.field->ReadAt(target, value.value, reader);
        }
      }
    }
    engine->EndConstruction();
    detail::ReportIssues(file.label_, reader);
    return objects;
  }

  static SceneObject MakeFirst(const ObjectFile& file, Transform parent, const Vector3* position, const Quaternion* rotation) {
    // An empty file is a warning and gives a null object, as does a Make that finds no engine.
    if (file.roots_.empty()) {
      Log::Warning(kTag, file.label_ + " holds no object; nothing made");
      return {};
    }
    // Only the first root's tree: the objects from it to its end.
    std::vector<SceneObject> made = Make(file, 0, file.objects_.front().end, Scene(), parent, position, rotation);
    if (made.empty()) return {};
    return made.front();
  }

  // ---- capturing ----

  static std::shared_ptr<ObjectFile> Capture(SceneObject root) {
    // Turns a live tree into a file in memory, so copying an object and making one from a file
    // share the same path through Make. A null object gives a null file.
    if (!root) return nullptr;
    auto file = std::make_shared<ObjectFile>();
    file->label_ = "the copy of " + root.name();
    CapturingWriter writer(*file);
    std::vector<SceneObject> order;
    // The walk lists an object before its children, the same order that reading gives.
    Walk(root, order);
    for (std::size_t i = 0; i < order.size(); ++i) {
      writer.objects.emplace(order[i].id(), int(i));
      int registered = 0;
      for (Component* component : detail::ComponentsOf(order[i].id())) {
        // Unregistered components are left out of the count, because they get no record. If the
        // second of three is unregistered, the third has index 1.
        if (ComponentTypes::Find(typeid(*component))) writer.components.emplace(component->id(), std::make_pair(int(i), registered++));
      }
    }
    // Remembers the types already warned about, so ten components of one type give one line.
    std::unordered_set<const std::type_info*> unregistered;
    for (SceneObject object : order) {
      ObjectRecord& record = file->objects_.emplace_back();
      Transform transform = object.transform();
      record.name = object.name();
      record.tag = object.tag();
      record.layer = object.layer();
      record.active = object.activeSelf();
      record.position = transform.localPosition();
      record.rotation = transform.localRotation();
      record.scale = transform.localScale();
      // The root counts as parentless in the file even if it has a live parent; the caller of Make
      // decides where the copy goes.
      record.parent = object == root ? -1 : writer.objects.at(transform.parent().sceneObject().id());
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
        copy.enabled = component->enabled();
        // The address of the complete object. As the registered type was found by the exact
        // typeid, this is the address its fields are counted from.
        const void* source = dynamic_cast<const void*>(component);
        for (const Field& field : *type->fields) {
          FieldValue& value = copy.values.emplace_back();
          value.field = &field;
          // References met while writing go through CapturingWriter, which keeps them in the
          // file's captures.
          field.WriteAt(source, value.value, writer);
        }
      }
    }
    // Each object's tree ends where the next object that is not below it begins.
    for (int i = int(file->objects_.size()) - 1; i >= 0; --i) {
      ObjectRecord& record = file->objects_[std::size_t(i)];
      // Going backwards, an object's descendants are done before it. For a chain of three, object
      // 2 ends at 3 and passes that up to 1 and then to 0; an end still at 0 marks an object
      // without children.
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
    // Depth first, so an object and everything below it form one unbroken run of indices, which
    // the range in end needs.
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
  // Without a position, the first object keeps the local transform from the file, taken relative
  // to parent when there is one.
  return ObjectFileAccess::MakeFirst(file, parent, nullptr, nullptr);
}

SceneObject Instantiate(const ObjectFile& file, Vector3 position, Quaternion rotation, Transform parent) {
  return ObjectFileAccess::MakeFirst(file, parent, &position, &rotation);
}

std::vector<SceneObject> InstantiateAll(const ObjectFile& file, Scene scene) {
  // A null scene makes nothing; without this, Make would fall back to the active scene.
  if (!scene) return {};
  // The range covers the whole file, so references between its roots resolve within the copy.
  return ObjectFileAccess::Make(file, 0, int(file.objectCount()), scene, Transform());
}

SceneObject Instantiate(SceneObject original, Transform parent) {
  std::shared_ptr<ObjectFile> copy = ObjectFile::Capture(original);
  if (!copy) return {};
  // Under a parent the copy keeps the original's local transform, so it can end up elsewhere in
  // the world. Without one it is placed at the original's world position and rotation, as the
  // captured local values would be wrong for an object taken out of its parent.
  if (parent) return Instantiate(*copy, parent);
  Transform transform = original.transform();
  return Instantiate(*copy, transform.position(), transform.rotation());
}

SceneObject Instantiate(SceneObject original, Vector3 position, Quaternion rotation, Transform parent) {
  // The captured file is needed just while the copy is made and goes away on return.
  std::shared_ptr<ObjectFile> copy = ObjectFile::Capture(original);
  return copy ? Instantiate(*copy, position, rotation, parent) : SceneObject();
}

}  // namespace engine
