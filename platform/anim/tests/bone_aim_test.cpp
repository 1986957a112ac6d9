/*
 * Checks how a PoseRig gathers the BoneAim components below it, and that a BoneAim's sources load
 * from an object file. The rig works from a snapshot: adding it builds once, and later edits to an
 * aim reach it only through another Build. Both tests create their own Engine first, since the
 * scene objects need one.
 */
#include "platform/anim/BoneAim.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ObjectFile.h"

namespace engine::anim {
namespace {

TEST(PoseRig, WorksFromTheAimsAndSourcesOfItsLastBuild) {
  Engine engine;
  SceneObject character = SceneObject::Create("Character");
  SceneObject spine = SceneObject::Create("Spine");
  spine.transform().SetParent(character.transform());
  SceneObject head = SceneObject::Create("Head");
  head.transform().SetParent(spine.transform());
  head.SetActive(false);  // gathered all the same
  SceneObject elsewhere = SceneObject::Create("Elsewhere");
  SceneObject first = SceneObject::Create("First");
  SceneObject second = SceneObject::Create("Second");

  auto* spineAim = spine.AddComponent<BoneAim>();
  spineAim->sources = {{first.transform(), 0.5f}};
  auto* headAim = head.AddComponent<BoneAim>();
  elsewhere.AddComponent<BoneAim>();  // another character's
  auto* rig = character.AddComponent<PoseRig>();
  EXPECT_EQ(rig->buildCount(), 1);
  // The aims come parent before child, spine then head, and the one outside the character's
  // hierarchy is left out.
  ASSERT_EQ(rig->built().size(), 2u);
  EXPECT_EQ(rig->built()[0].aim.get(), spineAim);
  EXPECT_EQ(rig->built()[1].aim.get(), headAim);

  // A source changed afterwards is not the rig's until it is built again.
  spineAim->sources[0].transform = second.transform();
  // The built entry holds its own copy of the sources, so it still names the first transform.
  EXPECT_EQ(rig->built()[0].sources[0].transform, first.transform());
  rig->Build();
  EXPECT_EQ(rig->buildCount(), 2);
  EXPECT_EQ(rig->built()[0].sources[0].transform, second.transform());
  EXPECT_EQ(rig->built()[0].sources[0].weight, 0.5f);

  // An aim gone since is dropped at the next build.
  SceneObject::DestroyNow(head);
  // The entry stays in the list until the next build, but its reference to the destroyed aim tests
  // false, so check it before use.
  EXPECT_FALSE(rig->built()[1].aim);
  rig->Build();
  EXPECT_EQ(rig->built().size(), 1u);
}

TEST(BoneAim, ItsSourcesComeFromAnObjectFile) {
  Engine engine;
  auto file = ObjectFile::Read(Json::parse(R"({"objects": [{"name": "Rig", "children": [
      {"name": "Target"},
      {"name": "Neck", "components": [{"type": "BoneAim",
        "fields": {"sources": [{"transform": "Rig/Target", "weight": 0.25}], "weight": 0.5}}]}]}]})"),
                               "aim.json");
  ASSERT_TRUE(file);
  SceneObject rig = Instantiate(*file);
  auto* aim = rig.transform().Find("Neck").sceneObject().FindComponent<BoneAim>();
  ASSERT_NE(aim, nullptr);
  ASSERT_EQ(aim->sources.size(), 1u);
  // The path "Rig/Target" starts at the file's root object and resolves to the instance just
  // created. The source's weight of 0.25 and the aim's own 0.5 are separate values.
  EXPECT_EQ(aim->sources[0].transform, rig.transform().Find("Target"));
  EXPECT_EQ(aim->sources[0].weight, 0.25f);
  EXPECT_EQ(aim->weight, 0.5f);
}

}  // namespace
}  // namespace engine::anim
