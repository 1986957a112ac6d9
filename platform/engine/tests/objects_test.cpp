/*
 * Checks that object descriptions in JSON become live trees of objects and components, and that
 * live trees can be copied. A text is read into an ObjectFile, or into none with a logged reason,
 * and Instantiate or InstantiateAll then makes objects from it. The fixture registers small
 * component types, some of whose OnCreate methods note what they see at that moment, so the tests
 * check the order of the set-up as well as its end state. Many tests compare the whole log, so the
 * wording and order of the messages count as behaviour here.
 */
#include "platform/engine/ObjectFile.h"

#include <gtest/gtest.h>

#include "platform/engine/LibraryTypes.h"
#include "platform/base/Log.h"
#include "platform/engine/tests/TestAssets.h"

namespace engine {
namespace {

using testing::TestConfig;

// Records who woke up and what its fields held by then.
std::vector<std::string>* wakeLog = nullptr;

// Has a field for each case that a copy or a file must handle in its own way: a plain number, an
// object, another component, a list of transforms and an asset.
class Mover : public Component {
 public:
  float speed = 1;
  SceneObject target;
  Ref<Mover> partner;
  std::vector<Transform> waypoints;
  AssetRef<TestConfig> config;

  // The strings are the keys under "fields" and "overrides" in the JSON texts below, and they
  // appear in the places given in log lines, as in /objects/0/components/0/fields/Speed. Renaming
  // one means changing those texts too.
  static void DeclareFields(FieldList<Mover>& fields) {
    fields.Add("Speed", &Mover::speed)
        .Add("Target", &Mover::target)
        .Add("Partner", &Mover::partner)
        .Add("Waypoints", &Mover::waypoints)
        .Add("Config", &Mover::config);
  }

 protected:
  // Reads the partner's name through its object, so the line is right only if references were
  // already set when OnCreate runs. The speed is cut to an int to keep decimals out of the text: 4
  // gives "speed 4". Without a wakeLog nothing is recorded.
  void OnCreate() override {
    if (wakeLog) wakeLog->push_back(sceneObject().name() + " speed " + std::to_string(int(speed)) + " partner " +
                                    (partner ? partner->sceneObject().name() : "none"));
  }
};

// Keeps where its object stood when it was created, and how its children stood.
class Placed : public Component {
 public:
  Vector3 createdAt;
  Vector3 childAt;
  static void DeclareFields(FieldList<Placed>&) {}

 protected:
  // Reads the poses here and not in the test, because a pose set only after OnCreate would look
  // the same once Instantiate has returned. Without a child, childAt keeps its default.
  void OnCreate() override {
    createdAt = transform().position();
    if (transform().childCount() > 0) childAt = transform().GetChild(0).position();
  }
};

// Not registered: a copy leaves it out.
class Marker : public Component {};

// Registered, and no Mover.
class Anchor : public Component {};

class ObjectFileTest : public ::testing::Test {
 protected:
  // The members are already built here, so the engine exists before the types are registered, and
  // woken exists before wakeLog points to it. The names registered are what "type" in the texts
  // below refers to.
  void SetUp() override {
    RegisterLibrary("objects_test", [](LibraryTypes& types) { types.Component<Mover>().Component<Anchor>().Component<Placed>(); });
    wakeLog = &woken;
  }
  // wakeLog is global and woken belongs to the fixture, so the pointer is cleared before woken is
  // destroyed; a Mover created later then records nothing instead of writing to a dead vector.
  void TearDown() override { wakeLog = nullptr; }

  std::shared_ptr<ObjectFile> Parse(const std::string& text) { return ObjectFile::Read(Json::parse(text), "test.json"); }

