/*
 * Runs the small scene components of the kit (sounds, lights, smoke, paths, camera fades, render
 * queues, ragdoll pushes) in a real engine and checks what they leave on the objects around them.
 * A test makes its engine first, then scene objects with their components and settings, and only
 * then runs frames, because the components do their start-up and per-frame work inside those
 * frames. Time comes from the frame lengths passed in, so lengths and speeds can be checked
 * against exact numbers. The last test loads a whole level from a data file and looks for logged
 * errors instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/kit/AnimationClone.h"
#include "game/gameplay/kit/AsRotation.h"
#include "game/gameplay/kit/AsSoundOnHit.h"
#include "game/gameplay/kit/CameraClone.h"
#include "game/gameplay/kit/FadeCamera.h"
#include "game/gameplay/kit/FollowThePath.h"
#include "game/gameplay/kit/MuzzleFlash.h"
#include "game/gameplay/kit/REmitter.h"
#include "game/gameplay/kit/RagdollForce.h"
#include "game/gameplay/kit/SetRenderQueue.h"
#include "game/gameplay/kit/ShellDrop.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/tests/RenderFixture.h"

namespace {

using engine::render::testing::ShippedContent;
using engine::SceneObject;
using engine::Vector3;
using engine::audio::SoundClip;
using engine::audio::SoundSource;

// Splices the name into the JSON text as it stands, so it must hold no quotes or backslashes. The
// object gets no components, which lets a test count the ones a spawner adds to its copies.
std::shared_ptr<engine::ObjectFile> OneObject(const std::string& name) {
  return engine::ObjectFile::Read(engine::Json::parse(R"({"objects": [{"name": ")" + name + R"("}]})"), name);
}

// The pitch is the time scale with a floor of 0.5: a scale of 0.2 gives 0.5, while 0.8 passes
// through as 0.8. The last block uses the scale 0.2 again but gives no clips, so a pitch still at
// 1 shows that the source was left alone.
TEST(KitSound, PitchFollowsTheTimeScaleButNotBelowHalfAndNoClipsTakeNoSource) {
  struct Case {
    double timeScale;
    float pitch;
  };
  for (Case test : {Case{0, 0.5f}, Case{0.2, 0.5f}, Case{0.8, 0.8f}, Case{1, 1}}) {
    SCOPED_TRACE(test.timeScale);
    engine::Engine engine;
    engine::Time::setTimeScale(test.timeScale);
    SceneObject ricochet = SceneObject::Create("Ricochet");
    auto* ricochetSource = ricochet.AddComponent<SoundSource>();
    auto* onHit = ricochet.AddComponent<AsSoundOnHit>();
    // Two clips make the pick open, so the check further down accepts either name.
    onHit->sounds = {std::make_shared<SoundClip>(0.3f, "a"), std::make_shared<SoundClip>(0.3f, "b")};
    SceneObject shell = SceneObject::Create("Shell");
    auto* shellSource = shell.AddComponent<SoundSource>();
    shell.AddComponent<ShellDrop>()->Sounds = {std::make_shared<SoundClip>(0.2f, "tink")};
    // Both pitches are set within the first frame, so the time scale and the clip lists have to be
    // in place before it.
    engine.RunFrame(0.02);
    EXPECT_FLOAT_EQ(ricochetSource->pitch(), test.pitch);
    EXPECT_FLOAT_EQ(shellSource->pitch(), test.pitch);
    EXPECT_EQ(onHit->audiosource.get(), ricochetSource);
    EXPECT_EQ(ricochetSource->spatialBlend(), 1);
    ASSERT_TRUE(ricochetSource->clip());
    EXPECT_TRUE(ricochetSource->clip()->name() == "a" || ricochetSource->clip()->name() == "b");
    EXPECT_FALSE(ricochetSource->isPlaying());  // the source's own settings start it
  }
  {
    SCOPED_TRACE("no clips");
    engine::Engine engine;
    engine::Time::setTimeScale(0.2);
    SceneObject ricochet = SceneObject::Create("Ricochet");
    auto* ricochetSource = ricochet.AddComponent<SoundSource>();
    auto* onHit = ricochet.AddComponent<AsSoundOnHit>();
    SceneObject shell = SceneObject::Create("Shell");
    auto* shellSource = shell.AddComponent<SoundSource>();
    auto* drop = shell.AddComponent<ShellDrop>();
    // Sparks without sounds: a collision must still make its particles when there is no clip to
    // play.
    drop->ParticleHit = engine::AssetRef<engine::ObjectFile>(OneObject("Sparks"));
    engine.RunFrame(0.02);
    EXPECT_FALSE(onHit->audiosource);
    EXPECT_FALSE(drop->audiosource);
    EXPECT_EQ(ricochetSource->pitch(), 1);
    EXPECT_EQ(shellSource->pitch(), 1);
    // Moved only after the first frame, so sparks at (1, 2, 3) prove that the position is read at
    // the collision and not at start-up.
    shell.transform().setPosition({1, 2, 3});
    drop->OnCollisionStarted({});
    EXPECT_EQ(shellSource->oneShotCount(), 0u);
    SceneObject sparks = SceneObject::Find("Sparks");
    ASSERT_TRUE(sparks);
    EXPECT_EQ(sparks.transform().position(), (Vector3{1, 2, 3}));
  }
}

TEST(KitSound, AShellSoundsAndSparksOnEveryCollisionAndTheSparksGoAfterThreeSeconds) {
  engine::Engine engine;
  SceneObject shell = SceneObject::Create("Shell");
  auto* source = shell.AddComponent<SoundSource>();
  auto* drop = shell.AddComponent<ShellDrop>();
  // The clip of 5 s is longer than the whole run of about 3.1 s, so the sparks cannot be going
  // away because the sound ended.
  drop->Sounds = {std::make_shared<SoundClip>(5.0f, "tink")};
  drop->ParticleHit = engine::AssetRef<engine::ObjectFile>(OneObject("Sparks"));
  engine.RunFrame(0.02);
  drop->OnCollisionStarted({});
  drop->OnCollisionStarted({});
  EXPECT_EQ(source->oneShotCount(), 2u);
  // The file behind the sparks has no components, so the one counted on each copy was added by the
  // collision.
  EXPECT_EQ(engine.FindAllOfType<engine::Component>().size(), 2u + 2u);  // shell's two, and one per copy
  // The two runs straddle the limit of 3 s: after 2.9 s a copy is still there, after 3.1 s Find
  // meets none, so both copies are gone.
  engine.RunFor(2.9, 0.02);
  EXPECT_TRUE(SceneObject::Find("Sparks"));
  engine.RunFor(0.2, 0.02);
  EXPECT_FALSE(SceneObject::Find("Sparks"));
}

TEST(KitLight, TheMuzzleLightFadesAndGoesOutBelowAFiftieth) {
  engine::Engine engine;
  SceneObject muzzle = SceneObject::Create("Muzzle");
  auto* light = muzzle.AddComponent<engine::render::Light>();
  muzzle.AddComponent<MuzzleFlash>();
  // A frame of 0.02 s takes 0.02 off the light, so 0.5 becomes 0.48. The second half starts at
  // 0.06 to land at 0.04, under the cut-off, where the intensity is set to exactly 0 instead of
  // fading on.
  light->setIntensity(0.5f);
  engine.RunFrame(0.02);
  EXPECT_NEAR(light->intensity(), 0.48f, 1e-5f);
  light->setIntensity(0.06f);
  engine.RunFrame(0.02);  // 0.04, then below 0.05: out in the same frame
  EXPECT_EQ(light->intensity(), 0);
}

// The effect's on and off spans, from frames of 0.1 s on the virtual clock.
struct Spans {
  // Lengths in seconds of game time. A span is stored when it ends, so the one still running when
  // the watch stops is not in either list.
  std::vector<double> on, off;
};
// Runs seconds * 10 frames in all, the first one before the loop: 30 s make 1 + 299 frames.
// mostRoutines is only ever raised here, so the caller has to start it at 0.
Spans Watch(engine::Engine& engine, engine::render::ParticleEffect& effect, double seconds, std::size_t& mostRoutines) {
  Spans spans;
  engine.RunFrame(0.1);  // the first frame starts the first cycle
  bool playing = effect.isPlaying();
  double since = engine::Time::time();
  for (int frame = 1; frame < int(seconds * 10 + 0.5); ++frame) {
    engine.RunFrame(0.1);
    mostRoutines = std::max(mostRoutines, engine.routineCount());
    // A change shows only at the end of a frame, so a measured span can be off by one frame of 0.1
    // s; the callers allow 0.11. Until it is updated below, playing holds the state that has just
    // ended, which picks the list the span belongs to.
    if (effect.isPlaying() != playing) {
      double now = engine::Time::time();
      (playing ? spans.on : spans.off).push_back(now - since);
      since = now;
      playing = effect.isPlaying();
    }
  }
  return spans;
}

TEST(KitEmitter, ComesAndGoesInWholeSecondsOneCycleAtATime) {
  {
    SCOPED_TRACE("3 and 3");
    engine::Engine engine;
    SceneObject smoke = SceneObject::Create("Smoke");
    auto* effect = smoke.AddComponent<engine::render::ParticleEffect>();
    // With the effect's own start switched off, whatever playing Watch sees was started by the
    // emitter.
    effect->setPlayWhenEnabled(false);
    auto* emitter = smoke.AddComponent<REmitter>();
    // Equal limits leave nothing to chance, so each span has a known length.
    emitter->minSec = emitter->maxSec = 3;
    std::size_t mostRoutines = 0;
    Spans spans = Watch(engine, *effect, 30, mostRoutines);
    // The longest cycle is 3 s on and 4.5 s off, 7.5 s together, so 30 s have room for at least
    // three finished spans.
    ASSERT_GE(spans.on.size(), 3u);
    for (double on : spans.on) EXPECT_NEAR(on, 3.0, 0.11);
    // Off: 3 s of rest, then up to 1.5 s until the next check starts the cycle.
    for (double off : spans.off) {
      EXPECT_GE(off, 3.0 - 0.11);
      EXPECT_LE(off, 4.5 + 0.11);
    }
    // The emitter checks again while a cycle runs; a second routine here would mean that a check
    // had started an overlapping cycle.
    EXPECT_EQ(mostRoutines, 1u);
  }
  {
    SCOPED_TRACE("the defaults");
    engine::Engine engine;
    // A fixed seed gives the same draws on every run, so the number of spans does not vary from
    // run to run.
    engine::RandomNumbers::Get().Seed(7);
    SceneObject smoke = SceneObject::Create("Smoke");
    auto* effect = smoke.AddComponent<engine::render::ParticleEffect>();
    effect->setPlayWhenEnabled(false);
    smoke.AddComponent<REmitter>();
    std::size_t mostRoutines = 0;
    Spans spans = Watch(engine, *effect, 200, mostRoutines);
    ASSERT_GE(spans.on.size(), 5u);
    for (double on : spans.on) {
      EXPECT_GE(on, 1.0 - 0.11);
      EXPECT_LE(on, 11.0 + 0.11);
      EXPECT_NEAR(on, std::round(on), 0.11);  // whole seconds
    }
    EXPECT_EQ(mostRoutines, 1u);
  }
}

TEST(KitPath, FollowsThePointsAcrossTheScreenAndStopsAtTheLast) {
  engine::Engine engine;
  // Creates its object in the running engine, so it may be called only while that engine lives.
  auto point = [](Vector3 at) {
    SceneObject object = SceneObject::Create("Point");
    object.transform().setPosition(at);
    return engine::Ref<engine::ui::RectTransform>(object.AddComponent<engine::ui::RectTransform>());
  };
  SceneObject hint = SceneObject::Create("Hint");
  hint.transform().setPosition({-5, -5, 9});
  auto* path = hint.AddComponent<Miscellaneous::FollowThePath>();
  // The way is 4 units along x and 3 along y. At 2 units a second, the first second covers 2 units
  // and two seconds at half the time scale cover 2 more, since RunFor counts unscaled time; the
  // last three seconds would cover 6, twice what is left, so the object must stop by itself.
  path->waypoints = {point({0, 0, 0}), point({4, 0, 0}), point({4, 3, 0})};
  engine.RunFrame(0.02);
  EXPECT_EQ(path->waypointIndex, 1);  // placed on the first point at start, which counts as reached
  engine.RunFor(1.0, 0.02);           // 2 units along x
  EXPECT_NEAR(hint.transform().position().x, 2.0f, 0.05f);
  engine::Time::setTimeScale(0.5);
  engine.RunFor(2.0, 0.02);  // 2 more at half speed: on the second point
  EXPECT_NEAR(hint.transform().position().x, 4.0f, 0.05f);
  engine::Time::setTimeScale(1);
  engine.RunFor(3.0, 0.02);
  EXPECT_LT((hint.transform().position() - Vector3{4, 3, 0}).sqrMagnitude(), 1e-10f);
  // An index equal to the number of points means the path is finished. It must not be used to read
  // the list.
  EXPECT_EQ(path->waypointIndex, 3);
  const Vector3 last = hint.transform().position();
  engine.RunFor(1.0, 0.02);
  EXPECT_EQ(hint.transform().position(), last);

  // No points, or an index past the end: nothing is placed, at start either.
  for (int index : {0, 5}) {
    SCOPED_TRACE(index);
    SceneObject still = SceneObject::Create("Still");
    still.transform().setPosition({1, 2, 3});
    auto* idle = still.AddComponent<Miscellaneous::FollowThePath>();
    idle->waypointIndex = index;
    // Index 0 meets an empty list and index 5 a list of one, so neither names an entry. The single
    // point is away from (1, 2, 3), so placing the object on it would show.
    if (index > 0) idle->waypoints = {point({0, 0, 0})};
    engine.RunFor(0.5, 0.02);
    EXPECT_EQ(still.transform().position(), (Vector3{1, 2, 3}));
  }
}

TEST(KitFade, FadesOverGameTimeAndPassesThePictureUnchangedAtFullOpacity) {
  // The shipped content is needed because the fade finds its shader there.
  engine::Engine engine(ShippedContent());
  SceneObject view = SceneObject::Create("View");
  auto* camera = view.AddComponent<engine::render::Camera>();
  auto* fade = view.AddComponent<Miscellaneous::Camera::FadeCamera>();
  // Checked before any frame has run: the material exists as soon as the component is added.
  ASSERT_TRUE(fade->material);
  EXPECT_EQ(fade->material->shaderName(), "Hidden/FadeCameraShader");
  engine.RunFrame(0.02);
  EXPECT_TRUE(camera->lastImage().materials().empty());

  fade->FadeOut(2);
  struct Case {
    double after;
    float opacity;
  };
  double elapsed = 0;
  for (Case test : {Case{0, 1}, Case{1, 0.5f}, Case{2, 0}, Case{3, 0}}) {
    SCOPED_TRACE(test.after);
    // The cases give times from the start of the fade, so each one runs only the difference.
    // Opacity falls by 0.02 / 2 = 0.01 a frame, and the tolerance of 0.011 allows one frame of
    // lag.
    engine.RunFor(test.after - elapsed, 0.02);
    elapsed = test.after;
    EXPECT_NEAR(fade->opacity, test.opacity, 0.011f);
  }
  EXPECT_FALSE(fade->isFading);
  // A finished fade-out still draws through the material, as that is what keeps the picture black.
  // At opacity 1 the material is left out altogether.
  ASSERT_EQ(camera->lastImage().materials().size(), 1u);
  EXPECT_EQ(fade->material->GetFloat("_opacity"), 0);
  EXPECT_EQ(fade->material->color(), engine::Color::black());

  fade->FadeIn(2);
  engine.RunFor(1, 0.02);
  EXPECT_NEAR(fade->opacity, 0.5f, 0.011f);
  // Running 2.1 s in total goes clearly past the end of the fade, so the opacity can be compared
  // with exactly 1.
  engine.RunFor(1.1, 0.02);
  EXPECT_EQ(fade->opacity, 1);
  EXPECT_TRUE(camera->lastImage().passed());
  EXPECT_TRUE(camera->lastImage().materials().empty());

  // A fade of no length never moves.
  fade->FadeOut(0);
  engine.RunFor(1, 0.02);
  EXPECT_EQ(fade->opacity, 1);
}

TEST(KitCamera, TheCloneTakesTheLocalPoseLastAndSetsItsCullTableWithoutASource) {
  engine::Engine engine;
  SceneObject sourceParent = SceneObject::Create("Rig");
  // Both parents are shifted so that local and world poses differ: the source stands at (11, 2, 3)
  // in the world, and a clone that copied this would not end up at (1, 102, 3).
  sourceParent.transform().setPosition({10, 0, 0});
  SceneObject sourceObject = SceneObject::Create("Main");
  sourceObject.transform().SetParent(sourceParent.transform());
  sourceObject.transform().setLocalPosition({1, 2, 3});
  auto* source = sourceObject.AddComponent<engine::render::Camera>();
  source->setFieldOfView(40);
  source->setCullingMask(0x5);

  SceneObject cloneParent = SceneObject::Create("Other");
  cloneParent.transform().setPosition({0, 100, 0});
  SceneObject cloneObject = SceneObject::Create("Clone");
  cloneObject.transform().SetParent(cloneParent.transform());
  auto* camera = cloneObject.AddComponent<engine::render::Camera>();
  auto* clone = cloneObject.AddComponent<CameraClone>();
  engine.RunFrame(0.02);
  // The braces set every entry to zero, so the comparison also proves that layer 10 is the only
  // one changed.
  engine::render::Camera::CullDistances expected{};
  expected[10] = 15;
  EXPECT_EQ(camera->cullDistances(), expected);  // with no source too
  EXPECT_EQ(camera->fieldOfView(), 60);

  clone->Source = source;
  engine.RunFrame(0.02);
  // The source has 40 by now, but the field of view follows only once CopyFOV is set. The culling
  // mask is copied without it.
  EXPECT_EQ(camera->fieldOfView(), 60);
  EXPECT_EQ(camera->cullingMask(), 0x5);
  EXPECT_EQ(cloneObject.transform().localPosition(), (Vector3{1, 2, 3}));  // local wins
  EXPECT_EQ(cloneObject.transform().position(), (Vector3{1, 102, 3}));
  clone->CopyFOV = true;
  engine.RunFrame(0.02);
  EXPECT_EQ(camera->fieldOfView(), 40);
}

TEST(KitMaterials, RenderQueuesGoToTheSharedMaterialsByIndex) {
  engine::Engine engine;
  struct Case {
    const char* name;
    // The optional keeps a missing list apart from an empty one: a missing list changes nothing,
    // an empty one sets the first material's queue to 1.
    std::optional<std::vector<int>> queues;
    // A -1 marks a material that must keep its queue. A short list reaches only the indices it
    // has, and entries beyond the third material are ignored.
    std::vector<int> expected;
  };
  for (const Case& test : {Case{"no list", std::nullopt, {-1, -1, -1}}, Case{"empty list", std::vector<int>{}, {1, -1, -1}},
                           Case{"short list", std::vector<int>{3100}, {3100, -1, -1}},
                           Case{"long list", std::vector<int>{3100, 3200, 3300, 3400, 3500}, {3100, 3200, 3300}}}) {
    SCOPED_TRACE(test.name);
    std::vector<std::shared_ptr<engine::render::Material>> materials;
    for (int i = 0; i < 3; ++i) materials.push_back(std::make_shared<engine::render::Material>());
    SceneObject glass = SceneObject::Create("Glass");
    glass.AddComponent<engine::render::PlainRenderer>()->setSharedMaterials(materials);
    SceneObject other = SceneObject::Create("OtherGlass");
    auto* sharing = other.AddComponent<engine::render::PlainRenderer>();
    // Both renderers hold the same three materials, and the results are read through this one,
    // which has no SetRenderQueue. Private copies made for the first renderer would leave these
    // unchanged.
    sharing->setSharedMaterials(materials);
    glass.AddComponent<SetRenderQueue>()->queues = test.queues;
    engine.RunFrame(0.02);
    for (std::size_t i = 0; i < 3; ++i) {
      int expected = test.expected[i] < 0 ? 2000 : test.expected[i];  // unset: the default queue
      EXPECT_EQ(sharing->sharedMaterials()[i]->renderQueue(), expected) << i;
    }
  }
}

TEST(KitBodies, RagdollForceMovesEveryActiveBodyAndSkipsInactiveOnes) {
  engine::Engine engine;
  // Without gravity, any velocity after the frame comes from the starting velocity alone.
  engine::physics::PhysicsWorld::Get().setGravity(Vector3::zero());
  SceneObject ragdoll = SceneObject::Create("Ragdoll");
  auto limb = [&](const char* name, bool active) {
    SceneObject part = SceneObject::Create(name);
    part.transform().SetParent(ragdoll.transform());
    auto* body = part.AddComponent<engine::physics::PhysicsBody>();
    // Switched off before the force component is added and the first frame runs, so the leg is
    // already inactive when the velocity is handed out.
    part.SetActive(active);
    return body;
  };
  auto* arm = limb("Arm", true);
  auto* leg = limb("Leg", false);
  ragdoll.AddComponent<RagdollForce>()->startingVelocity = {0, 3, 4};
  engine.RunFrame(0.02);
  EXPECT_NEAR(arm->velocity().z, 4, 1e-3f);
  EXPECT_EQ(leg->velocity(), Vector3::zero());
}

TEST(KitLevel, ALevelWithOneOfEachRunsTenSecondsWithoutAnError) {
  engine::Engine engine(ShippedContent());
  std::ifstream in(std::string(SNIPER_SOURCE_DIR) + "/game/gameplay/tests/data/kit_level.json");
  ASSERT_TRUE(in);
  // Opened before the level is read, so that a reading error can be printed by the assertion that
  // follows.
  engine::LogCapture log;
  auto level = engine::ObjectFile::Read(engine::Json::parse(in), "kit_level.json");
  ASSERT_TRUE(level) << ::testing::PrintToString(log.messages());
  SceneObject root = engine::Instantiate(*level);
  ASSERT_TRUE(root);
  // Ten seconds in steps of 0.02 s are 500 frames, the count that the angle check below relies on.
  // Its tolerance of 2.5 degrees is a little more than one frame's turn.
  engine.RunFor(10, 0.02);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << ::testing::PrintToString(log.messages(engine::LogType::Error));
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0u) << ::testing::PrintToString(log.messages(engine::LogType::Exception));
  // A few signs of life.
  EXPECT_EQ(root.transform().Find("Hint").position(), (Vector3{60, 10, 0}));
  // 2 degrees a frame for 500 frames: 1000 degrees, 80 short of three turns.
  EXPECT_NEAR(engine::Quaternion::Angle(engine::Quaternion::identity(), root.transform().Find("Spinner").rotation()), 80, 2.5f);
  EXPECT_EQ(root.transform().Find("MuzzleLight").sceneObject().FindComponent<engine::render::Light>()->intensity(), 0);
}

}  // namespace
