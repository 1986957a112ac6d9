#include "game/gameplay/level/GameManager.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "game/foundation/PlayerData.h"
#include "game/foundation/Utilities.h"
#include "game/gameplay/level/LevelManager.h"
#include "game/gameplay/tutorial/TutorialManager.h"
#include "platform/base/Log.h"
#include "platform/engine/RecordText.h"
#include "platform/standins/admost/Admost.h"
#include "platform/standins/firebase/RemoteConfig.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/Tolvane.h"

namespace Managers {
namespace {

// The enabled entries' names, by Order; equal orders keep their places.
template <class Entry>
std::vector<std::string> EnabledNames(std::vector<Entry> entries) {
  std::erase_if(entries, [](const Entry& entry) { return !entry.Enabled; });
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Order < b.Order; });
  std::vector<std::string> names;
  for (const Entry& entry : entries) names.push_back(entry.Name);
  return names;
}

// The record of a remote list text; none for a missing text, and with an Error line for one that
// does not read.
template <class Record>
std::optional<Record> ReadList(const std::string& text, std::string_view key) {
  if (text.empty()) return std::nullopt;
  std::string problem;
  std::optional<Record> record = engine::RecordFromText<Record>(text, &problem);
  if (!record) {
    engine::Log::Error({}, "[GameManager] the remote level list \"" + std::string(key) + "\" does not read (" +
                               problem + "); the built-in list stays");
  }
  return record;
}

}  // namespace

void GameManager::LoadLevelsFromFireBase() {
  std::string mainKey(kLevelsKey);
  try {
    if (vendor::admost::AMRRemoteConfig::getString(std::string(kLevelOrderKey), "A") != "A") mainKey = kLevelsBKey;
  } catch (const std::exception&) {
    mainKey = kLevelsKey;
  }
  auto& config = vendor::firebase::FirebaseRemoteConfig::DefaultInstance();
  levelsjsonstring = config.GetValue(mainKey).StringValue();
  _LevelLists = ReadList<LevelLists>(levelsjsonstring, mainKey);
  looplevelsjsonstring = config.GetValue(std::string(kLoopLevelsKey)).StringValue();
  _LoopLevelLists = ReadList<LoopLevelLists>(looplevelsjsonstring, kLoopLevelsKey);
  LevelManager* levels = LevelManager::Instance();

  if (_LevelLists) {
    std::vector<std::string> names = EnabledNames(_LevelLists->LevelList);
    if (names.empty()) {
      // Played as it is, no level would ever load.
      engine::Log::Error({}, "[GameManager] the remote level list \"" + mainKey +
                                 "\" has no enabled level; the built-in list stays");
      _LevelLists.reset();
    } else {
      bool tutorial = true;
      try {
        tutorial = vendor::admost::AMRRemoteConfig::getBoolean(std::string(kTutorialLevelEnableKey), true);
      } catch (const std::exception& error) {
        tutorial = true;
        engine::Log::Info({}, std::string("<AMRRemoteConfig> <getBoolean> TutorialLevelEnable failed! : ") +
                                  error.what() + " ");
      }
      TutorialLevelEnabled = tutorial;
      if (tutorial) {
        if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->Initialize();
      } else if (auto first = std::find(names.begin(), names.end(), kTutorialLevelName); first != names.end()) {
        names.erase(first);
      }
      if (levels) levels->levelNameList = std::move(names);
    }
  }
  if (_LoopLevelLists && levels) levels->loopedLevelNameList = EnabledNames(_LoopLevelLists->LoopLevelList);
}

void GameManager::ShowInterstitial(const std::string& tag) {
  using QuillmoorGames::TolvaneModule::Tolvane;
  if (!Tolvane::Interstitial().IsLoaded() || Models::PlayerData::NoAdsPurchased()) {
    Utilities::Print(this, "<MAX> <SHOWINTERS> <FAILED> reason : IntersDelay");
    return;
  }
  Tolvane::Interstitial().Show(tag);
}

}  // namespace Managers
