/*
 * Fetches and caches promotion images and videos, picks promotions for cards, and reports
 * impressions and clicks. The start runs from Initialize through the wait for remote settings to
 * StartModule, which loads the stored cache and gives the image addresses to DownloadPass;
 * CompleteStart then saves the cache and reports the result. The static methods read promotions
 * from Config() and cached media from the process-wide Shared() state, which maps addresses to
 * files. New files enter that cache through DownloadFile, whose callbacks record them. The shared
 * state has no lock, so all of this belongs on the main thread.
 */
#include "sdk/crosspromo/Ashveld.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/BuiltinResources.h"
#include "platform/engine/JsonUtility.h"
#include "platform/engine/RandomNumbers.h"
#include "platform/engine/Routine.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/os/AdvertisingIdentifier.h"
#include "platform/web/WebClient.h"
#include "sdk/core/logging/LogExtensions.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/module/WaitForModule.h"
#include "sdk/core/singletons/ClassState.h"
#include "sdk/crosspromo/AshveldUtility.h"
#include "sdk/crosspromo/migrations/MigrateToPersistentData.h"
#include "sdk/remoteconfig/Cavish.h"

namespace QuillmoorGames::AshveldModule {

using Models::CrossPromo;
using Toskel::InitializationResult;
using Toskel::Managers::TimeoutManager;

namespace {

// The module's process-wide state.
struct AshveldState {
  // Changes here stay in memory until SaveModuleData writes them to the stored preferences.
  Models::ModuleData moduleData;
  // Holds video requests only, so that DownloadVideo can hand a second caller the running one.
  // Image requests are tracked inside DownloadPass instead.
  std::map<std::string, std::shared_ptr<engine::web::Operation>> downloadsInProgress;  // by video address
};

AshveldState& Shared() { return Toskel::ClassState<AshveldState>::Get(); }

Utilities::ILog& Log() { return Ashveld::Instance().Logger(); }

// An empty text counts as blank, because all_of is true for an empty range. The unsigned char
// parameter matters: std::isspace is undefined for negative values, which plain char can give for
// non-ASCII bytes.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// A case-sensitive test of the prefix only: other schemes fail it, and so does one written in
// capitals.
bool IsWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// The stored download cache; entries whose file is no download of this module are dropped (never
// deleted), so nothing read back from storage can name a file elsewhere.
Models::ModuleData ReadModuleData() {
  Models::ModuleData data;
  const std::string text = engine::StoredPreferences::Current().GetString(Ashveld::PersistentDataKey);
  // Nothing stored yet is the normal first run, so it gives an empty cache without the warning
  // below.
  if (IsBlank(text)) return data;
  if (!engine::JsonUtility::FromJsonOverwrite(text, data)) {
    Log().Warn("The stored download cache can't be read; it starts empty");
    // A fresh value is returned rather than data, so nothing that a failed parse wrote into it can
    // survive.
    return {};
  }
  for (auto* map : {&data.images, &data.videos}) {
    std::erase_if(*map, [](const auto& entry) {
      // Returning false keeps the entry. An empty path is kept as well, since it names no file;
      // GetVideoPath and LoadImage refuse it later.
      if (entry.second.empty() || AshveldUtility::IsDownloadPath(entry.second)) return false;
      Log().Warn("Cached file \"" + entry.second + "\" of " + entry.first +
                 " is not a download of this module; it is forgotten and left alone");
      return true;
    });
  }
  return data;
}

// Shipped media take the place of the addresses they were made from, so that they are copied into
// the download cache like any download.
void ImportLocalCache(Models::CrossPromoData& data) {
  // The addresses are rewritten in the settings object itself, not in a copy, so later lookups by
  // promo.videoUrl or an image address use the same shipped path that the cache is keyed by.
  // StartModule must therefore call this before ImageUrls collects the addresses.
  const Models::LocalCache cache = AshveldUtility::LoadLocalCache();
  if (cache.streamingAssets.empty()) return;
  const std::string folder = engine::Application::streamingAssetsPath() + "/";
  auto shipped = [&](std::string& url) {
    auto found = cache.streamingAssets.find(url);
    if (found != cache.streamingAssets.end()) url = folder + found->second;
  };
  for (auto& [key, promo] : data.Promos) {
    for (auto* list : {&promo.hrImages, &promo.mrImages, &promo.lrImages}) {
      for (std::string& url : *list) shipped(url);
    }
    shipped(promo.videoUrl);
  }
}

void DeleteDownload(const std::string& path) {
  // The form of the path is checked again right before removal, so a wrong cache entry can't
  // delete another file. A failed removal is ignored, and a file already gone is no error.
  if (!AshveldUtility::IsDownloadPath(path)) return;
  std::error_code error;
  std::filesystem::remove(path, error);
}

// Takes its arguments by value, because a coroutine keeps them in its frame while suspended and
// references could outlive what they refer to. The continuation runs once the request has ended,
// in success or failure, so it must look at the outcome itself.
engine::Routine WaitForRequest(std::shared_ptr<engine::web::Operation> request, std::function<void()> then) {
  auto done = engine::WaitUntilTrue([request] { return request->isDone(); });
  co_await done;
  then();
}

// Saves the answer's body in a new download file; the path, or none when it could not be written.
std::optional<std::string> SaveDownload(const std::string& url, const engine::web::Response& response,
                                        std::string_view extension) {
  const std::string path = AshveldUtility::NewDownloadPath(extension);
  std::error_code error;
  // A failure here is not checked: the file then can't be opened, and the stream test below
  // catches that.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // Must be asked before the stream is opened, since opening creates the file. It only chooses the
  // wording of the log line.
  const bool existed = std::filesystem::exists(path, error);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(response.body().data(), static_cast<std::streamsize>(response.body().size()));
  file.close();
  // Tested after close, because buffered bytes may be written only then. The stream keeps its
  // failed state, so this one test covers opening, writing and closing, and a partly written file
  // is removed.
  if (!file) {
    Log().Error("The download of " + url + " can't be saved in " + path);
    std::filesystem::remove(path, error);
    return std::nullopt;
  }
  Log().Debug((existed ? "Saved file: " : "Created file : ") + path);
  return path;
}

engine::Routine DownloadPass(std::vector<std::string> urls, std::function<void()> completion) {
  Models::ModuleData& data = Shared().moduleData;
  // An empty address means the list can't be trusted to be complete, so no cached image is dropped
  // in that pass. A list with no entries has no empty address either, so it drops every cached
  // image. Videos are never dropped here.
  const bool keepEveryImage = std::any_of(urls.begin(), urls.end(), [](const std::string& url) { return url.empty(); });
  if (!keepEveryImage) {
    const std::unordered_set<std::string> named(urls.begin(), urls.end());
    std::erase_if(data.images, [&named](const auto& entry) {
      if (named.contains(entry.first)) return false;
      DeleteDownload(entry.second);
      return true;
    });
  }

  // Shared by the download callbacks and the wait below, so the set lives until the last of them
  // is gone.
  auto pending = std::make_shared<std::set<std::string>>();
  // Kept apart from pending, which shrinks as requests end. For the list a, a, b the second a is
  // found here and skipped, so two requests start, even if the first had already ended.
  std::unordered_set<std::string> started;
  for (const std::string& url : urls) {
    if (url.empty()) {
      Log().Warn("Image url shouldn't be null or empty.");
    } else if (data.images.contains(url)) {
      Log().Debug("Already downloaded, skipping... (" + url + ")");
    } else if (started.contains(url)) {
      Log().Debug("Already downloading, skipping... (" + url + ")");
    } else {
      started.insert(url);
      // Added before the request starts, so that the callback finds the address to erase whenever
      // it runs.
      pending->insert(url);
      Ashveld::DownloadFile(
          url,
          [pending, url](const std::optional<std::string>& path, const std::shared_ptr<engine::web::Operation>&) {
            // Erased whether or not a file was saved, and before the cache is touched; otherwise
            // one failed image would keep the pass waiting forever.
            pending->erase(url);
            if (path) Shared().moduleData.images[url] = *path;
          },
          "");
    }
  }
  // With nothing to fetch the pass goes straight to its completion, which saves the cache after
  // the removals above.
  if (!pending->empty()) {
    auto finished = engine::WaitUntilTrue([pending] { return pending->empty(); });
    co_await finished;
  }
  completion();
}

const std::vector<std::string>& ImageList(const CrossPromo& promo, Models::Resolution resolution) {
  switch (resolution) {
    case Models::Resolution::LowResolution:
      return promo.lrImages;
    case Models::Resolution::MediumResolution:
      return promo.mrImages;
    case Models::Resolution::HighResolution:
      break;
  }
  // High resolution, and also any value outside the enumeration, gives this list. The returned
  // reference is valid only as long as the promotion passed in.
  return promo.hrImages;
}

std::string ResolutionName(Models::Resolution resolution) {
  for (const auto& [value, name] : engine::EnumNames<Models::Resolution>::values) {
    if (value == resolution) return std::string(name);
  }
  // A value without a name in the table is written as its number, so the log line still tells what
  // was asked for.
  return std::to_string(static_cast<int>(resolution));
}

// No value means the file can't be opened, while an empty file gives an empty vector; LoadImage
// treats both as invalid.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Returns a copy, so the promotion stays usable if the settings are replaced afterwards. The whole
// promotion data is copied for each lookup.
std::optional<CrossPromo> FindPromo(const std::string& key) {
  const Models::CrossPromoData data = Ashveld::CrossPromoData();
  auto found = data.Promos.find(key);
  if (found == data.Promos.end()) return std::nullopt;
  return found->second;
}

}  // namespace

// The caller gets a copy: changing it does not change the settings, which is why ImportLocalCache
// is given the settings' own object instead.
Models::CrossPromoData Ashveld::CrossPromoData() {
  std::shared_ptr<AshveldConfig> config = Config();
  return config ? config->CrossPromoData : Models::CrossPromoData{};
}

// Cached media are not looked at, so a promotion may be shown whose image still has to come from
// LoadLocalImage.
bool Ashveld::CanShowCrossPromo() {
  std::shared_ptr<AshveldConfig> config = Config();
  return Instance().Ready() && config && !config->CrossPromoData.Promos.empty();
}

// Duplicates and empty addresses are kept on purpose of the order: DownloadPass skips the former
// and reads the latter as a sign to keep all cached images. Video addresses are not included.
std::vector<std::string> Ashveld::ImageUrls(const Models::CrossPromoData& data) {
  std::vector<std::string> urls;
  for (const auto& [key, promo] : data.Promos) {
    for (const auto* list : {&promo.hrImages, &promo.mrImages, &promo.lrImages}) {
      urls.insert(urls.end(), list->begin(), list->end());
    }
  }
  return urls;
}

const Models::ModuleData& Ashveld::ModuleDataInUse() { return Shared().moduleData; }

void Ashveld::Initialize(SetResult setResult) {
  // Stored before the wait begins, since the rest of the start reports through it and may follow
  // at once.
  _resultCallback = std::move(setResult);
  Toskel::WaitForModule(CavishModule::Cavish::Instance(), "Ashveld", *logger_,
                        lifetime().Guard([this](InitializationResult) { StartAfterRemoteSettings(); }));
}

void Ashveld::StartAfterRemoteSettings() {
  // Listening begins before StartModule so that the limit covers the whole pass. Without a manager
  // the start simply has no time limit.
  if (TimeoutManager* manager = TimeoutManager::Instance()) {
    timeout_ = manager->StartListeningForTimeout(TimeoutManager::InitializationContext, [this] { OnTimeout(); });
  }
  StartModule();
}

void Ashveld::StartModule() {
  // Comes before ReadModuleData, so that the cache is read in its migrated form.
  Migrations::MigrateToPersistentData::Migrate();
  AshveldState& state = Shared();
  // A request left from an earlier start would otherwise be handed out by DownloadVideo as the
  // running one.
  state.downloadsInProgress.clear();
  state.moduleData = ReadModuleData();
  try {
    std::shared_ptr<AshveldConfig> config = Config();
    if (config) ImportLocalCache(config->CrossPromoData);
    std::vector<std::string> urls = config ? ImageUrls(config->CrossPromoData) : std::vector<std::string>{};
    Toskel::Coroutines::Extensions::Start(DownloadPass(std::move(urls), lifetime().Guard([this] { CompleteStart(); })));
  } catch (const std::exception& error) {
    Utilities::Extensions::Log(error, "Exception occurred while initializing Ashveld");
    // Disconnected before the failure is reported, so that the timeout can't report a second one
    // with another reason.
    timeout_.Disconnect();
    SetFailureReason(Toskel::FailureReason::Unknown);
    _resultCallback(InitializationResult::FailedToInitialize);
  }
}

void Ashveld::CompleteStart() {
  timeout_.Disconnect();
  // Saved before the result is reported, so that whoever reacts to Initialized finds the images of
  // this pass already stored.
  SaveModuleData();
  _resultCallback(InitializationResult::Initialized);
}

// Doesn't stop the download pass, so the callback can be called twice: first with the failure
// here, then with Initialized from CompleteStart.
void Ashveld::OnTimeout() {
  SetFailureReason(Toskel::FailureReason::Timeout);
  if (_resultCallback) _resultCallback(InitializationResult::FailedToInitialize);
}

void Ashveld::SaveModuleData() {
  engine::StoredPreferences::Current().SetString(PersistentDataKey, engine::JsonUtility::ToJson(Shared().moduleData));
}

std::shared_ptr<engine::web::Operation> Ashveld::DownloadFile(const std::string& url, DownloadCallback callback,
                                                              std::string_view extension) {
  engine::web::Request request(url);
  request.headers.push_back({"referer", "http://" + engine::Application::identifier()});
  std::shared_ptr<engine::web::Operation> operation = engine::web::WebClient::Current().Start(std::move(request));
  Toskel::Coroutines::Extensions::Start(
      WaitForRequest(operation, [url, operation, callback = std::move(callback), extension = std::string(extension)] {
        std::optional<std::string> path;
        if (operation->success()) {
          path = SaveDownload(url, operation->response(), extension);
        } else {
          const std::string why = operation->response().answered() ? engine::web::StatusName(operation->response().status())
                                                                   : operation->error();
          Log().Warn("The download of " + url + " failed (" + why + "); it is asked again next time");
        }
        // The callback runs after the file is saved or the failure logged. Catching here keeps its
        // exception from leaving the routine.
        try {
          if (callback) callback(path, operation);
        } catch (const std::exception& error) {
          Log().Error("Exception while recording the download of " + url, error);
        }
      }));
  return operation;
}

std::shared_ptr<engine::web::Operation> Ashveld::DownloadVideo(const CrossPromo& promo) {
  // A null result means either no video or one already cached; IsVideoAvailable tells the two
  // apart.
  if (IsBlank(promo.videoUrl)) {
    Log().Error("No video promotion available for " + promo.title);
    return nullptr;
  }
  AshveldState& state = Shared();
  if (state.moduleData.videos.contains(promo.videoUrl)) return nullptr;
  if (auto running = state.downloadsInProgress.find(promo.videoUrl); running != state.downloadsInProgress.end()) {
    return running->second;
  }
  std::string extension;
  if (!promo.remoteVideoExtension.empty()) {
    if (std::optional<std::string> safe = AshveldUtility::SafeExtension(promo.remoteVideoExtension)) {
      extension = *safe;
    } else {
      Log().Warn("Video extension \"" + promo.remoteVideoExtension + "\" of " + promo.title +
                 " is not a file extension; the video is saved without one");
    }
  }
  // Copied for the callback, which can run after the caller's promotion is gone.
  const std::string url = promo.videoUrl;
  std::shared_ptr<engine::web::Operation> operation = DownloadFile(
      url,
      [url](const std::optional<std::string>& path, const std::shared_ptr<engine::web::Operation>&) {
        AshveldState& shared = Shared();
        // Removed before the path is checked, so a failed download can be started again by the
        // next call.
        shared.downloadsInProgress.erase(url);
        if (!path) return;
        shared.moduleData.videos[url] = *path;
        // Saved at once, because a video ends on its own time, with no pass whose completion would
        // store it.
        SaveModuleData();
      },
      extension);
  state.downloadsInProgress[url] = operation;
  return operation;
}

bool Ashveld::IsVideoAvailable(const CrossPromo& promo) {
  return !IsBlank(promo.videoUrl) && Shared().moduleData.videos.contains(promo.videoUrl);
}

std::optional<std::string> Ashveld::GetVideoPath(const CrossPromo& promo) {
  if (IsBlank(promo.videoUrl)) {
    Log().Error("No video promotion available for " + promo.title);
    return std::nullopt;
  }
  const auto& videos = Shared().moduleData.videos;
  auto found = videos.find(promo.videoUrl);
  if (found == videos.end()) {
    Log().Error("Video path for " + promo.title + " is invalid.");
    return std::nullopt;
  }
  if (IsBlank(found->second)) {
    Log().Error("Video path for " + promo.title + " is invalid");
    return std::nullopt;
  }
  std::error_code error;
  // The overload with an error code gives false instead of throwing when the file can't be
  // examined, so that case also ends without a path.
  if (!std::filesystem::exists(found->second, error)) {
    Log().Error("Video file for " + promo.title + " doesn't exist");
    return std::nullopt;
  }
  return found->second;
}

std::optional<std::string> Ashveld::GetLocalVideoPath(const CrossPromo& promo) {
  if (IsBlank(promo.localVideoPath) || !AshveldUtility::IsInsideFolder(promo.localVideoPath)) {
    Log().Error("No local video promotion available for " + promo.title);
    return std::nullopt;
  }
  return engine::Application::streamingAssetsPath() + "/" + promo.localVideoPath;
}

std::optional<CrossPromo> Ashveld::GetRandomPromo() {
  std::shared_ptr<AshveldConfig> config = Config();
  if (!config) {
    Log().Error("PromoData is null!");
    return std::nullopt;
  }
  const auto& promos = config->CrossPromoData.Promos;
  if (promos.empty()) {
    Log().Error("PromoData is empty!");
    return std::nullopt;
  }
  auto at = promos.begin();
  // Relies on the upper bound being excluded: with three promotions the offsets are 0, 1 and 2,
  // and an offset of 3 would reach end(), which must not be dereferenced.
  std::advance(at, engine::RandomNumbers::Get().IntBetween(0, static_cast<int>(promos.size())));
  return at->second;
}

std::optional<CrossPromo> Ashveld::GetPinnedPromo() {
  std::shared_ptr<AshveldConfig> config = Config();
  if (!config) {
    Log().Error("PromoData is null!");
    return std::nullopt;
  }
  if (config->CrossPromoData.Promos.empty()) {
    Log().Error("PromoData is empty!");
    return std::nullopt;
  }
  const std::string& id = config->CrossPromoData.PinnedPromoId;
  if (IsBlank(id)) {
    Log().Warn("PinnedPromoId is invalid! Selecting random.");
    return GetRandomPromo();
  }
  if (std::optional<CrossPromo> pinned = FindPromo(id)) return pinned;
  Log().Warn("No promotion data found for pinned promo id " + id + ". Selecting random.");
  return GetRandomPromo();
}

std::optional<CrossPromo> Ashveld::GetMappedPromo(const std::string& map) {
  if (!Config()) {
    Log().Error("PromoData is null!");
    return std::nullopt;
  }
  if (IsBlank(map)) {
    Log().Warn("Invalid map. Selecting random.");
    return GetRandomPromo();
  }
  // Empty promotion data is not tested here: the lookup fails, and GetRandomPromo then logs the
  // error and gives none.
  if (std::optional<CrossPromo> mapped = FindPromo(map)) return mapped;
  Log().Warn("No promotion data found for " + map + ". Selecting random.");
  return GetRandomPromo();
}

Ashveld::PromoImage Ashveld::LoadImage(const CrossPromo& promo, Models::Resolution resolution, int index) {
  const std::vector<std::string>& urls = ImageList(promo, resolution);
  if (urls.empty()) {
    Log().Warn("imageUrls is empty! Local image will be used instead.");
    return LoadLocalImage(promo);
  }
  const int count = static_cast<int>(urls.size());
  // Negative values are caught too, since the cast to size_t below would turn them into huge
  // indexes. For a list of two, 0 and 1 pass, while -1 and 2 are replaced by a random index.
  if (index < 0 || index >= count) {
    Log().Warn("imageUrls has less elements than " + std::to_string(index) + ". Random index will be used instead.");
    index = engine::RandomNumbers::Get().IntBetween(0, count);
  }
  const std::string& url = urls[static_cast<std::size_t>(index)];
  if (url.empty()) {
    Log().Warn("imageUrl is invalid for index " + std::to_string(index) + ". Local image will be used instead.");
    return LoadLocalImage(promo);
  }
  const auto& images = Shared().moduleData.images;
  auto cached = images.find(url);
  // An image whose download failed or is still running has no entry, so the card gets the fallback
  // now and a later call may find the file.
  if (cached == images.end() || IsBlank(cached->second)) {
    Log().Warn("imagePath is invalid. Local image will be used instead.");
    return LoadLocalImage(promo);
  }
  const std::string& path = cached->second;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    Log().Warn("File on \"" + path + "\" doesn't exist. Local image will be used instead.");
    return LoadLocalImage(promo);
  }
  std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path);
  if (!bytes || bytes->empty()) {
    Log().Warn("File is invalid. Local image will be used instead.");
    return LoadLocalImage(promo);
  }
  auto texture = std::make_shared<engine::render::Texture>(2, 2);
  if (engine::render::ImageDecodeResult decoded = texture->DecodeImage(*bytes); !decoded) {
    // A broken texture would be shown as the promotion's image; the built-in one is better.
    texture->Destroy();
    Log().Warn("File on \"" + path + "\" is no image (" + decoded.error + "). Local image will be used instead.");
    return LoadLocalImage(promo);
  }
  return {std::move(texture), false};
}