  // Declared before the engine, so it is built first and destroyed last and can catch what the
  // engine logs while starting and stopping.
  LogCapture log;
  Engine engine{testing::TestSettings()};
  std::vector<std::string> woken;
};

TEST_F(ObjectFileTest, ACopyMadeAtAPoseStandsThereWhenItIsCreated) {
  SceneObject original = SceneObject::Create("Shot");
  original.transform().setPosition({1, 2, 3});
  SceneObject tip = SceneObject::Create("Tip");
  tip.transform().SetParent(original.transform(), false);
  tip.transform().setLocalPosition({0, 0, 1});
  original.AddComponent<Placed>();

  // The copy is placed at (10, 0, 0), away from the original's (1, 2, 3), so a copy created at the
  // old pose and moved afterwards would show in createdAt.
  SceneObject copy = Instantiate(original, Vector3{10, 0, 0}, Quaternion::Euler(0, 90, 0));
  auto* placed = copy.FindComponent<Placed>();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->createdAt, Vector3(10, 0, 0));
  // The turn of 90 degrees about y takes the child's local (0, 0, 1) to (1, 0, 0), and adding (10,
  // 0, 0) gives (11, 0, 0). So children, too, must stand at their new place before OnCreate runs.
  // Rotation in floats is inexact, hence the distance with a small tolerance.
  EXPECT_NEAR(Vector3::Distance(placed->childAt, {11, 0, 0}), 0, 1e-5f);
}

TEST_F(ObjectFileTest, CopiesOfALevelAreIndependentAndPointIntoThemselves) {
  std::shared_ptr<ObjectFile> level = BuiltinResources::Load<ObjectFile>("LevelPrefabs/TestLevel");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->objectCount(), 3u);
  EXPECT_EQ(BuiltinResources::Load<ObjectFile>("LevelPrefabs/TestLevel"), level);

  SceneObject parent = SceneObject::Create("World");
  parent.transform().setPosition({100, 0, 0});
  SceneObject first = Instantiate(*level, parent.transform());
  SceneObject second = Instantiate(*level, Vector3{0, 0, 50}, Quaternion::identity());
  ASSERT_TRUE(first && second);

  // Every field was set before any OnCreate, and OnCreate ran in file order.
  EXPECT_EQ(woken, (std::vector<std::string>{"TestLevel speed 4 partner Boss", "Boss speed 2 partner TestLevel",
                                             "TestLevel speed 4 partner Boss", "Boss speed 2 partner TestLevel"}));

