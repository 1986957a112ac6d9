/*
 * Checks behaviour files and vendor threads against real files and a real engine, which the
 * fixture makes afresh for each test. The first tests write files, or build JSON in memory, and
 * read them back through the loading functions. The later ones send answers through a
 * VendorThread, step the engine's clock by hand and call WaitForCallbacks or Settle before looking
 * at the results, since those may be written on the other thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/standins/core/Behaviour.h"
#include "platform/standins/core/VendorThread.h"
#include "platform/standins/core/tests/VendorTestFolder.h"

namespace vendor {
namespace {

constexpr VendorName kProbe{"Probe", "probe"};

class VendorCoreTest : public testing::VendorTest {};

TEST_F(VendorCoreTest, TheKeptFileWinsOverTheShippedOneAndADamagedOneIsSkipped) {
  const std::string shippedFolder = folder + "/content";
  // Moves the shipped folder under the temporary one, so the test can write and delete shipped
  // files without touching the source tree.
  engine->application().contentPath = shippedFolder;
  std::filesystem::create_directories(shippedFolder + "/Vendor");
  std::ofstream(shippedFolder + "/Vendor/probe.json") << R"({"from": "shipped"})";
  EXPECT_EQ(LoadBehaviour(kProbe)["from"], "shipped");

  ASSERT_TRUE(WriteBehaviour(kProbe, {{"from", "kept"}}));
  EXPECT_EQ(LoadBehaviour(kProbe)["from"], "kept");

  // Written directly, so the write generation does not move; the change is noticed by the file's
  // size, 9 bytes against the 21 that WriteBehaviour left. LoadBehaviour asks the file system on
  // each call, so no wait is needed.
  std::ofstream(folder + "/Vendor/probe.json", std::ios::trunc) << "{ damaged";
  EXPECT_EQ(LoadBehaviour(kProbe)["from"], "shipped");
  EXPECT_TRUE(log.ContainsFragment("/Vendor/probe.json is damaged (not a JSON object); ignored"));

  // Both files are still cached as existing. The failed stat no longer matches those entries, so
  // they are replaced by empty ones.
  std::filesystem::remove_all(shippedFolder);
  std::filesystem::remove(folder + "/Vendor/probe.json");
  EXPECT_EQ(LoadBehaviour(kProbe), nlohmann::json::object()) << "no file: every call succeeds at once";
}

TEST_F(VendorCoreTest, TheSharedBehaviourSeesAWriteAtOnceAndKeepsWhatItGaveAlive) {
  ASSERT_TRUE(WriteBehaviour(kProbe, {{"units", {{"a/b", {{"load", {{"delaySeconds", 1}}}}}}}}));
  const std::shared_ptr<const nlohmann::json> first = SharedBehaviour(kProbe);
  // Compares the pointers, not the contents: equality means both calls gave out the same parsed
  // document.
  EXPECT_EQ(SharedBehaviour(kProbe), first) << "an unchanged file is not read again";
  ASSERT_NE(Find(*first, "units"), nullptr);
  // The path looks for "a" inside "units", whose only key is "a/b". A key with a slash has to be
  // reached with at() on its parent, as the next check does.
  EXPECT_EQ(Find(*first, "units/a"), nullptr) << "a path is split at every '/'";
  EXPECT_EQ(Find(*first, "units")->at("a/b"), (nlohmann::json{{"load", {{"delaySeconds", 1}}}}));

  ASSERT_TRUE(WriteBehaviour(kProbe, {{"from", "second"}}));
  // The write moved the generation, which overrides the 100 ms in which a cached file is otherwise
  // returned unchecked.
  EXPECT_EQ((*SharedBehaviour(kProbe))["from"], "second") << "a write is seen by the next call";
  EXPECT_TRUE(first->contains("units")) << "what was given before stays as it was";
}

TEST_F(VendorCoreTest, OperationsReadTheirFieldsAndKeepDefaultsForBadOnes) {
  const nlohmann::json behaviour = {
      {"start", {{"result", "fail"}, {"message", "no fill"}, {"delaySeconds", 1.5}, {"thread", "main"}}},
      {"remoteConfig", {{"fetch", {{"result", "explode"}, {"delaySeconds", -1}, {"thread", "gpu"}}}}},
  };
  Operation start = ReadOperation(kProbe, behaviour, "start");
  EXPECT_EQ(start.outcome, Outcome::Fail);
  EXPECT_EQ(start.message, "no fill");
  EXPECT_EQ(start.delaySeconds, 1.5);
  EXPECT_EQ(start.delivery, Delivery::MainThread);

  Operation defaults;
  defaults.delaySeconds = 0.25;
  Operation fetch = ReadOperation(kProbe, behaviour, "remoteConfig/fetch", defaults);
  EXPECT_EQ(fetch.outcome, Outcome::Succeed);
  EXPECT_EQ(fetch.delaySeconds, 0.25);
  EXPECT_EQ(fetch.delivery, Delivery::VendorThread);
  // One warning for each bad field of the fetch entry: "explode", -1 and "gpu". Its absent message
  // is not an error and logs nothing.
  EXPECT_EQ(log.Count(engine::LogType::Warning), 3u);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                           "Behaviour \"remoteConfig/fetch\": bad \"result\" \"explode\"; the default is used"));
  EXPECT_EQ(ReadOperation(kProbe, behaviour, "missing/entry").outcome, Outcome::Succeed);
}

TEST_F(VendorCoreTest, AnswersWaitTheirDelayThenArriveOnTheChosenThread) {
  VendorThread thread(kProbe);
  const std::thread::id mainThread = std::this_thread::get_id();
  struct Case {
    const char* name;
    Delivery delivery;
    bool fromAnotherThread;
  };
  const Case cases[] = {
      {"vendor thread", Delivery::VendorThread, false},
      {"main thread", Delivery::MainThread, false},
      {"asked from another thread", Delivery::VendorThread, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Operation operation;
    operation.delaySeconds = 0.5;
    operation.delivery = test.delivery;
    std::atomic<bool> delivered{false};
    // Needs no lock: the callback sets it before the atomic flag, and the test reads it only after
    // seeing that flag true.
    std::thread::id deliveredOn;
    auto ask = [&] {
      thread.Deliver(operation, "Probe.ask -> 7", [&] {
        deliveredOn = std::this_thread::get_id();
        delivered = true;
      });
    };
    if (test.fromAnotherThread) {
      std::thread(ask).join();
      engine->RunFrame(0.0);  // the main thread takes the call up; its delay starts there
    } else {
      ask();
    }
    // Stops at 0.4 s, short of the 0.5 s delay; the 0.2 s frame below brings the clock to 0.6 s
    // and past it.
    engine->RunFor(0.4, 0.2);
    WaitForCallbacks();
    EXPECT_FALSE(delivered) << "before its delay";
    engine->RunFrame(0.2);
    WaitForCallbacks();
    ASSERT_TRUE(delivered);
    // Compares two truths, so the vendor-thread cases also fail if the answer arrives on the main
    // thread.
    EXPECT_EQ(deliveredOn == mainThread, test.delivery == Delivery::MainThread);
  }
  EXPECT_TRUE(log.Contains("answer Probe.ask -> 7 on the Probe thread"));
  EXPECT_TRUE(log.Contains("answer Probe.ask -> 7 on the main thread"));
}

TEST_F(VendorCoreTest, AFailingAnswerOnTheVendorThreadIsLoggedAndTheThreadGoesOn) {
  VendorThread thread(kProbe);
  bool later = false;
  thread.Deliver({}, "Probe.first", [] { throw std::runtime_error("handler broke"); });
  // Queued behind the throwing answer on the same thread, so it can run only if the loop survived
  // the exception.
  thread.Deliver({}, "Probe.second", [&] { later = true; });
  Settle();
  EXPECT_TRUE(later);
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "A callback on the vendor thread failed: handler broke"));
}

}  // namespace
}  // namespace vendor
