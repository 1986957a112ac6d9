#pragma once
// Managers::LevelManager: loads and installs the level objects ("LevelPrefabs/<name>") and relays
// a level's end.
//
//   engine::ScopedConnection loaded = Managers::LevelManager::LevelLoaded().Connect([] { ... });
//   levels->LoadLevel(/*isRetry=*/false);   // installed at the start of the screen's fade back
//
// The name for level number n (M main names, L loop names): main[n] while n < M, then
// loop[(n - M) mod L]; with no loop names the main list cycles, main[(n - M) mod M]; no main names,
// no name. A name without a resource is skipped: the next numbers are tried, one pass over the
// rest of the main list and one cycle of the loop list, and the number found is stored as the
// player's level. When none of those has a resource, the first listed name that has one loads and
// the stored level stays; with no resource at all, an Error line and no level.
//
// Installing: CurrentLevel = the new level's LevelBehaviour (activated, initiated), the settings
// popup's restart button shown, its Completed relayed once as LevelCompleted, then LevelLoaded.
// It happens when the screen manager's fade back starts (at once when the screen is clear), so
// the level is not installed yet when LoadLevel returns. DisposeLevel destroys the current level at
// the end of the frame; CurrentLevel reads none from then on. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/SingletonBehaviour.h"
#include "game/gameplay/level/LevelBehaviour.h"
#include "game/gameplay/level/LevelLists.h"
#include "platform/engine/ObjectFile.h"
#include "platform/base/Signal.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace Managers {

class LevelManager : public Utilities::SingletonBehaviour<LevelManager> {
 public:
  using Callback = std::function<void()>;

  static constexpr std::string_view kLevelFolder = "LevelPrefabs/";
  static constexpr std::string_view kShootingRange = "LevelPrefabs/ShootingRange";
  static constexpr std::string_view kShowCommanderKey = "ShowCommander";
  static constexpr double kFadeSeconds = 0.5;
  static constexpr double kLevelFixedStep = 0.02;

  static void DeclareFields(engine::FieldList<LevelManager>& fields);

  // Raised once a level object is installed.
  static engine::Sink<void()> LevelLoaded();
  // Raised when the current level ends.
  static engine::Sink<void(LevelFinishedArgs)> LevelCompleted();

  // The level for the stored level number behind the first fade back (the screen is black).
  void LoadFirstInitLevel();
  // The next level, a skip or a retry: the same road with the daily-mission reset first.
  void LoadLevel(bool isRetry);
  // The shooting range; the stored level number stays.
  void LoadPolygonLevel();
  // Destroys the current level at the end of the frame.
  void DisposeLevel();
  // The current level's end, relayed once.
  void CurrentLevelOnCompleted(bool success);
  // Relays the current level's end again.
  void ResumeLevel();
  // Past the stored daily deadline (today 23:59:59 local at the first call), the four daily
  // mission counts and their claimed flags are reset and the deadline moves one day on.
  void MissionReset();
  // The commander's briefing after an ordinary load; `onClosed` runs when none shows.
  void OpenCommanderTextPopup(const std::string& levelName, Callback onClosed, bool IsretryGame);
  void InitCommanderText(const std::string& levelName, const std::string& localKey, Callback onClosed);

  // A level object that the asset loader delivered (first level, next level, shooting range):
  // installed at the start of a 0.5 s fade back, as a load from the resources installs it.
  // Nothing starts such a load yet.
  void FirstLevelDelivered(const std::shared_ptr<engine::ObjectFile>& level);
  void NextLevelDelivered(const std::shared_ptr<engine::ObjectFile>& level);
  void PolygonLevelDelivered(const std::shared_ptr<engine::ObjectFile>& level);

  // The name for level number `levelNumber`; empty when there is none.
  std::string LevelNameFor(int levelNumber) const;

  engine::Ref<engine::render::Light> environmentLight;
  engine::AssetRef<engine::render::Material> skyDome;
  std::vector<std::string> levelNameList;
  std::vector<std::string> loopedLevelNameList;
  // The resource of the last ordinary load.
  std::shared_ptr<engine::ObjectFile> firstLevel;
  engine::Ref<LevelBehaviour> CurrentLevel;

 protected:
  void OnCreate() override;

 private:
  // The resource for the stored level number, skipping numbers without one (see above).
  std::shared_ptr<engine::ObjectFile> FindLevelResource(std::string& name);
  // Instantiates `resource` and makes it the current level.
  void Install(const std::shared_ptr<engine::ObjectFile>& resource, bool nextLevelLoad, bool resetMissionsFirst);
  // Makes the instance under `root` the current level: activated, initiated, relayed, announced.
  void InstallInstance(engine::SceneObject root, const std::string& label);
  // The same for the shooting range.
  void InstallRange(engine::SceneObject root, const std::string& label);
  void Relay(LevelBehaviour& level);

  engine::ScopedConnection completed_;
};

}  // namespace Managers