  for (SceneObject copy : {first, second}) {
    SCOPED_TRACE(copy == first ? "first" : "second");
    auto* root = copy.FindComponent<Mover>();
    SceneObject boss = copy.transform().Find("Boss").sceneObject();
    SceneObject cover = copy.transform().Find("Cover").sceneObject();
    ASSERT_TRUE(root && boss && cover);
    EXPECT_EQ(root->target, boss);                            // into this copy, not the other
    EXPECT_EQ(root->partner.get(), boss.FindComponent<Mover>());
    EXPECT_EQ(boss.FindComponent<Mover>()->partner.get(), root);
    EXPECT_EQ(root->waypoints, (std::vector<Transform>{boss.transform(), cover.transform()}));
    EXPECT_EQ(root->config.get(), BuiltinResources::Load<TestConfig>("Config/Partial"));
    EXPECT_EQ(copy.tag(), "Level");
    EXPECT_EQ(boss.layer(), 8);
    EXPECT_EQ(boss.transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_FALSE(cover.activeSelf());
    // Cover has a Mover as well, yet woken holds no line from it: its object is inactive.
    EXPECT_FALSE(cover.FindComponent<Mover>()->enabled());
  }
  EXPECT_EQ(first.transform().parent(), parent.transform());
  // The parent's (100, 0, 0) plus the file's own (0, 1, 0) gives (100, 1, 0). The second copy was
  // given a pose, which replaces the file's instead of adding to it, so its y is 0 and not 1.
  EXPECT_EQ(first.transform().position(), (Vector3{100, 1, 0}));  // the file's pose, under the parent
  EXPECT_EQ(second.transform().position(), (Vector3{0, 0, 50}));
  EXPECT_EQ(second.scene(), engine.activeScene());
  EXPECT_TRUE(log.entries().empty()) << log.messages().front();
}

TEST_F(ObjectFileTest, ACloneOfALiveTreeRemapsWhatIsInsideAndKeepsWhatIsOutside) {
  SceneObject outside = SceneObject::Create("Outside");
  SceneObject original = SceneObject::Create("Enemy");
  SceneObject gun = SceneObject::Create("Gun");
  gun.transform().SetParent(original.transform(), false);
  gun.transform().setLocalPosition({0, 1, 0});
  auto* brain = original.AddComponent<Mover>();
  brain->speed = 7;
  brain->target = outside;
  brain->waypoints = {gun.transform(), outside.transform()};
  auto* hand = gun.AddComponent<Mover>();
  hand->partner = brain;
  original.AddComponent<Marker>();
  original.transform().setPosition({3, 0, 0});
  // Drops whatever the original's Movers recorded when they were added, so woken holds only lines
  // from the copy.
  woken.clear();

  SceneObject clone = Instantiate(original);
  ASSERT_TRUE(clone);
  SceneObject cloneGun = clone.transform().Find("Gun").sceneObject();
  auto* cloneBrain = clone.FindComponent<Mover>();
  ASSERT_TRUE(cloneGun && cloneBrain);
  EXPECT_NE(clone, original);
  EXPECT_EQ(clone.transform().position(), (Vector3{3, 0, 0}));
  EXPECT_EQ(cloneGun.transform().localPosition(), (Vector3{0, 1, 0}));
  EXPECT_FLOAT_EQ(cloneBrain->speed, 7);
  EXPECT_EQ(cloneBrain->target, outside);  // outside the tree: the same object
  // Each element is decided by itself: the gun lies inside the copied tree and becomes the copy's
  // gun, while the outside transform stays the same one.
  EXPECT_EQ(cloneBrain->waypoints, (std::vector<Transform>{cloneGun.transform(), outside.transform()}));
  EXPECT_EQ(cloneGun.FindComponent<Mover>()->partner.get(), cloneBrain);  // inside: the copy's
  EXPECT_EQ(clone.FindComponent<Marker>(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Warning, "The copy of Enemy has no engine::(anonymous namespace)::Marker: it is not a registered component type"));
  // The partner's name would read "Enemy" for the original too, since the copy keeps the name; the
  // pointer check against cloneBrain above is what tells them apart.
  EXPECT_EQ(woken, (std::vector<std::string>{"Enemy speed 7 partner none", "Gun speed 1 partner Enemy"}));

  // The copy is independent of its original.
  cloneBrain->speed = 1;
  EXPECT_FLOAT_EQ(brain->speed, 7);
  SceneObject::DestroyNow(original);
  EXPECT_EQ(cloneGun.FindComponent<Mover>()->partner.get(), cloneBrain);
}

// One text and the whole log it must give. An error refuses the file, so loaded is false; warnings
// alone skip single members, and loaded is true.
struct DamageCase {
  const char* name;
  const char* text;
  bool loaded;
  std::vector<std::pair<LogType, std::string>> lines;
};

// A place is a path of keys and list positions counted from 0: /objects/1/components/0/id is the
// id of the first component of the second object. In the last case colour is reported before layer
// although the text has them the other way round, so the lines are not expected in text order.
TEST_F(ObjectFileTest, DamagedFilesNameThePlaceAndReadAsNone) {
  const std::vector<DamageCase> cases = {
      {"unknown component type",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Jetpack"}]}]}]})",
       false,
       {{LogType::Error, "test.json at /objects/0/children/0/components/0/type: " +
                             UnknownTypeMessage("component", "Jetpack") + "; not loaded"}}},
      {"field of the wrong type",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"Speed": "fast"}}]}]})",
       false,
       {{LogType::Error, "test.json at /objects/0/components/0/fields/Speed: expected a number, got a string; not loaded"}}},
      {"id used twice",
       R"({"objects": [{"id": "a", "name": "A"}, {"name": "B", "components": [{"type": "Mover", "id": "a"}]}]})",
       false,
       {{LogType::Error, "test.json at /objects/1/components/0/id: id \"a\" is used twice; not loaded"}}},
      {"numbered id",
       R"({"objects": [{"id": 1, "name": "A"}]})",
       false,
       {{LogType::Error, "test.json at /objects/0/id: an id is a string without \"/\", \":\" or \"#\", got 1; not loaded"}}},
      {"reference that is a number",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"Target": 2}}]}]})",
       false,
       {{LogType::Error, "test.json at /objects/0/components/0/fields/Target: expected the name path or \"#id\" of an object, got a whole number; not loaded"}}},
      {"no objects", R"({"things": []})", false, {{LogType::Error, "test.json at /: expected an object with a list of \"objects\"; not loaded"}}},
      {"values out of place",
       R"({"objects": [{"id": "a", "name": "A", "layer": 40, "colour": "red", "components": [
            {"type": "Mover", "id": "mover", "fields": {"Wings": 2, "Speed": 3}}]}]})",
       true,
       {{LogType::Warning, "test.json at /objects/0/colour: an object has no member \"colour\"; skipped"},
        {LogType::Warning, "test.json at /objects/0/layer: layer 40 is not between 0 and 31; skipped"},
        {LogType::Warning, "test.json at /objects/0/components/0/fields/Wings: Mover has no field named \"Wings\"; skipped"}}},
  };
  for (const DamageCase& test : cases) {
    SCOPED_TRACE(test.name);
    log.Clear();
    std::shared_ptr<ObjectFile> file = Parse(test.text);
    EXPECT_EQ(bool(file), test.loaded);
    // The whole list is compared, so an extra or repeated line fails as well; that is why the log
    // is cleared for each case.
    EXPECT_EQ(testing::LogLines(log), test.lines);
    if (file) {
      // What was skipped keeps its default; the rest is set.
      SceneObject made = Instantiate(*file);
      EXPECT_EQ(made.layer(), 0);
      EXPECT_FALSE(made.FindComponent<Mover>()->target);
      EXPECT_FALSE(made.FindComponent<Mover>()->partner);
      EXPECT_FLOAT_EQ(made.FindComponent<Mover>()->speed, 3);
    }
  }
}

