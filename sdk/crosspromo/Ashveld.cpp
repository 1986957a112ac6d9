#include "sdk/crosspromo/Ashveld.h"

#include <utility>

#include "sdk/remoteconfig/Cavish.h"
#include "sdk/core/module/WaitForModule.h"

namespace QuillmoorGames::AshveldModule {

using Toskel::InitializationResult;
using Toskel::Managers::TimeoutManager;

Models::CrossPromoData Ashveld::CrossPromoData() {
  std::shared_ptr<AshveldConfig> config = Config();
  return config ? config->CrossPromoData : Models::CrossPromoData{};
}

bool Ashveld::CanShowCrossPromo() {
  std::shared_ptr<AshveldConfig> config = Config();
  return Instance().Ready() && config && !config->CrossPromoData.Promos.empty();
}

std::vector<std::string> Ashveld::ImageUrls(const Models::CrossPromoData& data) {
  std::vector<std::string> urls;
  for (const auto& [key, promo] : data.Promos) {
    for (const auto* list : {&promo.hrImages, &promo.mrImages, &promo.lrImages}) {
      urls.insert(urls.end(), list->begin(), list->end());
    }
  }
  return urls;
}

void Ashveld::Initialize(SetResult setResult) {
  _resultCallback = std::move(setResult);
  Toskel::WaitForModule(CavishModule::Cavish::Instance(), "Ashveld", *logger_,
                        lifetime().Guard([this](InitializationResult) { StartAfterRemoteSettings(); }));
}

void Ashveld::StartAfterRemoteSettings() {
  if (TimeoutManager* manager = TimeoutManager::Instance()) {
    timeout_ = manager->StartListeningForTimeout(TimeoutManager::InitializationContext, [this] { OnTimeout(); });
  }
  StartModule();
}

void Ashveld::StartModule() {
  // The download cache's import and the pass that caches ImageUrls(CrossPromoData()) come here;
  // the pass ends with CompleteStart.
  CompleteStart();
}

void Ashveld::CompleteStart() {
  timeout_.Disconnect();
  _resultCallback(InitializationResult::Initialized);
}

void Ashveld::OnTimeout() {
  SetFailureReason(Toskel::FailureReason::Timeout);
  if (_resultCallback) _resultCallback(InitializationResult::FailedToInitialize);
}

}  // namespace QuillmoorGames::AshveldModule