Ashveld::PromoImage Ashveld::LoadRandomImage(const CrossPromo& promo, Models::Resolution resolution) {
  const std::vector<std::string>& urls = ImageList(promo, resolution);
  // Checked before drawing, so that the random range is never empty. The index drawn is then
  // within the list, and LoadImage has no need to draw again.
  if (urls.empty()) {
    Log().Warn("imageUrls is empty for " + ResolutionName(resolution) + ". Local image will be used instead.");
    return LoadLocalImage(promo);
  }
  return LoadImage(promo, resolution, engine::RandomNumbers::Get().IntBetween(0, static_cast<int>(urls.size())));
}

Ashveld::PromoImage Ashveld::LoadLocalImage(const CrossPromo& promo) {
  if (IsBlank(promo.localImagePath) || !engine::BuiltinResources::IsResourcePath(promo.localImagePath)) {
    Log().Error("localImagePath is invalid");
    return {nullptr, false};
  }
  // isLocal is true even when the load gives no texture, so a caller must test the texture itself.
  return {engine::BuiltinResources::Load<engine::render::Texture>(promo.localImagePath), true};
}

void Ashveld::SendImpression(const CrossPromo& crossPromo) {
  const std::string url = crossPromo.impressionUrl;
  Log().Debug("Sending impression: " + url + ".");
  std::shared_ptr<engine::web::Operation> request = engine::web::WebClient::Current().Start(engine::web::Request(url));
  // The line is logged when the request has ended, whatever its outcome. The address is copied
  // because the promotion may be gone by then.
  Toskel::Coroutines::Extensions::Start(WaitForRequest(request, [url] { Log().Debug("Sent impression: " + url); }));
}

