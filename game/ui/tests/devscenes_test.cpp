// The developers' test scenes as they ship in content/Scenes: the ads panel's buttons and which of
// them can be pressed, and the vibration panel on a phone without a vibrator.

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The ads fixture first (see AdsFixture.h).
#include "sdk/ads/tests/AdsFixture.h"
#include "game/ui/devscenes/TolvaneTest.h"
#include "game/ui/devscenes/VibratorTest.h"
#include "platform/os/Phone.h"
#include "sdk/vibration/Vibrator.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/detail/Content.h"

namespace {

using QuillmoorGames::TolvaneModule::testing::AdsFixture;
using QuillmoorGames::TolvaneModule::testing::FakeMediationService;

// The shipped test scene `name`, instantiated into the active scene.
void LoadTestScene(const std::string& name) {
  const std::string path = std::string(SNIPER_SOURCE_DIR) + "/content/Scenes/" + name + ".json";
  std::optional<std::string> text = engine::detail::ReadTextFile(path);
  // A failed ASSERT leaves just this helper, not the test that called it, so callers check for
  // themselves that their panel was found.
  ASSERT_TRUE(text) << path;
  std::shared_ptr<engine::ObjectFile> file = engine::ObjectFile::Read(engine::Json::parse(*text), name + ".json");
  ASSERT_TRUE(file);
  engine::InstantiateAll(*file, engine::Scenes::GetActiveScene());
}

// Puts the shipped ads panel on top of the ads fixture, whose fake service lets a test set each
// ad's state by hand and read back the calls made.
class TolvaneTestScene : public AdsFixture {
 protected:
  void Load() {
    LoadTestScene("TolvaneTest");
    panel_ = engine::FindFirstOfType<TolvaneTest>();
    ASSERT_NE(panel_, nullptr);
  }
  // The panel's buttons that can be pressed, by their object names.
  std::vector<std::string> Pressable() const {
    std::vector<std::string> names;
    // The order of this list is the order of the names returned, so the expected lists in the
    // tests must follow it.
    for (const engine::Ref<engine::ui::Button>* button :
         {&panel_->LoadBannerButton, &panel_->ShowBannerButton, &panel_->HideBannerButton, &panel_->DestroyBannerButton,
          &panel_->LoadInterstitialButton, &panel_->ShowInterstitialButton, &panel_->LoadRewardedButton,
          &panel_->ShowRewardedButton}) {
      if (button->get()->interactable()) names.push_back(button->get()->sceneObject().name());
    }
    return names;
  }