TEST_F(ObjectFileTest, AReferenceThatNamesNothingOrTheWrongThingIsAnError) {
  // A: a Mover and an Anchor; A/B: two Movers (one with an id); A/Twin twice; C: nothing. The
  // reference is the field of a Mover on a third root.
  const std::string objects = R"([
      {"name": "A", "id": "a", "components": [{"type": "Mover"}, {"type": "Anchor"}], "children": [
        {"name": "B", "components": [{"type": "Mover", "id": "first"}, {"type": "Mover"}]},
        {"name": "Twin"}, {"name": "Twin"}]},
      {"name": "C"}])";
  struct Case {
    const char* field;
    const char* reference;
    const char* problem;  // empty: it resolves
  };
  // A path starts at a root's name and steps down by "/", "#" starts an id instead, and ":" adds a
  // component type. Without a type, a component field looks for its own type: "A" finds the one
  // Mover there, while "A/B" finds two and is refused rather than taking the first.
  const std::vector<Case> cases = {
      {"Target", "A/B", ""},
      {"Target", "#a", ""},
      {"Partner", "A", ""},
      {"Partner", "#first", ""},
      {"Partner", "A:Mover", ""},
      {"Partner", "#a:Mover", ""},
      {"Target", "A/Nobody", "\"A/Nobody\": \"A\" has no child named \"Nobody\""},
      {"Target", "Nobody/B", "\"Nobody/B\": the file has no root named \"Nobody\""},
      {"Target", "A//B", "\"A//B\": \"A\" has no child named \"\""},
      {"Target", "", "\"\": an empty path names no object (null is none)"},
      {"Target", "A/Twin", "\"A/Twin\": \"A\" has 2 children named \"Twin\"; give the one meant an id"},
      {"Target", "#ghost", "\"#ghost\": the file has no id \"ghost\""},
      {"Target", "#first", "\"#first\": \"#first\" names a component, not an object"},
      {"Target", "A:Mover", "\"A:Mover\": a reference to an object names no component type"},
      {"Partner", "C", "\"C\": \"C\" has no Mover"},
      {"Partner", "A:Anchor", "\"A:Anchor\": Anchor is not a Mover"},
      {"Partner", "A:Jetpack", "\"A:Jetpack\": \"A\" has no Jetpack"},
      {"Partner", "A/B", "\"A/B\": \"B\" has 2 of Mover; give the one meant an id"},
      {"Partner", "#first:Mover", "\"#first:Mover\": \"#first\" names a component, not an object"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.field) + " " + test.reference);
    log.Clear();
    Json document = Json::parse(R"({"objects": )" + objects + "}");
    // The probe is appended as the third root, which is why problems are placed at /objects/2, and
    // why the document is parsed anew for each case. In the nested braces, pairs become an object,
    // and the extra level around the component makes a list of one.
    document["objects"].push_back({{"name", "Probe"}, {"components", {{{"type", "Mover"}, {"fields", {{test.field, test.reference}}}}}}});
    std::shared_ptr<ObjectFile> file = ObjectFile::Read(document, "test.json");
    if (*test.problem) {
      EXPECT_FALSE(file);
      EXPECT_EQ(testing::LogLines(log), (std::vector<std::pair<LogType, std::string>>{
                                            {LogType::Error, std::string("test.json at /objects/2/components/0/fields/") +
                                                                 test.field + ": " + test.problem + "; not loaded"}}));
    } else {
      EXPECT_TRUE(file);
      EXPECT_TRUE(log.entries().empty()) << log.messages().front();
    }
  }
}

