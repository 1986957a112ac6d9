/*
 * Checks the phone's advertising id, device facts and memory queries, each read through the same
 * bridge calls the game uses. What a test sets on Phone::Current() lasts as long as the engine,
 * while the advertising id is kept in the data folder and outlives it. Restart therefore separates
 * the two: it builds a new engine over the same folder.
 */
#include "platform/os/Phone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/os/Bridge.h"

namespace os {
namespace {

class PhoneTest : public ::testing::Test {
 protected:
  PhoneTest() {
    char pattern[] = "/tmp/phone_test_XXXXXX";
    folder = mkdtemp(pattern);
    Restart();
  }
  ~PhoneTest() override {
    engine.reset();
    std::filesystem::remove_all(folder);
  }
  // A new run of the app on the same install.
  void Restart() {
    engine.reset();
    engine::ApplicationSettings settings;
    settings.dataPath = folder;
    engine = std::make_unique<engine::Engine>(settings);
  }
  // Makes the lookup and reads the id in one go, so a failure of either step throws BridgeError
  // from here.
  static std::string LookUp() { return AdvertisingIdClient::getAdvertisingIdInfo(Activity::current()).getId(); }

  engine::LogCapture log;
  std::string folder;
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(PhoneTest, TheAdvertisingIdIsStablePerInstall) {
  const std::string id = LookUp();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(LookUp(), id);
  Restart();
  EXPECT_EQ(LookUp(), id) << "kept in the persistent-data folder";
  // The count belongs to the current engine's phone: the two lookups before the restart are gone
  // and one remains.
  EXPECT_EQ(Phone::Current().advertisingIdLookups(), 1);

  // Without the folder the next run counts as a new install.
  std::filesystem::remove_all(folder);
  Restart();
  EXPECT_NE(LookUp(), id) << "a new install has a new id";
}

TEST_F(PhoneTest, ADamagedKeptIdIsReplacedAndSaid) {
  // No lookup has run yet, so the test makes the subfolder itself before it plants the bad file.
  std::filesystem::create_directories(folder + "/os");
  std::ofstream(folder + "/os/advertising_id") << "not an id";
  const std::string id = LookUp();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_TRUE(log.ContainsFragment("is damaged; a new one is made"));
  // The replacement was stored, so the next run reads the same id.
  Restart();
  EXPECT_EQ(LookUp(), id);
}

TEST_F(PhoneTest, TheLookupFailsAsTheTestSays) {
  Phone::Current().setAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d");
  struct Case {
    const char* name;
    AdvertisingIdMode mode;
    bool lookupThrows;
    bool readThrows;
    std::string id;
  };
  const Case cases[] = {
      {"available", AdvertisingIdMode::Available, false, false, "38400000-8cf0-11bd-b23e-10b96e40000d"},
      {"the lookup fails", AdvertisingIdMode::LookupFails, true, false, ""},
      {"reading the id fails", AdvertisingIdMode::ReadFails, false, true, ""},
      {"an empty id", AdvertisingIdMode::Empty, false, false, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Phone::Current().setAdvertisingIdMode(test.mode, "services missing");
    // The outer try catches a failing lookup, the inner one a failing read. Each EXPECT_FALSE sits
    // just after the call that should have thrown, so a missing exception is noticed as well as an
    // unexpected one.
    try {
      AdInfo info = AdvertisingIdClient::getAdvertisingIdInfo(Activity::current());
      EXPECT_FALSE(test.lookupThrows);
      try {
        EXPECT_EQ(info.getId(), test.id);
        EXPECT_FALSE(test.readThrows);
      } catch (const BridgeError& error) {
        EXPECT_TRUE(test.readThrows);
        EXPECT_STREQ(error.what(), "services missing");
      }
    } catch (const BridgeError& error) {
      EXPECT_TRUE(test.lookupThrows);
      EXPECT_STREQ(error.what(), "services missing");
    }
  }
  Phone::Current().setAdvertisingIdMode(AdvertisingIdMode::Available);
  EXPECT_EQ(LookUp(), "38400000-8cf0-11bd-b23e-10b96e40000d") << "a failure changes nothing kept";
}

TEST_F(PhoneTest, DeviceFactsHaveDefaultsAndCanBeSet) {
  EXPECT_EQ(Device::installSource(), "com.android.vending");
  EXPECT_EQ(Device::apiLevel(), 33);
  EXPECT_GT(Device::availableMemory(), 0);
  Phone::Current().setInstallSource("com.example.store");
  Phone::Current().setApiLevel(29);
  Phone::Current().setAvailableMemory(512ll << 20);
  EXPECT_EQ(Device::installSource(), "com.example.store");
  EXPECT_EQ(Device::apiLevel(), 29);
  EXPECT_EQ(Device::availableMemory(), 512ll << 20);
  Restart();
  EXPECT_EQ(Device::apiLevel(), 33) << "every engine starts from an untouched phone";
}

TEST_F(PhoneTest, MemoryInfoComesThroughTheActivityServiceOrFailsAsSet) {
  // The ll suffix matters: 2500 << 20 is 2,621,440,000, more than a 32-bit int holds.
  Phone::Current().setAvailableMemory(2500ll << 20);
  Phone::Current().setTotalMemory(6000ll << 20);
  ActivityManager manager = Activity::current().getApplicationContext().getSystemService("activity");
  MemoryInfo memory;
  manager.getMemoryInfo(memory);
  EXPECT_EQ(memory.availMem, 2500ll << 20);
  EXPECT_EQ(memory.totalMem, 6000ll << 20);
  EXPECT_EQ(Device::totalMemory(), 6000ll << 20);

  EXPECT_THROW(Activity::current().getApplicationContext().getSystemService("window"), BridgeError);
  // The manager was obtained before the failure was set and still fails, as the setting is looked
  // at when the query is made.
  Phone::Current().setMemoryInfoFailure("SecurityException: denied");
  try {
    manager.getMemoryInfo(memory);
    // Reached only if the query did not throw.
    ADD_FAILURE() << "the query should fail";
  } catch (const BridgeError& error) {
    EXPECT_STREQ(error.what(), "SecurityException: denied");
  }
  // The new engine's phone has neither the failure nor the 6000 MiB set above.
  Restart();
  EXPECT_GT(Device::totalMemory(), 0) << "the machine's memory unless set";
}

}  // namespace
}  // namespace os
