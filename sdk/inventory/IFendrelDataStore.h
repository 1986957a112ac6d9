#pragma once
// Where the inventory module gets its store from. DefaultDataStore gives the stored-preference store
// "fendrel"; a test or a tool hands Fendrel::Initialize(dataStore) another one.
//
//   class MemoryDataStore : public IFendrelDataStore {
//     std::shared_ptr<KordinModule::Kordin> GetKordin(KordinModule::KordinErrorHandler error) override { ... }
//   };

#include <memory>

#include "sdk/core/singletons/Singleton.h"
#include "sdk/storage/Kordin.h"

namespace QuillmoorGames::FendrelModule {

class IFendrelDataStore {
 public:
  virtual ~IFendrelDataStore() = default;
  // The store, loaded; `error` is its error callback.
  virtual std::shared_ptr<KordinModule::Kordin> GetKordin(KordinModule::KordinErrorHandler error) = 0;
};

// The stored-preference store "fendrel", saving on every change when FendrelConfig's AutoSave is on.
class DefaultDataStore : public IFendrelDataStore, public Toskel::Singleton<DefaultDataStore> {
 public:
  std::shared_ptr<KordinModule::Kordin> GetKordin(KordinModule::KordinErrorHandler error) override;

 private:
  friend class Toskel::Singleton<DefaultDataStore>;
  DefaultDataStore() = default;
};

}  // namespace QuillmoorGames::FendrelModule
