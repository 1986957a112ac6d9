#pragma once
// A consent platform on the service base, as the real one is built, whose answers the test sets:
// whether consent is required here, the consent map, the TC and AC strings, the area. Tests of
// the consent module drive its start through `report`; tests of a consent user register it and
// raise `updated`.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Signal.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/core/module/Service.h"

namespace QuillmoorGames::DataUsageConsent::testing {

class ProbeCmpConfig : public IDataUsageConsentServiceConfig {};

// A consent platform on the service base, as the real one is built.
class ProbeCmpService : public Toskel::Service<ProbeCmpService, DataUsageConsentManager, DataUsageConsentConfig,
                                               DataUsageConsentDebugger>,
                        public IDataUsageConsentService<ProbeCmpConfig> {
 public:
  void Initialize() override { Service::Initialize(); }
  void WhenReady(ReadyCallback callback) override { Service::WhenReady(std::move(callback)); }
  bool Ready() const override { return Service::Ready(); }
  Utilities::ILog& Logger() override { return *logger_; }

  std::shared_ptr<ProbeCmpConfig> ServiceConfig() const override { return config_; }
  bool IsConsentRequiredInThisLocation() const override { return required; }
  bool ShouldCollectConsent() const override { return shouldCollect; }
  engine::Sink<void()> BasicConsentFormClosed() override { return basicClosed; }
  engine::Sink<void()> AdvancedConsentFormClosed() override { return advancedClosed; }
  engine::Sink<void()> ConsentUpdated() override { return updated; }
  std::optional<Area> CurrentArea() const override { return area; }
  const ConsentMapType* ConsentMap() const override { return map ? &*map : nullptr; }
  std::optional<std::string> TCString() const override { return tc; }
  std::optional<std::string> ACString() const override { return ac; }
  std::optional<std::string> CountryCode() const override { return "DE"; }
  std::optional<std::string> RegionCode() const override { return std::nullopt; }
  void ShowBasicConsentForm() override { ++basicShown; }
  void ShowAdvancedConsentForm() override { ++advancedShown; }
  void LogTCFData() override {}
  void LogACData() override {}

  bool required = false;
  bool shouldCollect = false;
  std::optional<Area> area;
  std::optional<ConsentMapType> map;
  std::optional<std::string> tc, ac;
  engine::Signal<void()> basicClosed, advancedClosed, updated;
  int starts = 0;
  int basicShown = 0;
  int advancedShown = 0;
  SetResult report;

 protected:
  void RegisterToModule() override { DataUsageConsentManager::RegisterService(this); }
  void Initialize(SetResult setResult) override {
    ++starts;
    report = std::move(setResult);
  }

 private:
  std::shared_ptr<ProbeCmpConfig> config_ = std::make_shared<ProbeCmpConfig>();
  std::shared_ptr<Utilities::Logger> logger_ = Utilities::LogManager::GetLogger("ProbeCmpService");
};

}  // namespace QuillmoorGames::DataUsageConsent::testing