TEST_F(ObjectFileTest, InstancesCopyTheirFileWithOverridesAndAddedChildren) {
  // Override keys and override values start from different points. ":Mover" and "#caption" are
  // looked up inside Prefabs/Button, with nothing before the colon meaning its root, while the
  // value "Screen/Quit" is a path from a root of the outer file. The dialog is given no name here
  // and is found below under "Dialog".
  std::shared_ptr<ObjectFile> file = Parse(R"({"objects": [
      {"name": "Screen", "components": [{"type": "Mover", "fields": {"Target": "Screen/Play/Label", "Partner": "Screen/Quit"}}],
       "children": [
         {"instance": "Prefabs/Button", "name": "Play", "transform": {"position": [0, 5, 0]},
          "overrides": {":Mover": {"Speed": 9, "Waypoints": ["Screen/Quit"]}, "#caption": {"Speed": 3}},
          "children": [{"name": "Badge"}]},
         {"instance": "Prefabs/Button", "name": "Quit", "active": false},
         {"instance": "Prefabs/Dialog", "overrides": {"Cancel/Label:Mover": {"Speed": 8}}}]}]})");
  ASSERT_TRUE(file);
  EXPECT_TRUE(log.entries().empty()) << log.messages().front();
  SceneObject screen = Instantiate(*file);
  ASSERT_TRUE(screen);
  auto moverAt = [&](const char* path) {
    Transform found = screen.transform().Find(path);
    return found ? found.sceneObject().FindComponent<Mover>() : nullptr;
  };
  Mover* play = moverAt("Play");
  Mover* quit = moverAt("Quit");
  ASSERT_TRUE(play && quit && moverAt("Play/Label") && moverAt("Quit/Label"));

  // The override and the file: what is overridden changes, the rest is the file's.
  EXPECT_FLOAT_EQ(play->speed, 9);
  EXPECT_FLOAT_EQ(moverAt("Play/Label")->speed, 3);
  // Quit has no overrides and shows the file's own 2 and 5. It also shows that Play's 9 and 3 were
  // set on its copy and not on the shared file.
  EXPECT_FLOAT_EQ(quit->speed, 2);
  EXPECT_FLOAT_EQ(moverAt("Quit/Label")->speed, 5);
  EXPECT_EQ(play->sceneObject().transform().localPosition(), (Vector3{0, 5, 0}));
  EXPECT_EQ(quit->sceneObject().transform().localPosition(), (Vector3{1, 2, 3}));
  EXPECT_FALSE(quit->sceneObject().activeSelf());
  EXPECT_TRUE(screen.transform().Find("Play/Badge"));

  // References of the instanced file stay inside each copy; the outer file's reach into them.
  EXPECT_EQ(play->target, moverAt("Play/Label")->sceneObject());
  EXPECT_EQ(play->partner.get(), moverAt("Play/Label"));
  EXPECT_EQ(quit->partner.get(), moverAt("Quit/Label"));
  EXPECT_EQ(play->waypoints, (std::vector<Transform>{quit->transform()}));
  EXPECT_EQ(screen.FindComponent<Mover>()->target, moverAt("Play/Label")->sceneObject());
  EXPECT_EQ(screen.FindComponent<Mover>()->partner.get(), quit);

  // Nested: the dialog's own override, and the outer one reaching through it.
  EXPECT_FLOAT_EQ(moverAt("Dialog/Ok/Label")->speed, 7);
  EXPECT_FLOAT_EQ(moverAt("Dialog/Cancel/Label")->speed, 8);
  EXPECT_EQ(moverAt("Dialog/Ok")->partner.get(), moverAt("Dialog/Ok/Label"));
  EXPECT_TRUE(log.entries().empty()) << log.messages().front();
}

