/*
 * Puts materials, meshes, renderers, lights, cameras and sprites through their public calls and
 * checks the state that comes back. The central subject is sharing: several renderers point at one
 * material until one of them asks for its own copy, which then takes the shared material's place
 * in that renderer's slot alone. Other tests read a JSON document into live objects, copy them,
 * and check the values used when nothing was set. The tests run on the RenderTest fixture, whose
 * engine and cube helpers they use, and those that expect a message create a LogCapture before the
 * calls that log it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/BuiltinResources.h"
#include "platform/base/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/tests/RenderFixture.h"

namespace engine::render::testing {
namespace {

using MaterialTest = RenderTest;

TEST_F(MaterialTest, ChangingOneRenderersCopyLeavesTheSharedMaterialAndTheOtherRenderersAlone) {
  auto shared = BuiltinResources::Load<Material>("Materials/OutlineFill");
  ASSERT_TRUE(shared);
  PlainRenderer* first = MakeCube({});
  PlainRenderer* second = MakeCube({});
  first->setSharedMaterials({shared});
  second->setSharedMaterials({shared});

  // Asking for the own material is what makes the copy. It goes into slot 0 in place of the shared
  // one, and later calls return the same pointer.
  Material* own = first->OwnMaterial();
  ASSERT_NE(own, nullptr);
  own->SetFloat("_OutlineWidth", 5);
  own->SetColor("_OutlineColor", {1, 0, 0, 1});

  EXPECT_EQ(own->name(), "OutlineFill (Instance)");
  EXPECT_EQ(first->OwnMaterial(), own);  // made once
  EXPECT_TRUE(first->ownsMaterial(0));
  // The shared material still reads 2 and white, so the 5 and the red written above went to the
  // copy alone.
  EXPECT_EQ(shared->GetFloat("_OutlineWidth"), 2);
  EXPECT_EQ(shared->GetColor("_OutlineColor"), Color::white());
  EXPECT_EQ(second->sharedMaterial(), shared);
  EXPECT_FALSE(second->ownsMaterial(0));

  // A write to the shared material reaches every renderer still using it, not the copy.
  shared->SetFloat("_ZTest", 4);
  EXPECT_EQ(second->sharedMaterial()->GetFloat("_ZTest"), 4);
  // The copy took over 8 when it was made and no longer follows the shared material, which has
  // since moved to 4.
  EXPECT_EQ(own->GetFloat("_ZTest"), 8);

  // Putting a material in the slot makes it shared again: the next write copies anew.
  first->setSharedMaterial(shared);
  EXPECT_FALSE(first->ownsMaterial(0));
  EXPECT_NE(first->OwnMaterial(), own);
  // The new copy starts from the shared material, so it reads 2 and not the 5 written to the
  // earlier copy.
  EXPECT_EQ(first->OwnMaterial()->GetFloat("_OutlineWidth"), 2);
}

TEST_F(MaterialTest, OwnCopiesCoverEverySlotAndAppendedSlotsStartShared) {
  auto mask = BuiltinResources::Load<Material>("Materials/OutlineMask");
  auto fill = BuiltinResources::Load<Material>("Materials/OutlineFill");
  PlainRenderer* renderer = MakeCube({});
  renderer->setSharedMaterials({mask});
  // This copies the slots that exist at the time of the call. The material added on the next line
  // therefore starts out shared, even though slot 0 already has its own copy.
  std::vector<Material*> own = renderer->OwnMaterials();
  renderer->AddSharedMaterial(fill);
  ASSERT_EQ(renderer->materialCount(), 2u);
  EXPECT_TRUE(renderer->ownsMaterial(0));
  EXPECT_FALSE(renderer->ownsMaterial(1));
  // The slot list hands out the copy itself, so reading the "shared" materials after a copy gives
  // the renderer's own one.
  EXPECT_EQ(renderer->sharedMaterials()[0].get(), own[0]);
  EXPECT_EQ(renderer->sharedMaterials()[1], fill);
  // An index past the last slot gives null and creates no slot.
  EXPECT_EQ(renderer->OwnMaterial(5), nullptr);
}

TEST_F(MaterialTest, TheOutlineMaterialsShipWithTheirShaders) {
  auto mask = BuiltinResources::Load<Material>("Materials/OutlineMask");
  auto fill = BuiltinResources::Load<Material>("Materials/OutlineFill");
  ASSERT_TRUE(mask && fill);
  EXPECT_EQ(mask->shaderName(), "Outline/Mask");
  EXPECT_EQ(fill->shaderName(), "Outline/Fill");
  ASSERT_TRUE(mask->shader() && fill->shader());
  EXPECT_EQ(mask->shader(), Shader::ByName("Outline/Mask"));  // one shader for every user
  EXPECT_TRUE(mask->HasProperty("_ZTest"));
  for (const char* property : {"_ZTest", "_OutlineWidth", "_OutlineColor"}) {
    SCOPED_TRACE(property);
    EXPECT_TRUE(fill->HasProperty(property));
  }
  // A property the shader lacks still reads as zero, so HasProperty is the way to tell a missing
  // property from one set to 0.
  EXPECT_FALSE(mask->HasProperty("_OutlineWidth"));
  EXPECT_LT(mask->renderQueue(), fill->renderQueue());  // the mask is drawn first
}

TEST_F(MaterialTest, UnsetPropertiesReadAsTheShadersDefaultsElseZero) {
  // Nothing is set on this material, so the reads below show the fallbacks: 1 for _opacity comes
  // from the shader, while a name nobody knows gives 0 or a zero vector.
  auto fade = std::make_shared<Material>(Shader::ByName("Hidden/FadeCameraShader"));
  EXPECT_EQ(fade->shaderName(), "Hidden/FadeCameraShader");
  EXPECT_EQ(fade->GetFloat("_opacity"), 1);
  EXPECT_EQ(fade->color(), Color::black());
  EXPECT_EQ(fade->GetFloat("_Unknown"), 0);
  EXPECT_EQ(fade->GetVector("_Unknown"), Vector4{});
  // Texture scale is the exception to the zero fallback: it starts at 1, as a scale of 0 would
  // squeeze the texture to a single point.
  EXPECT_EQ(fade->GetTextureScale("_MainTex"), (Vector2{1, 1}));
  EXPECT_EQ(fade->renderQueue(), Shader::kDefaultRenderQueue);

  fade->setRenderQueue(3000);
  EXPECT_EQ(fade->renderQueue(), 3000);
  // A queue of -1 takes the material's own value away, so the shader's default shows through again
  // instead of -1 being stored as a queue.
  fade->setRenderQueue(-1);
  EXPECT_EQ(fade->renderQueue(), Shader::kDefaultRenderQueue);

  // The version is taken before the writes, and the test asks only that it has grown, not by how
  // much, so a setter may raise it by more than one.
  const auto before = fade->version();
  fade->SetInt("_ZTest", 5);
  fade->SetVector("_Wind", {1, 2, 3, 4});
  fade->SetTextureOffset("_MainTex", {0.5f, 0});
  fade->SetTextureScale("_MainTex", {2, 2});
  auto scope = std::make_shared<Texture>(1024, 512);
  fade->SetTexture("_MainTex", scope);
  EXPECT_EQ(fade->GetInt("_ZTest"), 5);
  EXPECT_EQ(fade->GetVector("_Wind"), (Vector4{1, 2, 3, 4}));
  EXPECT_EQ(fade->GetTextureOffset("_MainTex"), (Vector2{0.5f, 0}));
  EXPECT_EQ(fade->GetTextureScale("_MainTex"), (Vector2{2, 2}));
  EXPECT_EQ(fade->GetTexture("_MainTex"), scope);
  EXPECT_GT(fade->version(), before);
}

TEST_F(MaterialTest, AnUnknownShaderKeepsItsNameAndSaysSo) {
  // The capture must exist before the name is set, or the warning could be logged with nobody
  // listening.
  LogCapture log;
  Material material;
  material.setShaderName("Legacy/Missing");
  // The name survives although no shader was found, so the material can still report what it was
  // meant to use.
  EXPECT_EQ(material.shaderName(), "Legacy/Missing");
  EXPECT_EQ(material.shader(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Warning, "No shader is named \"Legacy/Missing\""));
  EXPECT_EQ(Shader::ByName(""), nullptr);
}

TEST_F(MaterialTest, ContentDescribesRenderersMeshesLightsAndCameras) {
  // The numbers here are tied together. The culling mask 1024 is 1 << 10, the bit of layer 10,
  // which is the barrel's layer. The list of cull distances has eleven entries, so the 15 belongs
  // to index 10 and index 11 is left unnamed.
  const Json document = Json::parse(R"({ "objects": [
    { "name": "Barrel", "layer": 10, "components": [
        { "type": "MeshHolder", "fields": { "mesh": { "type": "Mesh",
            "vertices": [[0,0,0], [2,0,0], [0,4,0]], "uv0": [[0,0], [1,0], [0,1]], "triangles": [0, 1, 2] } } },
        { "type": "PlainRenderer", "fields": { "materials": ["Materials/OutlineMask", "Materials/OutlineFill"] } },
        { "type": "Light", "fields": { "kind": "Spot", "intensity": 2.5, "color": [1, 0.5, 0] } } ] },
    { "name": "Scope", "components": [
        { "type": "Camera", "fields": { "fieldOfView": 27, "cullDistances": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15],
                                        "main": true, "cullingMask": 1024 } } ] } ] })");
  LogCapture log;
  auto file = ObjectFile::Read(document, "test");
  ASSERT_TRUE(file) << (log.messages().empty() ? "" : log.messages().front());
  std::vector<SceneObject> roots = InstantiateAll(*file, engine.activeScene());
  ASSERT_EQ(roots.size(), 2u);
  SceneObject barrel = roots[0];
  SceneObject scope = roots[1];

  auto* renderer = barrel.FindComponent<PlainRenderer>();
  ASSERT_TRUE(renderer && renderer->drawnMesh());
  // Each uv0 entry has two numbers, which makes the channel two-dimensional.
  EXPECT_EQ(renderer->drawnMesh()->uvDimension(0), 2);
  EXPECT_EQ(renderer->drawnMesh()->triangles().size(), 3u);
  ASSERT_EQ(renderer->materialCount(), 2u);
  // A material named in content resolves to the same shared asset that a direct load returns, not
  // to a private copy.
  EXPECT_EQ(renderer->sharedMaterials()[1], BuiltinResources::Load<Material>("Materials/OutlineFill"));
  auto* light = barrel.FindComponent<Light>();
  ASSERT_TRUE(light);
  EXPECT_EQ(light->kind(), LightKind::Spot);
  EXPECT_EQ(light->intensity(), 2.5f);

  auto* camera = scope.FindComponent<Camera>();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->fieldOfView(), 27);
  EXPECT_EQ(camera->cullDistances()[10], 15);
  // Layers beyond the end of the list read as 0.
  EXPECT_EQ(camera->cullDistances()[11], 0);
  EXPECT_EQ(Camera::FindMain(), camera);
  // The camera sees the renderer because bit 10 of its mask matches the barrel's layer.
  EXPECT_TRUE(camera->Sees(*renderer));

  // A copy of the live object carries the same shared materials and mesh.
  SceneObject twin = Instantiate(barrel);
  auto* copied = twin.FindComponent<PlainRenderer>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->sharedMaterials(), renderer->sharedMaterials());
  EXPECT_EQ(copied->drawnMesh()->vertices(), renderer->drawnMesh()->vertices());
}

TEST_F(MaterialTest, MeshesCheckTheirTrianglesAndRenderersBoundTheirMeshInTheWorld) {
  LogCapture log;
  auto mesh = Cube();
  mesh->setTriangles({0, 1, 2});
  // The index 8 lies past the cube's last vertex, and the next call gives two indices, which is no
  // whole triangle. Each call logs one error and leaves the earlier list in place.
  mesh->setTriangles({0, 1, 8});
  mesh->setTriangles({0, 1});
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(log.Count(LogType::Error), 2u);

  PlainRenderer* renderer = MakeCube({10, 0, 0});
  // The cube reaches 0.5 each way from its centre. Doubling x makes that 1, and the quarter turn
  // about y swaps x and z, giving extents of 0.5, 0.5 and 1.
  renderer->transform().setLocalScale({2, 1, 1});
  renderer->transform().setRotation(Quaternion::Euler(0, 90, 0));
  const Bounds bounds = renderer->bounds();
  ExpectNear(bounds.center, {10, 0, 0}, 1e-5f);
  ExpectNear(bounds.extents, {0.5f, 0.5f, 1}, 1e-5f);  // the doubled x now runs along z

  SceneObject bare = SceneObject::Create("Bare");
  bare.transform().setPosition({1, 2, 3});
  auto* empty = bare.AddComponent<SkinnedRenderer>();
  // Without a mesh the bounds shrink to a point at the object's position, so the caller gets a
  // usable place instead of the origin.
  EXPECT_EQ(empty->bounds(), (Bounds{{1, 2, 3}, {}}));
}

TEST_F(MaterialTest, SpritesTakeTheirTexturesSizeUnlessGivenOne) {
  Sprite sprite;
  EXPECT_EQ(sprite.size(), (Vector2{}));
  sprite.setTexture(AssetRef<Texture>(std::make_shared<Texture>(256, 128)));
  EXPECT_EQ(sprite.size(), (Vector2{256, 128}));
  // A size set by hand wins over the texture's 256 by 128.
  sprite.setSize({64, 64});
  EXPECT_EQ(sprite.size(), (Vector2{64, 64}));

  // A negative intensity is held at 0.
  SceneLighting::setAmbientIntensity(-1);
  EXPECT_EQ(SceneLighting::ambientIntensity(), 0);
}

}  // namespace
}  // namespace engine::render::testing
