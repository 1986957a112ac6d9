// The cross-promotion module's download cache over a loopback web server, a data folder of the
// test's own and the virtual clock: the start's download pass, the stored cache and its migration,
// videos on demand, the promotion choice, and what remote text may and may not do.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/JsonUtility.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/os/Phone.h"
#include "platform/render/tests/MediaFiles.h"
#include "platform/web/testing/LoopbackServer.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/testing/LogLines.h"
#include "sdk/core/testing/SdkRun.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/crosspromo/Ashveld.h"
#include "sdk/crosspromo/AshveldUtility.h"
#include "sdk/crosspromo/migrations/MigrateToPersistentData.h"
#include "sdk/crosspromo/tests/CrossPromoRun.h"
#include "sdk/notifications/tests/ReadyRemoteSettings.h"

namespace QuillmoorGames::AshveldModule {
namespace {

using Models::CrossPromo;
using Models::ModuleData;
using R = Toskel::InitializationResult;
using engine::web::testing::LoopbackServer;

using testing::DataFolder;

// Adds nothing to the base fixture, so each test works through the server, run and helpers the
// base provides. Several tests never call Start and use the module's static functions directly,
// which need only the configuration or the cache.
class MediaCache : public testing::CrossPromoRun {};

// The start fetches each image not cached yet once, forgets and deletes what no promotion names
// any more, records nothing for a failed download, and asks for that again at the next start.
TEST_F(MediaCache, TheStartCachesEachNewImageOnceAndAFailedOneIsAskedAgainNextTime) {
  server_.Route("/a.png", 200, "image/png", "A");
  server_.Route("/b.png", 200, "image/png", "B");
  // A port with nothing listening fails at the connection, while /missing.png, which has no route,
  // fails with a 404. The two take different ways through the download code and both must leave no
  // record.
  const std::string unreachable = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/c.png";
  const std::string gone = server_.Url("/gone.png");
  // The old file lies directly in the data folder under a name shaped like a GUID. The start
  // deletes only files that pass as the cache's own, so a file elsewhere would be forgotten but
  // left on disk, as a later test shows.
  const std::string goneFile = engine::Application::dataPath() + "/0b6f5e2a-1c3d-4e5f-8a9b-0c1d2e3f4a5b";
  std::ofstream(goneFile) << "old";
  ModuleData stored;
  stored.images[gone] = goneFile;
  // The stored cache has to be written before Start, which reads it and decides from it what to
  // fetch and what to prune.
  engine::StoredPreferences::Current().SetString(Ashveld::PersistentDataKey, engine::JsonUtility::ToJson(stored));
  // /a.png stands twice in the first promotion, and the stored /gone.png stands in neither, which
  // makes it the one to prune.
  SetPromotions({{server_.Url("/a.png"), server_.Url("/b.png"), server_.Url("/a.png")},
                 {server_.Url("/missing.png"), unreachable}});
  Start();

  ASSERT_TRUE(Ashveld::Instance().Ready());
  EXPECT_EQ(Asked("/a.png"), 1u) << "a duplicate address is fetched once";
  EXPECT_EQ(Asked("/b.png"), 1u);
  EXPECT_EQ(Asked("/missing.png"), 1u);
  for (const auto& request : server_.requests()) EXPECT_EQ(request.Header("referer"), "http://com.test.app");
  const ModuleData& cache = Ashveld::ModuleDataInUse();
  // One entry was stored and two downloads succeed, then the stored one is pruned: 1 + 2 - 1 = 2.
  // Neither failed address adds to the count.
  EXPECT_EQ(cache.images.size(), 2u) << "the 404 and the unreachable host are not recorded";
  ASSERT_TRUE(cache.images.contains(server_.Url("/a.png")));
  const std::string aFile = cache.images.at(server_.Url("/a.png"));
  EXPECT_TRUE(AshveldUtility::IsDownloadPath(aFile));
  EXPECT_EQ(Read(aFile), "A");
  EXPECT_FALSE(std::filesystem::exists(goneFile)) << "pruned";
  // Reads the cache back from the stored text, since the copy in memory would look right even if
  // nothing had been saved.
  ModuleData saved;
  ASSERT_TRUE(engine::JsonUtility::FromJsonOverwrite(
      engine::StoredPreferences::Current().GetString(Ashveld::PersistentDataKey), saved));
  EXPECT_EQ(saved, cache) << "saved at the end of the start";

  // The new run starts the module again over the same preferences, data folder and server. The
  // server's counts carry over, so they are totals of both starts: /a.png stays at 1, and
  // /missing.png goes from 1 to 2.
  NewRun();
  SetPromotions({{server_.Url("/a.png"), server_.Url("/b.png")}, {server_.Url("/missing.png")}});
  Start();
  EXPECT_EQ(Asked("/a.png"), 1u) << "cached: not fetched again";
  EXPECT_EQ(Asked("/missing.png"), 2u) << "failed last time: asked again";
  // The same path as before shows that the stored record was used again; a second download would
  // have been given a file name of its own.
  EXPECT_EQ(Ashveld::ModuleDataInUse().images.at(server_.Url("/a.png")), aFile);
}

// An empty address anywhere in the lists keeps every cached image (and is itself skipped).
TEST_F(MediaCache, AnEmptyAddressKeepsEveryCachedImage) {
  const std::string keptFile = engine::Application::dataPath() + "/0b6f5e2a-1c3d-4e5f-8a9b-0c1d2e3f4a5b";
  std::ofstream(keptFile) << "old";
  ModuleData stored;
  // No promotion names this address, so without the empty one below it would be pruned, just as
  // /gone.png is in the test above.
  stored.images["http://old.example/x.png"] = keptFile;
  engine::StoredPreferences::Current().SetString(Ashveld::PersistentDataKey, engine::JsonUtility::ToJson(stored));
  SetPromotions({{""}});
  Start();
  ASSERT_TRUE(Ashveld::Instance().Ready());
  EXPECT_TRUE(Ashveld::ModuleDataInUse().images.contains("http://old.example/x.png"));
  EXPECT_TRUE(std::filesystem::exists(keptFile));
  EXPECT_TRUE(run_->capture.ContainsFragment("Image url shouldn't be null or empty."));
}

// An exception in a download's completion is logged and ends that request, so a start still ends.
TEST_F(MediaCache, AThrowingCompletionIsLoggedAndTheRequestEnds) {
  server_.Route("/a.png", 200, "image/png", "A");
  bool called = false;
  // Calls the download directly, without a start, so that the completion is the test's own and can
  // throw.
  auto request = Ashveld::DownloadFile(
      server_.Url("/a.png"),
      [&](const std::optional<std::string>& path, const std::shared_ptr<engine::web::Operation>&) {
        // The flag is set before the throw, because RunUntil below waits on it. It also records
        // that a path arrived: the download itself succeeded, and the logged exception can come
        // only from the completion.
        called = path.has_value();
        throw std::runtime_error("disk full");
      },
      "");
  RunUntil([&] { return called; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(run_->capture.ContainsFragment("Exception while recording the download of " + server_.Url("/a.png")));
}

// The stored cache's old form, a plain map, moves into the images once; a ModuleData is left alone.
TEST_F(MediaCache, TheOldStoredMapMovesIntoTheImagesOnce) {
  using Migrations::MigrateToPersistentData;
  engine::StoredPreferences& preferences = engine::StoredPreferences::Current();
  // In the old form the addresses are the top-level keys, each with its file path as the value; a
  // ModuleData holds such a map one level down, under images, beside another for videos.
  const std::map<std::string, std::string> old = {{"http://a/1.png", "/data/1"}};
  preferences.SetString(Ashveld::PersistentDataKey, engine::JsonUtility::ToJson(old));
  MigrateToPersistentData::Migrate();
  ModuleData moved;
  ASSERT_TRUE(engine::JsonUtility::FromJsonOverwrite(preferences.GetString(Ashveld::PersistentDataKey), moved));
  EXPECT_EQ(moved.images, old);
  EXPECT_TRUE(moved.videos.empty());
  // This key is what later calls go by. It is stored apart from the cache, so writing the cache
  // again does not reset it.
  EXPECT_EQ(preferences.GetInt(MigrateToPersistentData::DoneKey), 1);

  // Puts the old form back while the done key is still set. The text must come through unchanged,
  // so it is the key and not the shape of the data that stops a second migration.
  preferences.SetString(Ashveld::PersistentDataKey, engine::JsonUtility::ToJson(old));
  MigrateToPersistentData::Migrate();
  EXPECT_EQ(preferences.GetString(Ashveld::PersistentDataKey), engine::JsonUtility::ToJson(old)) << "done once";

  // Without the key the migration runs again, this time over data already in the new form.
  // Comparing the stored text, not the parsed values, shows that it was not even rewritten in
  // another way.
  preferences.DeleteKey(MigrateToPersistentData::DoneKey);
  const std::string current = engine::JsonUtility::ToJson(moved);
  preferences.SetString(Ashveld::PersistentDataKey, current);
  MigrateToPersistentData::Migrate();
  EXPECT_EQ(preferences.GetString(Ashveld::PersistentDataKey), current) << "a ModuleData reads as no old map";
}

// A video is fetched once while it downloads; once cached there is nothing to wait for; a failed
// download can be tried again in the same run.
TEST_F(MediaCache, AVideoDownloadsOnceAndAFailedOneCanBeTriedAgain) {
  server_.Route("/v.mp4", 200, "video/mp4", "V");
  CrossPromo promo;
  promo.title = "Heist";
  promo.videoUrl = server_.Url("/v.mp4");
  promo.remoteVideoExtension = ".mp4";
  auto first = Ashveld::DownloadVideo(promo);
  ASSERT_TRUE(first);
  // The second call gets the very operation that is under way, so two cards asking for one video
  // share a single request.
  EXPECT_EQ(Ashveld::DownloadVideo(promo), first);
  // Waits for the record and not for the end of the request, because the file counts as available
  // only once the download's completion has recorded it.
  RunUntil([&] { return Ashveld::IsVideoAvailable(promo); });
  // A null operation means there is nothing to wait for. CrossPromoCard relies on this: it skips
  // the wait and goes on to load the video.
  EXPECT_EQ(Ashveld::DownloadVideo(promo), nullptr);
  std::optional<std::string> path = Ashveld::GetVideoPath(promo);
  ASSERT_TRUE(path);
  EXPECT_TRUE(path->ends_with(".mp4"));
  EXPECT_EQ(Read(*path), "V");

  // Only the address differs from the cached video. The cache is keyed by address, so the copy is
  // a new video to it although title and extension are the same.
  CrossPromo broken = promo;
  broken.videoUrl = server_.Url("/nothing.mp4");
  auto failed = Ashveld::DownloadVideo(broken);
  ASSERT_TRUE(failed);
  // This has to wait for the operation itself: a failed download is never recorded, so waiting for
  // the video to become available would not end.
  RunUntil([&] { return failed->isDone(); });
  EXPECT_FALSE(Ashveld::IsVideoAvailable(broken));
  auto again = Ashveld::DownloadVideo(broken);
  EXPECT_TRUE(again);
  // The failed operation is still held here, so a new one cannot happen to reuse its address in
  // memory, and different pointers do mean a new request.
  EXPECT_NE(again, failed);
}

// Nothing remote becomes a path, and only web addresses are opened.
TEST_F(MediaCache, RemoteTextNeverMakesAPathAndOnlyWebAddressesAreOpened) {
  server_.Route("/v", 200, "video/mp4", "V");
  // The extension a promotion gives, and what is left of it on the cached file's name. A single
  // dot followed by letters and digits is kept whole; text with a slash or a second dot is dropped
  // entirely, not trimmed to a usable part.
  struct Extension {
    const char* given;
    const char* kept;
  };
  for (const Extension& c : std::vector<Extension>{{"/../../x", ""}, {"..mp4", ""}, {".mp4", ".mp4"}, {".webm2", ".webm2"}}) {
    SCOPED_TRACE(c.given);
    CrossPromo promo;
    promo.title = "T";
    // The query gives each case an address of its own and so its own cache entry. With one shared
    // address, the second case would find the first one's file cached and check that path again.
    promo.videoUrl = server_.Url("/v") + "?" + c.given;
    promo.remoteVideoExtension = c.given;
    auto request = Ashveld::DownloadVideo(promo);
    RunUntil([&] { return Ashveld::IsVideoAvailable(promo); });
    const std::string path = Ashveld::ModuleDataInUse().videos.at(promo.videoUrl);
    // The parent must be the data folder itself, so the given text can neither climb out of it nor
    // make a subfolder in it.
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(engine::Application::dataPath()));
    EXPECT_EQ(std::filesystem::path(path).extension().string(), c.kept);
  }

  // Stored paths outside the cache's own files are forgotten at the start, never deleted.
  DataFolder elsewhere;
  const std::string outside = elsewhere.path + "/keep.txt";
  std::ofstream(outside) << "mine";
  // Begins with the data folder's path, then climbs out and comes down to the same keep.txt, the
  // two folders being siblings. A check that only compared the start of the path would accept it.
  const std::string sneaky = engine::Application::dataPath() + "/../" +
                             std::filesystem::path(elsewhere.path).filename().string() + "/keep.txt";
  ModuleData stored;
  stored.images = {{"http://a/1.png", outside}, {"http://a/2.png", sneaky}};
  engine::StoredPreferences::Current().SetString(Ashveld::PersistentDataKey, engine::JsonUtility::ToJson(stored));
  // Names some other address, so that both stored entries are due to be dropped. An empty address
  // would not do here, since it keeps all the entries.
  SetPromotions({{server_.Url("/other.png")}});
  Start();
  // Both stored paths lead to this one file, so its survival answers for both of them.
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_FALSE(Ashveld::ModuleDataInUse().images.contains("http://a/1.png"));
  EXPECT_FALSE(Ashveld::ModuleDataInUse().images.contains("http://a/2.png"));

  CrossPromo promo;
  promo.title = "T";
  // A climb at the front, an absolute path, and a climb hidden behind a folder: the last goes down
  // one level into Videos and then up two, ending one level above the start.
  for (const char* local : {"../../etc/passwd", "/etc/passwd", "Videos/../../x.mp4"}) {
    SCOPED_TRACE(local);
    promo.localVideoPath = local;
    EXPECT_FALSE(Ashveld::GetLocalVideoPath(promo));
  }
  // The test writes no such file, so the result says where a shipped video would be and not that
  // it exists; a missing one shows up only when the player opens it.
  promo.localVideoPath = "Videos/heist.mp4";
  EXPECT_EQ(Ashveld::GetLocalVideoPath(promo), engine::Application::streamingAssetsPath() + "/Videos/heist.mp4");

  // Two clicks but one opened address below: the script address is dropped without stopping the
  // click that follows.
  promo.clickUrl = "javascript:alert(1)";
  Ashveld::Click(promo);
  promo.clickUrl = "https://store.example/heist";
  Ashveld::Click(promo);
  EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{"https://store.example/heist"});
}

// A card's image: decoded from its cached file, else the built-in fallback with the reason on the
// log; without a built-in image, no texture at all.
TEST_F(MediaCache, ImagesAreDecodedFromTheCacheElseTheBuiltInImageIsUsed) {
  // Width and height differ, so a decoder that swapped them would fail the checks below, and 200
  // is the value expected back in the first pixel byte.
  const std::vector<std::uint8_t> png = engine::render::testing::PngBytes(3, 5, 200);
  server_.Route("/a.png", 200, "image/png", std::string(png.begin(), png.end()));
  server_.Route("/empty.png", 200, "image/png", "");
  server_.Route("/text.png", 200, "image/png", "no image at all");
  server_.Route("/deleted.png", 200, "image/png", "D");
  // The position of an address in this list is the index the cases below pass to LoadImage: 0 is
  // the good PNG, 3 the file removed after caching, 5 the empty address.
  const std::vector<std::string> list = {server_.Url("/a.png"),       server_.Url("/empty.png"),
                                         server_.Url("/text.png"),    server_.Url("/deleted.png"),
                                         server_.Url("/missing.png"), ""};
  SetPromotions({list});
  Start();
  ASSERT_TRUE(Ashveld::Instance().Ready());
  const std::string deleted = Ashveld::ModuleDataInUse().images.at(server_.Url("/deleted.png"));
  // Only the file goes; the cache still holds its path. That separates this case from index 4,
  // whose failed download left no path at all.
  std::filesystem::remove(deleted);

  // A copy, so the changes below stay out of the module's configuration.
  CrossPromo promo = Ashveld::Config()->CrossPromoData.Promos.at("promo-0");
  promo.localImagePath = "CrossPromo/Fallback";
  // Both entries are the same image, so the index picked at random for the "index 5 of 2" case
  // cannot change the result. The low resolution list stays empty for the cases that need one.
  promo.mrImages = {server_.Url("/a.png"), server_.Url("/a.png")};
  using Models::Resolution;
  using Toskel::testing::Line;
  using Toskel::testing::Warn;
  const std::string fallback = " Local image will be used instead.";
  // Each case lists the exact log lines expected; an empty list means that nothing may be logged.
  // When decoded is false, the built-in image must come back with isLocal set.
  struct Case {
    const char* name;
    Resolution resolution;
    int index;
    std::vector<Line> lines;
    bool decoded;
  } cases[] = {
      {"a cached PNG", Resolution::HighResolution, 0, {}, true},
      {"an empty file", Resolution::HighResolution, 1, {Warn("File is invalid." + fallback)}, false},
      {"bytes that are no image", Resolution::HighResolution, 2,
       {Warn("File on \"" + Ashveld::ModuleDataInUse().images.at(server_.Url("/text.png")) +
             "\" is no image (unknown image type)." + fallback)},
       false},
      {"a cached file deleted since", Resolution::HighResolution, 3,
       {Warn("File on \"" + deleted + "\" doesn't exist." + fallback)}, false},
      {"an address whose download failed", Resolution::HighResolution, 4, {Warn("imagePath is invalid." + fallback)}, false},
      {"an empty address", Resolution::HighResolution, 5, {Warn("imageUrl is invalid for index 5." + fallback)}, false},
      {"index 5 of 2", Resolution::MediumResolution, 5,
       {Warn("imageUrls has less elements than 5. Random index will be used instead.")}, true},
      {"an empty list", Resolution::LowResolution, 0, {Warn("imageUrls is empty!" + fallback)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lines are compared as a whole, so those of the case before must be gone first.
    run_->capture.Clear();
    auto [texture, isLocal] = Ashveld::LoadImage(promo, c.resolution, c.index);
    EXPECT_EQ(Toskel::testing::LinesOf(run_->capture, "Ashveld"), c.lines);
    ASSERT_TRUE(texture);
    EXPECT_EQ(isLocal, !c.decoded);
    if (c.decoded) {
      EXPECT_EQ(texture->width(), 3);
      EXPECT_EQ(texture->height(), 5);
      EXPECT_EQ(texture->pixels().at(0), 200);
    } else {
      // Compares pointers: the fallback has to be the shared built-in texture, which a card must
      // not destroy, and not a copy of it.
      EXPECT_EQ(texture, engine::BuiltinResources::Load<engine::render::Texture>("CrossPromo/Fallback"));
    }
  }

  run_->capture.Clear();
  EXPECT_TRUE(Ashveld::LoadRandomImage(promo, Resolution::LowResolution).isLocal);
  EXPECT_TRUE(run_->capture.ContainsFragment("imageUrls is empty for LowResolution." + fallback));
  struct Local {
    const char* path;
    bool isLocal;
  };
  // Index 1 is the empty file, so each of these loads falls through to the built-in path. The
  // first two paths are refused, with a log line and isLocal false. The third is well formed but
  // names nothing: isLocal is true although there is no texture, so a caller must test the texture
  // itself.
  for (const Local& c : std::vector<Local>{{"", false}, {"../Config/AshveldConfig", false}, {"CrossPromo/None", true}}) {
    SCOPED_TRACE(c.path);
    run_->capture.Clear();
    promo.localImagePath = c.path;
    auto [texture, isLocal] = Ashveld::LoadImage(promo, Resolution::HighResolution, 1);
    EXPECT_FALSE(texture) << "no built-in image, no texture";
    EXPECT_EQ(isLocal, c.isLocal);
    EXPECT_EQ(run_->capture.ContainsFragment("localImagePath is invalid"), !c.isLocal);
  }
}

// On an iPhone a click asks for the advertising id first and carries it when there is one.
TEST_F(MediaCache, OnAnIPhoneAClickCarriesTheAdvertisingIdWhenThereIsOne) {
  engine::Application::setPlatform(engine::RuntimePlatform::IPhone);
  os::Phone& phone = os::Phone::Current();
  phone.setOperatingSystem(os::OperatingSystem::Ios);
  phone.setAdvertisingId("6d1e4c2a-0000-4000-8000-000000000001");
  CrossPromo promo;
  promo.clickUrl = "https://store.example/heist";
  // Only an available id changes the address. An empty id and a failed lookup both open the plain
  // one, so a click is never lost, and only the failure is logged.
  struct Case {
    os::AdvertisingIdMode mode;
    std::string opened;
    bool error;
  } cases[] = {
      {os::AdvertisingIdMode::Available, promo.clickUrl + "?idfa=6d1e4c2a-0000-4000-8000-000000000001", false},
      {os::AdvertisingIdMode::Empty, promo.clickUrl, false},
      {os::AdvertisingIdMode::LookupFails, promo.clickUrl, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    run_->capture.Clear();
    phone.setAdvertisingIdMode(c.mode, "tracking not authorized");
    // Opened addresses pile up over the cases, so each click is measured against the count before
    // it: exactly one more, not two and not none.
    const std::size_t before = engine::Application::openedUrls().size();
    Ashveld::Click(promo);
    ASSERT_EQ(engine::Application::openedUrls().size(), before + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), c.opened);
    EXPECT_TRUE(run_->capture.ContainsFragment("Opening " + c.opened + "..."));
    EXPECT_EQ(run_->capture.ContainsFragment("tracking not authorized"), c.error);
  }
}

// The promotion choice: pinned, by key, at random, and with nothing to choose from.
TEST_F(MediaCache, ThePromotionChoice) {
  // The module is not started, so these image addresses are never fetched; the choice needs only
  // the configured promotions, titled "Game 0" and "Game 1".
  SetPromotions({{"a"}, {"b"}});
  Models::CrossPromoData& data = Ashveld::Config()->CrossPromoData;
  auto titles = [&] {
    std::vector<std::string> all;
    for (const auto& [key, promo] : data.Promos) all.push_back(promo.title);
    return all;
  };
  // A random choice can be checked only for belonging to the configured titles. An empty result
  // counts as a failure, which is what shows that a fallback took place.
  auto isOneOf = [&](const std::optional<CrossPromo>& promo) {
    const auto all = titles();
    return promo && std::find(all.begin(), all.end(), promo->title) != all.end();
  };
  data.PinnedPromoId = "promo-1";
  EXPECT_EQ(Ashveld::GetPinnedPromo()->title, "Game 1");
  data.PinnedPromoId = "no-such";
  EXPECT_TRUE(isOneOf(Ashveld::GetPinnedPromo()));
  EXPECT_TRUE(run_->capture.ContainsFragment("No promotion data found for pinned promo id no-such. Selecting random."));
  // A blank id is not empty, yet it is treated as invalid and logged differently from an id that
  // is merely unknown.
  data.PinnedPromoId = " ";
  EXPECT_TRUE(isOneOf(Ashveld::GetPinnedPromo()));
  EXPECT_TRUE(run_->capture.ContainsFragment("PinnedPromoId is invalid! Selecting random."));
  EXPECT_EQ(Ashveld::GetMappedPromo("promo-0")->title, "Game 0");
  EXPECT_TRUE(isOneOf(Ashveld::GetMappedPromo("")));
  // An unknown key falls back to a random promotion just as an empty one does.
  EXPECT_TRUE(isOneOf(Ashveld::GetMappedPromo("x")));
  // data refers to the live configuration, so this empties what the module chooses from. The
  // pinned choice then falls back to a random one, which has nothing to give either.
  data.Promos.clear();
  EXPECT_FALSE(Ashveld::GetRandomPromo());
  EXPECT_FALSE(Ashveld::GetPinnedPromo());
  EXPECT_TRUE(run_->capture.ContainsFragment("PromoData is empty!"));
}

}  // namespace
}  // namespace QuillmoorGames::AshveldModule