TEST_F(ObjectFileTest, AnInstanceThatCantBeMadeIsAnError) {
  struct Case {
    const char* name;
    const char* object;
    std::vector<std::pair<LogType, std::string>> lines;
  };
  // A cycle is reported where it closes, then by each file further out. CycleA asks for CycleB,
  // which asks for CycleA again: CycleB logs the chain, CycleA logs that CycleB does not load, and
  // test.json logs the same of CycleA.
  const std::vector<Case> cases = {
      {"missing file", R"({"instance": "Prefabs/Nothing"})",
       {{LogType::Error, "test.json at /objects/0/instance: \"Prefabs/Nothing\" names no resource; not loaded"}}},
      {"not a resource path", R"({"instance": "../Prefabs/Button"})",
       {{LogType::Error, "test.json at /objects/0/instance: expected the resource path of an object file, got \"../Prefabs/Button\"; not loaded"}}},
      {"several roots", R"({"instance": "Prefabs/TwoRoots"})",
       {{LogType::Error, "test.json at /objects/0/instance: \"Prefabs/TwoRoots\" holds 2 roots; an instance is of one; not loaded"}}},
      {"itself", R"({"instance": "Prefabs/Self"})",
       {{LogType::Error, "Resources/Prefabs/Self.json at /objects/0/instance: an instance cycle: Resources/Prefabs/Self.json -> Resources/Prefabs/Self.json; not loaded"},
        {LogType::Error, "test.json at /objects/0/instance: \"Prefabs/Self\" is not an object file that loads; not loaded"}}},
      {"cycle", R"({"instance": "Prefabs/CycleA"})",
       {{LogType::Error, "Resources/Prefabs/CycleB.json at /objects/0/children/0/instance: an instance cycle: Resources/Prefabs/CycleA.json -> Resources/Prefabs/CycleB.json -> Resources/Prefabs/CycleA.json; not loaded"},
        {LogType::Error, "Resources/Prefabs/CycleA.json at /objects/0/children/0/instance: \"Prefabs/CycleB\" is not an object file that loads; not loaded"},
        {LogType::Error, "test.json at /objects/0/instance: \"Prefabs/CycleA\" is not an object file that loads; not loaded"}}},
      {"override of an object", R"({"instance": "Prefabs/Button", "overrides": {"Label": {"Speed": 1}}})",
       {{LogType::Error, "test.json at /objects/0/overrides/Label: \"Label\": names an object; a component is named \"path:Type\" or by its id; not loaded"}}},
      {"override of nothing", R"({"instance": "Prefabs/Button", "overrides": {"Icon:Mover": {"Speed": 1}}})",
       {{LogType::Error, "test.json at /objects/0/overrides/Icon:Mover: \"Icon:Mover\": \"Button\" has no child named \"Icon\"; not loaded"}}},
      {"override of the wrong type", R"({"instance": "Prefabs/Button", "overrides": {"#caption": {"Speed": "fast"}}})",
       {{LogType::Error, "test.json at /objects/0/overrides/#caption/Speed: expected a number, got a string; not loaded"}}},
      {"an instance's members out of place", R"({"instance": "Prefabs/Button", "components": [], "overrides": {":Mover": {"Wings": 1}}})",
       {{LogType::Warning, "test.json at /objects/0/components: an instance has no member \"components\"; skipped"},
        {LogType::Warning, "test.json at /objects/0/overrides/:Mover/Wings: Mover has no field named \"Wings\"; skipped"}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    log.Clear();
    std::shared_ptr<ObjectFile> file = Parse(std::string(R"({"objects": [)") + test.object + "]}");
    // Derives the outcome from the first expected line: a warning means the file loads, an error
    // that it does not. Each case therefore needs at least one line, since front() needs a list
    // that is not empty.
    EXPECT_EQ(bool(file), test.lines.front().first == LogType::Warning);
    EXPECT_EQ(testing::LogLines(log), test.lines);
  }
}

TEST_F(ObjectFileTest, AllRootsGoIntoTheSceneAsked) {
  std::shared_ptr<ObjectFile> file = Parse(R"({"objects": [{"name": "Camera"}, {"name": "Light", "active": false}]})");
  ASSERT_TRUE(file);
  Scene scene = engine.CreateScene("Other");
  std::vector<SceneObject> made = InstantiateAll(*file, scene);
  ASSERT_EQ(made.size(), 2u);
  // The result follows the file's order and includes the inactive Light, matching the roots of the
  // scene one by one.
  EXPECT_EQ(scene.GetRootObjects(), made);
  EXPECT_FALSE(made[1].activeSelf());
  // An empty list is a valid file: it parses, and only making something from it gives an empty
  // object and a warning.
  EXPECT_EQ(Instantiate(*Parse(R"({"objects": []})")), SceneObject());
  EXPECT_TRUE(log.Contains(LogType::Warning, "test.json holds no object; nothing made"));
}

}  // namespace
}  // namespace engine