  TolvaneTest* panel_ = nullptr;
};

TEST_F(TolvaneTestScene, WithoutAMediationServiceOnlyTheLoadAndDestroyButtonsCanBePressed) {
  Load();
  // The panel sets its buttons after a frame's updates, so before this frame they still have the
  // state stored in the scene.
  RunFrame();
  // With nothing loading or loaded, the three load conditions hold and the show and hide ones
  // fail. Destroy is there because the panel never changes it.
  EXPECT_EQ(Pressable(), (std::vector<std::string>{"LoadBanner", "DestroyBanner", "LoadInterstitial", "LoadRewarded"}));
}

TEST_F(TolvaneTestScene, TheButtonsFollowTheAdsStatesAndCallTheControllers) {
  StartReady();
  Load();
  FakeMediationService& fake = Fake();
  // Loaded but not showing allows Show and rules out Load and Hide.
  fake.banner.isLoaded = true;
  // Loading without being loaded turns off both interstitial buttons, so neither appears in the
  // list below.
  fake.interstitial.isLoading = true;
  fake.rewardedVideo.isLoaded = true;
  RunFrame();
  EXPECT_EQ(Pressable(), (std::vector<std::string>{"ShowBanner", "DestroyBanner", "ShowRewarded"}));

  // Showing and loaded swaps the banner's Show for Hide. Load stays off, since the banner is still
  // loaded.
  fake.banner.isShowing = true;
  fake.interstitial.isLoading = false;
  fake.interstitial.isLoaded = true;
  RunFrame();
  EXPECT_EQ(Pressable(), (std::vector<std::string>{"HideBanner", "DestroyBanner", "ShowInterstitial", "ShowRewarded"}));

  // Drops the calls recorded so far, so the journal holds just those made by the clicks below.
  fake.journal.clear();
  panel_->ShowRewardedButton.get()->Click();
  panel_->HideBannerButton.get()->Click();
  panel_->LoadBannerButton.get()->Click();  // can't be pressed: nothing happens
  // Two entries for three clicks, in click order: the load click left no trace.
  EXPECT_EQ(fake.journal, (std::vector<std::string>{"rewardedVideo.Show(none)", "banner.Hide"}));
}

class VibratorTestScene : public QuillmoorGames::Toskel::testing::ShippedContentFixture {};

// The toggle shows whether the phone can vibrate; each button asks the module for its preset or
// type, and the module plays nothing while vibration is off.
TEST_F(VibratorTestScene, TheToggleShowsTheVibratorAndEachButtonAsksTheModule) {
  using QuillmoorGames::VibrationModule::Vibrator;
  // In the order the buttons are clicked below, because the played lines are compared as a
  // sequence.
  const std::vector<std::string> everyButton = {
      "Vibration preset: Success", "Vibration preset: Warning", "Vibration preset: Error",
      "Vibrated: Soft",            "Vibrated: Selection",       "Vibrated: Light",
      "Vibrated: Medium",          "Vibrated: Rigid",           "Vibrated: Heavy"};
  struct Case {
    const char* name;
    os::OperatingSystem system;
    bool hasVibrator;
    bool enabled;
    bool toggle;
    std::vector<std::string> played;  // the module's lines, off the phones (other platforms)
  };
  // The toggle follows the vibrator and the switch, but the log lines depend on the platform. A
  // phone with a vibrator logs none, while another platform logs all nine although its toggle is
  // off. The last case differs from the third just in the switch, which silences all nine.
  const std::vector<Case> cases = {
      {"a phone without a vibrator", os::OperatingSystem::Android, false, true, false, {}},
      {"a phone with a vibrator", os::OperatingSystem::Android, true, true, true, {}},
      {"another platform", os::OperatingSystem::Other, false, true, false, everyButton},
      {"vibration off", os::OperatingSystem::Other, false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets fresh state and an engine of its own, so settings and log lines from one case
    // can't leak into the next.
    QuillmoorGames::Toskel::testing::FreshState::Reset();
    engine::Engine engine(QuillmoorGames::Toskel::testing::ShippedApplication());
    engine::LogCapture log;
    // The phone and the switch are set before the scene loads, because the panel reads them once,
    // when it starts.
    os::Phone::Current().setOperatingSystem(c.system);
    os::Phone::Current().setHasVibrator(c.hasVibrator);
    Vibrator::SetEnabled(c.enabled);
    LoadTestScene("VibratorTest");
    auto* panel = engine::FindFirstOfType<VibratorTest>();
    ASSERT_NE(panel, nullptr);
    // One frame lets the panel start, which wires the clicks and fills in the toggle.
    engine.RunFrame(0.01);
    EXPECT_EQ(panel->CanVibrate.get()->isOn(), c.toggle);
    for (const engine::Ref<engine::ui::Button>* button :
         {&panel->SuccessPresetButton, &panel->WarningPresetButton, &panel->ErrorPresetButton, &panel->SoftButton,
          &panel->SelectionButton, &panel->LightButton, &panel->MediumButton, &panel->RigidButton,
          &panel->HeavyButton}) {
      // The click has to be accepted in each case, even where nothing plays: the panel never
      // disables its buttons, and the silence comes from the module.
      EXPECT_TRUE(button->get()->Click());
    }
    std::vector<std::string> played;
    for (const QuillmoorGames::Toskel::testing::Line& line : QuillmoorGames::Toskel::testing::LinesOf(log, "Vibrator")) {
      // This prefix fits both "Vibration preset: ..." and "Vibrated: ..." and leaves out the
      // module's lines that start otherwise.
      if (line.text.starts_with("Vibrat")) played.push_back(line.text);
    }
    EXPECT_EQ(played, c.played);
  }
}

}  // namespace
