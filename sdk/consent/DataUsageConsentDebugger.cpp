/*
 * Fills the consent module's debug page with rows and buttons that read or change
 * DataUsageConsentManager's state. The status rows hold lambdas that ask the manager again when
 * they are evaluated, while the rows for consent data hold values computed once at the module's
 * final state. Buttons call back into the manager or its consent service. Rows that depend on a
 * consent service are added only if one exists while the page is being set up.
 */
#include "sdk/consent/DataUsageConsentManager.h"

#include <string>

#include "sdk/core/SimpleTypeName.h"
#include <bitset>
#include <cstdint>
#include <vector>

namespace QuillmoorGames::DataUsageConsent {

namespace {

// Ends each id with a semicolon, the last included: 2 and 5 give "2;5;". No ids give an empty
// text.
std::string Ids(const std::vector<int>& ids) {
  std::string text;
  for (int id : ids) text += std::to_string(id) + ";";
  return text;
}

// Bit i stands for number i + 1, so bits 0 and 2 set give "1;3;".
template <std::size_t N>
std::string Numbers(const std::bitset<N>& bits) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i) {
    if (bits[i]) text += std::to_string(i + 1) + ";";
  }
  return text;
}

}  // namespace

void DataUsageConsentDebugger::InitializeRequiredParameters() {
  ModuleDebugger::InitializeRequiredParameters();
  if (DataUsageConsentManager::ConsentService* service = DataUsageConsentManager::Service()) {
    // Read through the module each time: once the module drops the service the row shows false.
    AddRequiredView(
        SimpleTypeName(typeid(*service)),
        [] {
          DataUsageConsentManager::ConsentService* kept = DataUsageConsentManager::Service();
          return kept && kept->Ready();
        },
        nullptr, kLowest + 5);
  }
  AddRequiredView("UserAdTracking", [] { return ToString(DataUsageConsentManager::UserAdTracking()); }, nullptr, kLowest + 11);
  AddRequiredView("CurrentArea", [] { return ToString(DataUsageConsentManager::CurrentArea()); }, nullptr, kLowest + 12);
  AddRequiredView("GeoLocationFetchingFailed", [] { return DataUsageConsentManager::GeoLocationFetchingFailed(); },
                  nullptr, kLowest + 14);
  AddRequiredView("IsConsentRequiredInThisLocationFromCmp",
                  [] { return DataUsageConsentManager::IsConsentRequiredInThisLocationFromCmp(); }, nullptr, kLowest + 15);
  AddRequiredView("ShouldCollectConsentFromCmp", [] { return DataUsageConsentManager::ShouldCollectConsentFromCmp(); },
                  nullptr, kLowest + 16);
}

void DataUsageConsentDebugger::InitializeOptionalParameters() {
  AddOptionalButton("SetUserConsentToYes", [] { DataUsageConsentManager::SetUserConsent(UserResponse::Yes); }, 0);
  AddOptionalButton("SetUserConsentToNo", [] { DataUsageConsentManager::SetUserConsent(UserResponse::No); }, 0);
  AddOptionalButton("SetUserConsentToUnknown", [] { DataUsageConsentManager::SetUserConsent(UserResponse::Unknown); }, 0);
  AddOptionalView(
      "DataRegulationLookupService",
      [] {
        // Either the settings or the lookup may be missing; the row then shows an empty text
        // instead of dereferencing null.
        std::shared_ptr<DataUsageConsentConfig> config = DataUsageConsentManager::Config();
        std::shared_ptr<IGetAreaResultAsyncHandler> lookup = config ? config->DataRegulationLookupService.get() : nullptr;
        return lookup ? SimpleTypeName(typeid(*lookup)) : std::string();
      },
      nullptr, kLowest + 100);
  AddOptionalView(
      "PreATTPopupEnabled",
      [] {
        std::shared_ptr<DataUsageConsentConfig> config = DataUsageConsentManager::Config();
        return config && config->PreATTPopupEnabled;
      },
      nullptr, kLowest + 101);
  // Without a service the method ends here: no country or region rows, no service buttons, and no
  // later data rows either, because the WhenReady call below is skipped too.
  if (!DataUsageConsentManager::Service()) return;
  AddOptionalView("CountryCode", [] { return DataUsageConsentManager::CountryCode().value_or(""); }, nullptr, kLowest + 17);
  AddOptionalView("RegionCode", [] { return DataUsageConsentManager::RegionCode().value_or(""); }, nullptr, kLowest + 18);
  // Wraps a service method as a button action. The service is looked up on each press, so a press
  // after it has gone does nothing, and no stale pointer is kept.
  auto onService = [](void (DataUsageConsentManager::ConsentService::*call)()) {
    return [call] {
      if (DataUsageConsentManager::ConsentService* service = DataUsageConsentManager::Service()) (service->*call)();
    };
  };
  AddOptionalButton("LogTCFData", onService(&DataUsageConsentManager::ConsentService::LogTCFData), kLowest + 300);
  AddOptionalButton("LogACData", onService(&DataUsageConsentManager::ConsentService::LogACData), kLowest + 301);
  AddOptionalButton("ShowBasicConsentForm", onService(&DataUsageConsentManager::ConsentService::ShowBasicConsentForm),
                    kLowest + 302);
  AddOptionalButton("ShowAdvancedConsentForm",
                    onService(&DataUsageConsentManager::ConsentService::ShowAdvancedConsentForm), kLowest + 303);
  // The data rows are computed once, at the module's final state.
  DataUsageConsentManager::Instance().WhenReady([this](Toskel::InitializationResult) {
    // Runs with a captured this, so the debugger has to live until the module reports. The counter
    // gives successive map entries successive trailing numbers.
    int index = 0;
    for (const auto& [templateId, consent] : DataUsageConsentManager::ConsentMap()) {
      AddOptionalView(templateId, [consent = consent] { return consent; }, nullptr, kLowest + 300 + index++);
    }
    // A null TcfMap() leaves out its four rows; the text is built here and copied into them, so
    // they do not need the pointer later.
    if (const TcfCoreString* tcf = DataUsageConsentManager::TcfMap()) {
      AddOptionalView("VendorConsents", [text = Ids(tcf->vendorConsents.Ids())] { return text; }, nullptr, kLowest + 400);
      AddOptionalView("VendorLegitimateInterests", [text = Ids(tcf->vendorLegitimateInterests.Ids())] { return text; },
                      nullptr, kLowest + 401);
      AddOptionalView("PurposeConsents", [text = Numbers(tcf->purposesConsent)] { return text; }, nullptr, kLowest + 402);
      AddOptionalView("PurposeLegitimateInterests", [text = Numbers(tcf->purposesLITransparency)] { return text; },
                      nullptr, kLowest + 403);
    }
    // The ids are 64-bit and so do not fit Ids(), which takes int; the same number-and-semicolon
    // form is built by hand.
    if (const std::vector<std::uint64_t>* atp = DataUsageConsentManager::AtpMap()) {
      std::string text;
      for (std::uint64_t id : *atp) text += std::to_string(id) + ";";
      AddOptionalView("ATPs", [text] { return text; }, nullptr, kLowest + 404);
    }
  });
}

}  // namespace QuillmoorGames::DataUsageConsent
