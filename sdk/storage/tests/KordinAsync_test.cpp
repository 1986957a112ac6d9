// The background load of a preference store, and an owner saving on the global save event.

#include <gtest/gtest.h>

#include <thread>

#include "platform/async/Task.h"
#include "sdk/core/managers/GlobalEventsManager.h"
#include "sdk/core/managers/PauseStateManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/storage/Encryptor.h"
#include "sdk/storage/KordinPlayerPrefs.h"
#include "sdk/storage/tests/StoreTestSupport.h"

namespace QuillmoorGames::KordinModule {
namespace {

using testing::Backing;
using Toskel::Managers::GlobalEventsManager;
using Toskel::Managers::PauseStateManager;
using Toskel::Utilities::CorvaneMainThreadDispatcher;

class KordinAsyncTest : public testing::StoreTest {
 protected:
  // Asks for the dispatcher on the main thread before a test starts a worker that may queue work
  // to it.
  KordinAsyncTest() { CorvaneMainThreadDispatcher::Instance(); }

  // Starts the load, lets the worker finish and runs the frame that brings the result back. A worker
  // that finishes before the load awaits it lets the load go on at once, on the main thread, so
  // whether the task is still open here depends on the worker's speed; where it ends does not.
  std::shared_ptr<KordinPlayerPrefs> LoadInBackground(const std::string& id, KordinErrorHandler onError = {}) {
    engine::Task<std::shared_ptr<KordinPlayerPrefs>> task = Kordin::PlayerPrefsAsync(id, std::move(onError), true);
    // The worker has to be done before the frame, or the single frame below could run too early to
    // complete the task.
    engine::Tasks::WaitForWorkers();
    bool continuedOnMainThread = false;
    // The callback writes to a local by reference, so it must run before this method returns; the
    // completion check after the frame guards that.
    task.ContinueWith([&](const auto&) { continuedOnMainThread = engine::Tasks::IsMainThread(); });
    engine->RunFrame(0.016);
    EXPECT_TRUE(task.isCompletedSuccessfully());
    EXPECT_TRUE(continuedOnMainThread);
    return task.Get();
  }
};

TEST_F(KordinAsyncTest, AStoreLoadedOnAWorkerArrivesWholeOnTheMainThread) {
  {
    // The scope ends this store before the restart, so what is loaded later can come only from the
    // saved entry.
    auto store = Kordin::PlayerPrefs("Wistane");
    for (int i = 0; i < 200; ++i) store->Set("key-" + std::to_string(i), i);
    ASSERT_TRUE(store->Save());
  }
  Restart();
  // Restart begins a new run, so the dispatcher is asked for again, as the constructor did for the
  // first.
  CorvaneMainThreadDispatcher::Instance();
  auto store = LoadInBackground("Wistane", CountErrors());
  ASSERT_NE(store, nullptr);
  // The count shows that no entry was lost between worker and main thread, which a look at one key
  // would not.
  EXPECT_EQ(store->storedValues.Size(), 200u);
  EXPECT_EQ(store->Get<int>("key-199"), 199);
  EXPECT_TRUE(store->autoSave);
  EXPECT_TRUE(errors.empty());
}

TEST_F(KordinAsyncTest, AMissingEntryIsLoggedThroughTheDispatcher) {
  engine->RunFrame(0.016);  // the dispatcher's first frame
  engine::Task<std::shared_ptr<KordinPlayerPrefs>> task = Kordin::PlayerPrefsAsync("Wistane");
  engine::Tasks::WaitForWorkers();
  EXPECT_FALSE(log.Contains("Kordin> No save file found. Creating new one.")) << "queued, not yet run";
  // The worker doesn't log by itself: it leaves one action with the dispatcher, and the next frame
  // writes the line.
  EXPECT_EQ(CorvaneMainThreadDispatcher::PendingCount(), 1u);
  engine->RunFrame(0.016);
  EXPECT_TRUE(log.Contains(engine::LogType::Info, "Kordin> No save file found. Creating new one."));
  ASSERT_TRUE(task.isCompletedSuccessfully());
  EXPECT_TRUE(task.Get()->storedValues.Empty());
}

TEST_F(KordinAsyncTest, AnUnreadableEntryIsReportedOnTheWorkerAndKeptAsideAtTheFirstSave) {
  // 40 bytes are fewer than the 96 of salt, IV and one block, so the blob is refused by length and
  // the message is the same in each run.
  PutBlob(Backing::Preferences, "Wistane", std::vector<std::uint8_t>(40, 1));
  const std::thread::id mainThread = std::this_thread::get_id();
  // Starting from the main thread's id makes the later comparison fail also when the handler is
  // never called.
  std::thread::id reportedOn = mainThread;
  auto store = LoadInBackground("Wistane", [&](KordinError error) {
    EXPECT_EQ(error, KordinError::CorruptedFile);
    // The worker writes this variable and the test reads it only after LoadInBackground has waited
    // for the workers, so the two don't race.
    reportedOn = std::this_thread::get_id();
  });
  EXPECT_NE(reportedOn, mainThread);
  EXPECT_TRUE(store->storedValues.Empty());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Error raised at deserialization process a blob of 40 bytes is "
                                                    "shorter than its salt, IV and one block"));
  // The load turned autosave on, so this Set saves, and that first save is what moves the
  // unreadable entry aside.
  store->Set("ScheduledNotifications", List{});  // autosave
  EXPECT_TRUE(log.ContainsFragment("Kordin> The unreadable store \"Wistane\" was kept aside"));
}

TEST_F(KordinAsyncTest, AnOwnerSavesOnTheGlobalSaveEvent) {
  GlobalEventsManager::Inject();
  PauseStateManager::Inject();
  // Both managers are in place and have had a frame before the pause, which reaches the store only
  // through the save event.
  engine->RunFrame(0.016);
  auto store = Kordin::PlayerPrefs("Tolvane");
  // The callback holds its own shared pointer, so the store stays alive for as long as the
  // subscription does.
  engine::ScopedConnection saving = GlobalEventsManager::Save().Subscribe([store] { store->Save(); });
  store->Set("InterstitialCount", 4);
  // This store was opened without autosave, so Set alone must leave the preferences untouched;
  // otherwise the check after the pause would prove nothing.
  EXPECT_FALSE(prefs().HasKey("Tolvane"));
  engine->SetApplicationPaused(true);
  ASSERT_TRUE(prefs().HasKey("Tolvane"));
  EXPECT_FALSE(prefs().hasUnsavedChanges()) << "flushed to disk at once";
  // Ends the subscription with the run it belongs to, so no later save event reaches the old
  // store.
  saving.Disconnect();
  Restart();
  EXPECT_EQ(Kordin::PlayerPrefs("Tolvane")->Get<int>("InterstitialCount"), 4);
}

}  // namespace
}  // namespace QuillmoorGames::KordinModule
