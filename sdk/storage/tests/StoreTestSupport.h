#pragma once
// The setting of the store tests: fresh process state, a log capture, and an engine whose
// persistent-data folder and content folder are a temporary folder of the test's own. Restart()
// ends the engine (its stored preferences go to disk) and starts a new one on the same folders, as
// the next run of the game would.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/StoredPreferences.h"
#include "sdk/core/testing/FreshState.h"
#include "sdk/storage/Kordin.h"
#include "sdk/storage/KordinError.h"

namespace QuillmoorGames::KordinModule::testing {

// The two places a store is kept, for tests that hold for both.
enum class Backing { Preferences, File };
const char* ToString(Backing backing);
inline constexpr Backing kBothBackings[] = {Backing::Preferences, Backing::File};

class StoreTest : public ::testing::Test {
 protected:
  StoreTest();
  ~StoreTest() override;

  void Restart();
  // Writes content/Resources/Config/KordinConfig.json (read by stores made after it, in a new engine).
  void WriteConfig(const std::string& json);

  engine::StoredPreferences& prefs() { return engine::StoredPreferences::Current(); }
  std::string FilePath(const std::string& id) const { return (folder_ / "data" / (id + ".kordin")).string(); }
  std::vector<std::uint8_t> FileBytes(const std::string& path) const;
  void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const;
  // Names in the persistent-data folder, sorted (the stored preferences' own files left out).
  std::vector<std::string> DataFiles() const;

  // The store of that backing (Kordin::PlayerPrefs or Kordin::PersistentPath).
  std::shared_ptr<Kordin> Open(Backing backing, const std::string& id, KordinErrorHandler onError = {},
                               bool autosave = false);
  // The blob as the backing keeps it (decoded from base64 for the preferences); empty when none.
  std::vector<std::uint8_t> StoredBlob(Backing backing, const std::string& id);
  // Puts a blob where the store of that backing reads it.
  void PutBlob(Backing backing, const std::string& id, const std::vector<std::uint8_t>& blob);

  // An error handler that counts what it is told.
  KordinErrorHandler CountErrors() {
    return [this](KordinError error) { errors.push_back(error); };
  }

  std::filesystem::path folder_;
  Toskel::testing::FreshState fresh;
  engine::LogCapture log;
  std::unique_ptr<engine::Engine> engine;
  std::vector<KordinError> errors;
};

}  // namespace QuillmoorGames::KordinModule::testing
