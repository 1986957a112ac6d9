#pragma once
// Ashveld: the SDK module that advertises the publisher's other games inside this one. The
// promotions come as one remote value (AshveldConfig::CrossPromoData); at its start the module
// caches every promotion image, and cards on screen ask it for a promotion and its media.
//
//   Ashveld::Instance().Initialize();              // the start-up chain, after remote settings
//   if (Ashveld::CanShowCrossPromo()) ...;
//
// Start (after the module base's gates: settings, Enabled, online):
//   - Warn "Cavish is required for Ashveld. Will continue after Cavish initialization" while the
//     remote-settings module is not ready; the start goes on at its final state, whichever it is.
//   - it then listens on the shared timeout context "InitializationContext" (its 10 s run from the
//     first listener of the start-up; one that ran out already calls back at once) and starts: the
//     stored data's migration, the download cache read from "persistentData", the shipped media
//     (AshveldUtility::LoadLocalCache) put in place of their addresses, then the download pass over
//     the promotion images of every promotion (in map order and hr, mr, lr within one): cached
//     images no address names any more are forgotten and their files deleted (an empty address in
//     the list keeps them all), every address not cached yet is fetched once, all at the same time;
//     when the last request has ended the module stops listening, saves the cache and reports
//     Initialized.
//   - the timeout reports FailedToInitialize with Timeout and lets the pass go on: Initialized
//     follows when it ends.
//
// Downloads are files with GUID names directly in the persistent-data folder; a failed one (no
// answer, a status other than 2xx, a file that can't be written) saves and records nothing, so
// the next pass or call asks again. Videos are fetched when a card asks (DownloadVideo). Nothing
// remote becomes a path: a video's extension is kept only when it is "." and 1 to 8 letters or
// digits, the cache keeps and deletes only files of that form, and a local image or video path
// that leaves its folder is refused. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Texture.h"
#include "sdk/core/debug/ModuleDebugger.h"
#include "sdk/core/logging/LogManager.h"
#include "sdk/core/managers/TimeoutManager.h"
#include "sdk/core/module/Module.h"
#include "sdk/crosspromo/AshveldConfig.h"
#include "sdk/crosspromo/models/ModuleData.h"

namespace engine::web {
class Operation;
}

namespace QuillmoorGames::AshveldModule {

struct Package {
  static constexpr std::string_view Id = "com.quillmoorgames.ashveld";
};

class AshveldDebugger;

class Ashveld : public Toskel::Module<Ashveld, AshveldConfig, AshveldDebugger> {
 public:
  // The stored preference that maps downloaded addresses to files.
  static constexpr std::string_view PersistentDataKey = "persistentData";

  Ashveld() = default;

  using Module::Initialize;
  Utilities::ILog& Logger() override { return *logger_; }

  // The promotion data of the settings; empty without settings.
  static Models::CrossPromoData CrossPromoData();
  // Ready, and at least one promotion to show.
  static bool CanShowCrossPromo();
  // The image addresses of every promotion: map order, and hr, mr, then lr images within one.
  static std::vector<std::string> ImageUrls(const Models::CrossPromoData& data);

  // Promotion choice over the settings' data. None, after an Error line, without promotions.
  // GetRandomPromo: any one, uniformly. GetPinnedPromo: the one PinnedPromoId names, else (Warn) a
  // random one. GetMappedPromo: the one `map` names, else (Warn) a random one.
  static std::optional<Models::CrossPromo> GetPinnedPromo();
  static std::optional<Models::CrossPromo> GetRandomPromo();
  static std::optional<Models::CrossPromo> GetMappedPromo(const std::string& map);

  // An image of a promotion for a card: a downloaded one (the caller destroys it when done with
  // it), or the built-in fallback (isLocal; shared, never destroyed), or no texture at all.
  struct PromoImage {
    std::shared_ptr<engine::render::Texture> texture;
    bool isLocal = false;
  };
  // The cached image at `index` of the promotion's list for `resolution`, decoded from its file.
  // An index past the list (Warn) is replaced by a random one; an empty list, an empty address, no
  // cached file, an empty file or bytes that are no image give the fallback (each with its Warn).
  static PromoImage LoadImage(const Models::CrossPromo& promo, Models::Resolution resolution, int index);
  // LoadImage at a random index of the list; an empty list gives the fallback (Warn).
  static PromoImage LoadRandomImage(const Models::CrossPromo& promo, Models::Resolution resolution);
  // The fallback: the built-in texture at localImagePath (none when it is missing). A blank path,
  // or one that leaves the resources folder: Error "localImagePath is invalid", no texture.
  static PromoImage LoadLocalImage(const Models::CrossPromo& promo);

  // Whether the promotion's video is in the download cache (the file is not looked at).
  static bool IsVideoAvailable(const Models::CrossPromo& promo);
  // The cached video's file; none, with an Error line, when there is none or it is missing.
  static std::optional<std::string> GetVideoPath(const Models::CrossPromo& promo);
  // The shipped video below the streaming-assets folder; none, with an Error line, when the
  // promotion names none or a path that leaves that folder.
  static std::optional<std::string> GetLocalVideoPath(const Models::CrossPromo& promo);
  // Starts the download of the promotion's video, or gives the one running; none when it is cached
  // already or the promotion has no video. A routine may wait for the operation's isDone.
  static std::shared_ptr<engine::web::Operation> DownloadVideo(const Models::CrossPromo& promo);

  // (the saved file, or none when the download failed; the request)
  using DownloadCallback =
      std::function<void(const std::optional<std::string>& path, const std::shared_ptr<engine::web::Operation>& request)>;
  // Fetches `url` (with the "referer" header "http://" + the application id) into a new download
  // file with `extension`; the callback runs on the main thread when it has ended, and an exception
  // it throws is logged.
  static std::shared_ptr<engine::web::Operation> DownloadFile(const std::string& url, DownloadCallback callback,
                                                              std::string_view extension);

  // Asks the promotion's impression address once; nothing is retried or stored.
  static void SendImpression(const Models::CrossPromo& crossPromo);
  // Opens the promotion's click address when it is an http or https address (else Warn). On an
  // iPhone the advertising id is asked first and appended as "?idfa=<id>" when there is one.
  static void Click(const Models::CrossPromo& crossPromo);
  // Does nothing on this platform.
  static void LaunchApp(const std::string& deeplinkID, std::int64_t appID);

  // The download cache in use (empty before the start).
  static const Models::ModuleData& ModuleDataInUse();

 protected:
  void Initialize(SetResult setResult) override;

 private:
  void StartAfterRemoteSettings();
  void StartModule();
  void CompleteStart();
  void OnTimeout();
  static void SaveModuleData();

  SetResult _resultCallback;
  // The start's timeout listener; stops listening when the module goes.
  engine::ScopedConnection timeout_;
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("Ashveld");
};

// The module's page on the debug options panel: the base's options.
// The module's page on the debug options panel: the base's options and the button "Log JSON", which
// logs the settings' promotion data (Debug) as the JSON utility writes it.
class AshveldDebugger : public Toskel::ModuleDebugger<AshveldDebugger, Ashveld, AshveldConfig> {
 protected:
  void InitializeOptionalParameters() override;
};

}  // namespace QuillmoorGames::AshveldModule
