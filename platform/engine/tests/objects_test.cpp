#include "platform/engine/ObjectFile.h"

#include <gtest/gtest.h>

#include "platform/engine/LibraryTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/tests/TestAssets.h"

namespace engine {
namespace {

using testing::TestConfig;

// Records who woke up and what its fields held by then.
std::vector<std::string>* wakeLog = nullptr;

class Mover : public Component {
 public:
  float speed = 1;
  SceneObject target;
  Ref<Mover> partner;
  std::vector<Transform> waypoints;
  AssetRef<TestConfig> config;

  static void DeclareFields(FieldList<Mover>& fields) {
    fields.Add("Speed", &Mover::speed)
        .Add("Target", &Mover::target)
        .Add("Partner", &Mover::partner)
        .Add("Waypoints", &Mover::waypoints)
        .Add("Config", &Mover::config);
  }

 protected:
  void OnCreate() override {
    if (wakeLog) wakeLog->push_back(sceneObject().name() + " speed " + std::to_string(int(speed)) + " partner " +
                                    (partner ? partner->sceneObject().name() : "none"));
  }
};

// Not registered: a copy leaves it out.
class Marker : public Component {};

class ObjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLibrary("objects_test", [](LibraryTypes& types) { types.Component<Mover>(); });
    wakeLog = &woken;
  }
  void TearDown() override { wakeLog = nullptr; }

  std::shared_ptr<ObjectFile> Parse(const std::string& text) { return ObjectFile::Read(Json::parse(text), "test.json"); }

  LogCapture log;
  Engine engine{testing::TestSettings()};
  std::vector<std::string> woken;
};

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
    EXPECT_FALSE(cover.FindComponent<Mover>()->enabled());
  }
  EXPECT_EQ(first.transform().parent(), parent.transform());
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
  EXPECT_EQ(cloneBrain->waypoints, (std::vector<Transform>{cloneGun.transform(), outside.transform()}));
  EXPECT_EQ(cloneGun.FindComponent<Mover>()->partner.get(), cloneBrain);  // inside: the copy's
  EXPECT_EQ(clone.FindComponent<Marker>(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Warning, "The copy of Enemy has no engine::(anonymous namespace)::Marker: it is not a registered component type"));
  EXPECT_EQ(woken, (std::vector<std::string>{"Enemy speed 7 partner none", "Gun speed 1 partner Enemy"}));

  // The copy is independent of its original.
  cloneBrain->speed = 1;
  EXPECT_FLOAT_EQ(brain->speed, 7);
  SceneObject::DestroyNow(original);
  EXPECT_EQ(cloneGun.FindComponent<Mover>()->partner.get(), cloneBrain);
}

struct DamageCase {
  const char* name;
  const char* text;
  bool loaded;
  std::vector<std::pair<LogType, std::string>> lines;
};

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
       R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})",
       false,
       {{LogType::Error, "test.json at /objects/1/id: id 1 is used twice; not loaded"}}},
      {"reference that is not an id",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "fields": {"Target": "B"}}]}]})",
       false,
       {{LogType::Error, "test.json at /objects/0/components/0/fields/Target: expected the id of an object, got a string; not loaded"}}},
      {"no objects", R"({"things": []})", false, {{LogType::Error, "test.json at /: expected an object with a list of \"objects\"; not loaded"}}},
      {"values out of place",
       R"({"objects": [{"id": 1, "name": "A", "layer": 40, "colour": "red", "components": [
            {"type": "Mover", "id": 2, "fields": {"Target": 9, "Partner": 1, "Wings": 2, "Speed": 3}}]}]})",
       true,
       {{LogType::Warning, "test.json at /objects/0/colour: an object has no member \"colour\"; skipped"},
        {LogType::Warning, "test.json at /objects/0/components/0/fields/Partner: id 1 names an object, not a component; skipped"},
        {LogType::Warning, "test.json at /objects/0/components/0/fields/Target: the file has no object with id 9; skipped"},
        {LogType::Warning, "test.json at /objects/0/components/0/fields/Wings: Mover has no field named \"Wings\"; skipped"},
        {LogType::Warning, "test.json at /objects/0/layer: layer 40 is not between 0 and 31; skipped"}}},
  };
  for (const DamageCase& test : cases) {
    SCOPED_TRACE(test.name);
    log.Clear();
    std::shared_ptr<ObjectFile> file = Parse(test.text);
    EXPECT_EQ(bool(file), test.loaded);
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

TEST_F(ObjectFileTest, AllRootsGoIntoTheSceneAsked) {
  std::shared_ptr<ObjectFile> file = Parse(R"({"objects": [{"name": "Camera"}, {"name": "Light", "active": false}]})");
  ASSERT_TRUE(file);
  Scene scene = engine.CreateScene("Other");
  std::vector<SceneObject> made = InstantiateAll(*file, scene);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(scene.GetRootObjects(), made);
  EXPECT_FALSE(made[1].activeSelf());
  EXPECT_EQ(Instantiate(*Parse(R"({"objects": []})")), SceneObject());
  EXPECT_TRUE(log.Contains(LogType::Warning, "test.json holds no object; nothing made"));
}

}  // namespace
}  // namespace engine