void Ashveld::Click(const CrossPromo& crossPromo) {
  Log().Debug("Clicked cross promo link: " + crossPromo.clickUrl + ".");
  if (!IsWebAddress(crossPromo.clickUrl)) {
    Log().Warn("Cross promo link \"" + crossPromo.clickUrl + "\" is not a web address; it is not opened");
    return;
  }
  if (engine::Application::platform() != engine::RuntimePlatform::IPhone) {
    engine::Application::OpenURL(crossPromo.clickUrl);
    return;
  }
  const std::string clickUrl = crossPromo.clickUrl;
  // Holds its own copy of the address, as the answer may come later. An error is logged but
  // doesn't stop the link: with a blank id the plain address is opened.
  auto open = [clickUrl](const std::string& id, bool, const std::string& error) {
    if (!IsBlank(error)) Log().Error(error);
    const std::string url = IsBlank(id) ? clickUrl : clickUrl + "?idfa=" + id;
    Log().Debug("Opening " + url + "...");
    engine::Application::OpenURL(url);
  };
  // When the request for the id isn't accepted, the link is opened directly without one, so the
  // click still leads somewhere.
  if (!os::IosAdvertisingIdentifier::Request(open)) open("", false, "");
}

void Ashveld::LaunchApp(const std::string&, std::int64_t) {}

void AshveldDebugger::InitializeOptionalParameters() {
  // The text is built at each press, so it shows the settings as they are then, including shipped
  // paths that ImportLocalCache put in.
  AddOptionalButton("Log JSON", [] { Log().Debug(engine::JsonUtility::ToJson(Ashveld::CrossPromoData())); }, 0);
}

}  // namespace QuillmoorGames::AshveldModule
