#pragma once
// IAttributionInfo: the install attribution the attribution vendor reports (network, campaign,
// tracker, cost ...), read-only. NullAttribution stands for it while none is known: every text
// empty and a cost amount of 0.
//
//   attribution->GetAttributionWhenReady([](const IAttributionInfo& info) { Use(info.trackerName()); });

#include <functional>
#include <optional>
#include <string>

namespace QuillmoorGames::OndrelModule::Services::Adjust {

class IAttributionInfo {
 public:
  virtual ~IAttributionInfo() = default;
  virtual std::string network() const = 0;
  virtual std::string adgroup() const = 0;
  virtual std::string campaign() const = 0;
  virtual std::string creative() const = 0;
  virtual std::string clickLabel() const = 0;
  virtual std::string trackerName() const = 0;
  virtual std::string trackerToken() const = 0;
  virtual std::string costType() const = 0;
  virtual std::optional<double> costAmount() const = 0;
  virtual std::string costCurrency() const = 0;
  virtual std::string fbInstallReferrer() const = 0;
};

// The one listener of attribution changes.
using AttributionChangedDelegate = std::function<void(const IAttributionInfo& attributionInfo)>;

class NullAttribution final : public IAttributionInfo {
 public:
  // The one process-wide object, made on first use.
  static const NullAttribution& Instance();

  std::string network() const override { return {}; }
  std::string adgroup() const override { return {}; }
  std::string campaign() const override { return {}; }
  std::string creative() const override { return {}; }
  std::string clickLabel() const override { return {}; }
  std::string trackerName() const override { return {}; }
  std::string trackerToken() const override { return {}; }
  std::string costType() const override { return {}; }
  // Known and 0, not unknown.
  std::optional<double> costAmount() const override { return 0.0; }
  std::string costCurrency() const override { return {}; }
  std::string fbInstallReferrer() const override { return {}; }
};

}  // namespace QuillmoorGames::OndrelModule::Services::Adjust
