/*
 * Runs the module's start as a chain of callbacks and answers consent queries from the state that
 * chain leaves behind. The start waits for the privacy policy, settles the area, then goes through
 * the registered service's form or the module's own popup, and its paths meet in Finish, which
 * hands over the result. Separately, each update from the service is written to the store, read
 * back, parsed, and only then announced. The static queries work on the single instance: template
 * ids are looked up in the service's live map, vendor and ATP ids in the parsed copies of the
 * stored strings. Work that resumes later is tied to the module's lifetime, so it does not touch a
 * module that is gone.
 */
#include "sdk/consent/DataUsageConsentManager.h"

#include <algorithm>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/ObjectFile.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/engine/Time.h"
#include "sdk/consent/ConsentPromptViewBase.h"
#include "sdk/core/SimpleTypeName.h"
#include "sdk/core/managers/CoroutineManager.h"
#include "sdk/core/utilities/CorvaneMainThreadDispatcher.h"
#include "sdk/consent/tcf/AdditionalConsent.h"
#include "sdk/localization/Pellinor.h"
#include "sdk/privacy/PrivacyPolicy.h"
#include "sdk/storage/Kordin.h"
#include "sdk/storage/KordinPlayerPrefs.h"

namespace QuillmoorGames::KordinModule {

// The consent map is kept as a dictionary of text to bool.
template <>
struct KordinValue<std::map<std::string, bool>> {
  // The key and value types are set explicitly, so an empty map is still written as a dictionary
  // of text to bool. Entries follow the sorted order of std::map, so equal maps give the same
  // sequence.
  static StoredValue ToStored(const std::map<std::string, bool>& map) {
    Dictionary dictionary;
    dictionary.keyType = TypeRef::String();
    dictionary.valueType = TypeRef::Of(PrimitiveType::Boolean);
    for (const auto& [id, consent] : map) dictionary.entries.push_back({StoredValue(id), StoredValue(consent)});
    return StoredValue(std::move(dictionary));
  }
  // Tells "nothing stored" from "something else stored": null reads as an empty map, while a value
  // that is no dictionary gives nullopt. If a key occurs twice, the later entry wins.
  static std::optional<std::map<std::string, bool>> FromStored(const StoredValue& stored) {
    if (stored.IsNull()) return std::map<std::string, bool>();
    const Dictionary* dictionary = stored.TryGet<Dictionary>();
    if (!dictionary) return std::nullopt;
    std::map<std::string, bool> map;
    for (const DictionaryEntry& entry : dictionary->entries) {
      const std::string* id = entry.key.TryGet<std::string>();
      const bool* consent = entry.value.TryGet<bool>();
      // One entry of the wrong type rejects the whole map, so a caller does not get a partial set
      // of consents that looks complete.
      if (!id || !consent) return std::nullopt;
      map[*id] = *consent;
    }
    return map;
  }
};

}  // namespace QuillmoorGames::KordinModule

namespace QuillmoorGames::DataUsageConsent {

using Toskel::InitializationResult;
using Toskel::Utilities::CorvaneMainThreadDispatcher;

namespace {

// Asynchronous waits of the module end with CoroutineManager.
engine::CancellationToken HostToken() {
  // The token is fetched at each call because the manager may not exist yet or may have gone;
  // without one the wait gets a default token.
  if (auto* host = Toskel::Managers::CoroutineManager::Instance()) return host->destroyCancellationToken();
  return {};
}

// Accepts the numbers from 0 up to that of UserResponse::No. An answer added to the enum with a
// higher number would read as Unknown until this bound is raised.
bool IsUserResponse(int value) { return value >= 0 && value <= static_cast<int>(UserResponse::No); }

// Used for log lines only: {"7", "12"} becomes "7, 12", and an empty list becomes "None" so that
// the line does not end in nothing.
std::string Joined(const std::vector<std::string>& ids) {
  if (ids.empty()) return "None";
  std::string text;
  for (const std::string& id : ids) text += (text.empty() ? "" : ", ") + id;
  return text;
}


}  // namespace

DataUsageConsentManager::~DataUsageConsentManager() = default;

KordinModule::KordinPlayerPrefs& DataUsageConsentManager::Store() {
  // The store is opened at first use and then held by the module, so readers and the consent
  // update work on the same object.
  if (!store_) store_ = KordinModule::Kordin::PlayerPrefs(std::string(StoreId), {}, false);
  return *store_;
}

// ---- hooks and registration ----

void DataUsageConsentManager::PreInitialize() {
  DataUsageConsentManager& module = Instance();
  std::shared_ptr<DataUsageConsentConfig> config = Config();
  std::shared_ptr<IGetAreaResultAsyncHandler> lookup = config ? config->DataRegulationLookupService.get() : nullptr;
  if (lookup) {
    try {
      // Only a throw from the call itself is caught here. A lookup that fails later does so
      // through its task, which DecideArea examines.
      module.lookupTask_ = lookup->GetResultAsync();
      return;
    } catch (const std::exception& error) {
      // A lookup promises never to fail; one that does counts as one that failed to fetch.
      module.logger_->Error("Error while fetching data regulation", error);
      module.lookupTask_ = engine::FromResult(Area::Safe);
      return;
    }
  }
  module.logger_->Error("DataRegulationLookupService is null, service won't be initialized");
  // An already completed task lets DecideArea run its usual race: the lookup wins at once with
  // Safe, and the start is not counted as timed out.
  module.lookupTask_ = engine::FromResult(Area::Safe);
}

// The first service wins and later ones are ignored. The pointer is not owned, so the service must
// outlive its use here. Registration has to come before the area is decided, because ServiceStep
// looks at the pointer once and goes to the default flow when it is null.
void DataUsageConsentManager::RegisterService(ConsentService* service) {
  DataUsageConsentManager& module = Instance();
  if (!module.service_) module.service_ = service;
  // Logs the class of the kept service, which may differ from the one just passed in. The check
  // matters because typeid on a dereferenced null pointer throws std::bad_typeid.
  if (module.service_) module.logger_->Debug("Registering Service: " + SimpleTypeName(typeid(*module.service_)));
}

DataUsageConsentManager::ConsentService* DataUsageConsentManager::Service() { return Instance().service_; }

// ---- queries ----

Area DataUsageConsentManager::CurrentArea() {
  DataUsageConsentManager& module = Instance();
  if (module.service_) {
    // A service that knows the area overrules the lookup; area_ is the fallback when it has no
    // opinion.
    if (std::optional<Area> area = module.service_->CurrentArea()) return *area;
  }
  return module.area_;
}

bool DataUsageConsentManager::GeoLocationFetchingFailed() { return Instance().geoLocationFetchingFailed_; }

bool DataUsageConsentManager::IsConsentRequiredInThisLocationFromCmp() {
  ConsentService* service = Service();
  // The false given without a service is what makes the three GetConsent overloads answer Yes in
  // that case.
  return service && service->IsConsentRequiredInThisLocation();
}

bool DataUsageConsentManager::ShouldCollectConsentFromCmp() {
  ConsentService* service = Service();
  return service && service->ShouldCollectConsent();
}

std::optional<std::string> DataUsageConsentManager::CountryCode() {
  ConsentService* service = Service();
  return service ? service->CountryCode() : std::nullopt;
}

std::optional<std::string> DataUsageConsentManager::RegionCode() {
  ConsentService* service = Service();
  return service ? service->RegionCode() : std::nullopt;
}

void DataUsageConsentManager::ShowBasicConsentForm() {
  if (ConsentService* service = Service()) service->ShowBasicConsentForm();
}

void DataUsageConsentManager::ShowAdvancedConsentForm() {
  if (ConsentService* service = Service()) service->ShowAdvancedConsentForm();
}

engine::Signal<void()>& DataUsageConsentManager::ConsentUpdated() { return Instance().consentUpdated_; }

UserResponse DataUsageConsentManager::UserConsent() {
  const int stored = engine::StoredPreferences::Current().GetInt(UserConsentKey, 0);
  // Stored preferences are outside input: a number that is no answer means none was given.
  return IsUserResponse(stored) ? static_cast<UserResponse>(stored) : UserResponse::Unknown;
}

void DataUsageConsentManager::SetUserConsent(UserResponse response) {
  // This stored number outlives the run: at the next start DefaultFlow finds it and finishes
  // without opening the popup.
  engine::StoredPreferences::Current().SetInt(UserConsentKey, static_cast<int>(response));
  Instance().logger_->InfoFormat("Setting user consent as {0}", response);
}

UserResponse DataUsageConsentManager::GetConsent(std::string_view templateID) {
  Utilities::ILog& log = *Instance().logger_;
  const std::string id(templateID);
  if (!IsConsentRequiredInThisLocationFromCmp()) {
    log.Debug("Consent not required in this location from CMP. Returning Yes for " + id);
    return UserResponse::Yes;
  }
  // Service() can't be null here, since the check above returns true only with a service. The map
  // is the service's current one, not the stored copy that ConsentMap() reads.
  const ConsentService::ConsentMapType* map = Service()->ConsentMap();
  if (!map) {
    log.Warn("ConsentMap is null. Returning Unknown");
    return UserResponse::Unknown;
  }
  auto found = map->find(id);
  // A missing entry is Unknown rather than No, so callers can tell a template the platform did not
  // list from one the player refused.
  if (found == map->end()) {
    log.Warn("Consent for " + id + " is not found in ConsentMap. Returning Unknown");
    return UserResponse::Unknown;
  }
  log.DebugFormat("Consent for {0} is {1}", id, found->second);
  return found->second ? UserResponse::Yes : UserResponse::No;
}

UserResponse DataUsageConsentManager::GetConsent(int vendorID, const std::vector<int>& purposeIDs) {
  Utilities::ILog& log = *Instance().logger_;
  // Queries are frequent: the purposes are written out only for a line that is written.
  auto purposes = [&purposeIDs] {
    std::string text;
    for (std::size_t index = 0; index < purposeIDs.size(); ++index) {
      // The separator goes before each item but the first, so {1, 3} is written as "1, 3".
      text += (index ? ", " : "") + std::to_string(purposeIDs[index]);
    }
    return text;
  };
  if (!IsConsentRequiredInThisLocationFromCmp()) {
    if (log.IsDebugEnabled()) {
      log.DebugFormat("Consent is not required in this location from CMP. Returning Yes for vendor {0} and purposes {1}",
                      vendorID, purposes());
    }
    return UserResponse::Yes;
  }
  // Unlike template ids, vendors are judged by the last stored string that could be parsed, not by
  // asking the service.
  const std::optional<TcfCoreString>& tcf = Instance().tcfMap_;
  if (!tcf) {
    log.WarnFormat("TcfMap is null. Returning Unknown for vendor {0} and purposes {1}", vendorID, purposes());
    return UserResponse::Unknown;
  }
  // The two legal bases are kept apart: a vendor's consent counts only with the purpose's consent,
  // and its legitimate interest only with the purpose's legitimate interest.
  const bool consent = tcf->vendorConsents.Contains(vendorID);
  const bool legitimateInterest = tcf->vendorLegitimateInterests.Contains(vendorID);
  if (!consent && !legitimateInterest) {
    log.WarnFormat(
        "Vendor {0} isn't in the vendor consents list or vendor legitimate interests list. Returning No for vendor {1} "
        "and purposes {2}",
        vendorID, vendorID, purposes());
    return UserResponse::No;
  }
  // Starting from false is what makes an empty purpose list answer No.
  bool result = false;
  // Example: a vendor with consent only is asked about {1, 2}, and the string consents to purpose
  // 1 but not 2. Purpose 1 sets the result to true, purpose 2 matches neither branch and sets it
  // to false, and the answer is No.
  for (const int purpose : purposeIDs) {
    if (consent && tcf->IsPurposeConsented(purpose)) {
      log.DebugFormat("Vendor {0} has consent for purpose id {1}", vendorID, purpose);
      result = true;
    } else if (legitimateInterest && tcf->IsPurposeLegitimateInterest(purpose)) {
      log.DebugFormat("Vendor {0} has legitimate interest for purpose id {1}", vendorID, purpose);
      result = true;
    } else {
      log.WarnFormat("Vendor {0} doesn't have consent or legitimate interest for purpose id {1}", vendorID, purpose);
      result = false;
      // Without leaving the loop here, a later purpose that passes would set the result back to
      // true and hide the refusal.
      break;
    }
  }
  if (log.IsDebugEnabled()) log.DebugFormat("Returning {0} for vendor {1} and purposes {2}", result, vendorID, purposes());
  return result ? UserResponse::Yes : UserResponse::No;
}

UserResponse DataUsageConsentManager::GetConsent(std::uint64_t providerID) {
  Utilities::ILog& log = *Instance().logger_;
  if (!IsConsentRequiredInThisLocationFromCmp()) {
    log.DebugFormat("Consent is not required in this location from CMP. Returning Yes for Google ATP ID: {0}.",
                    providerID);
    return UserResponse::Yes;
  }
  const std::optional<std::vector<std::uint64_t>>& atp = Instance().atpMap_;
  if (!atp) {
    log.WarnFormat("AtpMap is null. Returning Unknown for Google ATP {0}", providerID);
    return UserResponse::Unknown;
  }
  // The list holds the consented ids only, so No covers both an id that was disclosed without
  // consent and one the string does not mention.
  const UserResponse answer =
      std::find(atp->begin(), atp->end(), providerID) != atp->end() ? UserResponse::Yes : UserResponse::No;
  log.DebugFormat("Consent for Google ATP ID: {0} is {1}", providerID, answer);
  return answer;
}

// ---- the stored consent update and its parses ----

DataUsageConsentManager::ConsentService::ConsentMapType DataUsageConsentManager::ConsentMap() {
  // Reads the stored copy through the KordinValue conversion above, with an empty map as the
  // default. It can be read without a service, unlike the live map GetConsent uses.
  return Instance().Store().Get<ConsentService::ConsentMapType>(ConsentMapKey, {});
}

std::string DataUsageConsentManager::TcString() { return Instance().Store().Get<std::string>(TcStringKey, {}); }

std::string DataUsageConsentManager::AcString() { return Instance().Store().Get<std::string>(AcStringKey, {}); }

const TcfCoreString* DataUsageConsentManager::TcfMap() {
  const std::optional<TcfCoreString>& map = Instance().tcfMap_;
  // The pointer leads into the module's own member. A later parse replaces the contents, so
  // callers should read it afresh after a consent update instead of holding on to parts of it.
  return map ? &*map : nullptr;
}

const std::vector<std::uint64_t>* DataUsageConsentManager::AtpMap() {
  // As with TcfMap, the result points at live state: the next successful parse assigns a new list
  // and invalidates iterators into the old one.
  const std::optional<std::vector<std::uint64_t>>& map = Instance().atpMap_;
  return map ? &*map : nullptr;
}

void DataUsageConsentManager::ParseTcString() {
  DataUsageConsentManager& module = Instance();
  // The text comes from the store and not from the service, so this also works when the service
  // failed and only an earlier run's string is left.
  const std::string text = TcString();
  if (text.empty()) {
    module.logger_->Error("TCString is null or empty");
    return;
  }
  TcfCoreStringRead read = DecodeTcString(text);
  if (!read.value) {
    module.logger_->Error("TCString can't be read: " + read.error);
    return;
  }
  module.tcfMap_ = std::move(read.value);
  // The dump is large; it is made only when it would be written.
  if (module.logger_->IsDebugEnabled()) module.logger_->Debug(module.tcfMap_->ToJson().dump(2));
}

void DataUsageConsentManager::ParseAcString() {
  DataUsageConsentManager& module = Instance();
  const std::string text = AcString();
  if (text.empty()) {
    module.logger_->Error("ACString is null or empty");
    return;
  }
  AdditionalConsentRead read = ReadAdditionalConsent(text);
  if (!read.value) {
    module.logger_->Error("The AC string is not in the expected format.");
    return;
  }
  // The numeric ids are kept for lookups by GetConsent; the version and the two text lists serve
  // the log only.
  module.atpMap_ = read.value->atpIds;
  module.logger_->Debug("AC String Version: " + read.value->version);
  module.logger_->Debug("User-Consented ATP IDs: " + Joined(read.value->consented));
  module.logger_->Debug("Disclosed ATP IDs: " + Joined(read.value->disclosedOnly));
}

bool DataUsageConsentManager::IsATTRequired() { return Instance().isATTRequired_; }
void DataUsageConsentManager::SetIsATTRequired(bool required) { Instance().isATTRequired_ = required; }
UserAdTrackingState DataUsageConsentManager::UserAdTracking() { return Instance().userAdTracking_; }

// ---- start ----

void DataUsageConsentManager::Initialize(SetResult setResult) {
  // Kept before anything else because the call returns long before the start is over; Finish uses
  // it at the end of whichever flow ran.
  setResult_ = std::move(setResult);
  Localization::Pellinor::Instance()->Initialize();
  PrivacyPolicyPopup::PrivacyPolicy& privacy = PrivacyPolicyPopup::PrivacyPolicy::Instance();
  if (!privacy.Ready()) {
    logger_->Warn("PrivacyPolicy is required for DataUsageConsentManager. Will continue after PrivacyPolicy initialization");
  }
  privacy.WhenReady(lifetime().Guard([this](InitializationResult) { DecideArea(); }));
}

engine::Task<void> DataUsageConsentManager::DecideArea() {
  // Taken before the first suspension and held in the coroutine itself, so it can still be asked
  // after the wait when the module may no longer exist.
  const engine::CancellationToken gone = lifetime().token();
  logger_->InfoFormat("User Response: {0}", UserConsent());
  if (!lookupTask_.valid()) PreInitialize();  // a start before the load-time hooks ran
  engine::Task<void> timeout = engine::Delay(LookupTimeoutSeconds, HostToken());
  // The order in the list gives the winner its number: 0 is the lookup, 1 the timeout. Swapping
  // the two would swap the branches below.
  engine::Task<std::size_t> first = engine::WhenAny({lookupTask_, timeout});
  const std::size_t winner = co_await first;
  // This has to come before any member is touched, since `this` may be dangling once the wait is
  // over.
  if (gone.isCancellationRequested()) co_return;

  if (winner == 0) {
    area_ = Area::Safe;
    // Winning the race only means the task ended, perhaps with an exception, so success is checked
    // before the result is taken. A failed lookup leaves the area Safe but does not set the
    // timeout flag, so the start can still report Initialized.
    if (lookupTask_.isCompletedSuccessfully()) {
      area_ = lookupTask_.Get();
    } else {
      logger_->Error("Error while fetching data regulation",
                     std::runtime_error(engine::DescribeException(lookupTask_.exception())));
    }
  } else {
    area_ = Area::Safe;
    logger_->Warn("GDPR fetching timeout");
    // Finish reads this flag much later and turns it into FailedToInitialize. A lookup result that
    // arrives after this point is not used.
    geoLocationFetchingFailed_ = true;
  }
  logger_->InfoFormat("User Area: {0}", area_);
  // Safe may be the lookup's real answer or the fallback after an error or a timeout; in each case
  // the service is dropped, and ServiceStep then takes the default flow.
  if (area_ == Area::Safe) {
    logger_->Debug("User area is safe; thus, overriding the service as null.");
    service_ = nullptr;
  }
  ServiceStep();
}

void DataUsageConsentManager::ServiceStep() {
  if (!service_) {
    logger_->Warn("No service registered. Continuing with default consent flow...");
    DefaultFlow();
    return;
  }
  logger_->Debug("Initializing Service: " + SimpleTypeName(typeid(*service_)));
  // Connected before Initialize so that an update raised while the service is starting is not
  // missed.
  serviceConsentUpdated_ = service_->ConsentUpdated().Connect(lifetime().Guard([this] { ServiceOnConsentUpdated(); }));
  service_->Initialize();
  service_->WhenReady(lifetime().Guard([this](InitializationResult result) { OnServiceReady(result); }));
}

void DataUsageConsentManager::OnServiceReady(InitializationResult result) {
  if (result != InitializationResult::Initialized) {
    logger_->Warn("Service failed to initialize. Continuing with default consent flow...");
    // The failed service may have sent no update in this run, so the TC string saved by an earlier
    // one is loaded to fill TcfMap.
    ParseTcString();
    DefaultFlow();
    return;
  }
  logger_->DebugFormat("Consent required from CMP: {0}", ShouldCollectConsentFromCmp());
  logger_->DebugFormat("Consent collected from CMP: {0}", IsConsentRequiredInThisLocationFromCmp());
  // The order decides who asks. The platform's wish to collect consent comes first, even when an
  // answer is already stored; next a stored answer ends the start; only with neither does the
  // default flow open the popup.
  if (ShouldCollectConsentFromCmp()) {
    logger_->Debug("Consent required from CMP. Starting CMP Consent Flow...");
    ConsentPlatformFlow();
  } else if (const UserResponse given = UserConsent(); given != UserResponse::Unknown) {
    logger_->Debug("UserConsent is already given: " + ToString(given) + ". Finishing initialization...");
    Finish();
  } else {
    logger_->Debug("Consent not required from CMP and UserConsent is unknown. Starting Default Consent Flow...");
    DefaultFlow();
  }
}

// Stores, saves, parses and announces, in that order. It stays connected after the start, so it
// also handles choices the player changes later.
void DataUsageConsentManager::ServiceOnConsentUpdated() {
  KordinModule::KordinPlayerPrefs& store = Store();
  const ConsentService::ConsentMapType* map = service_ ? service_->ConsentMap() : nullptr;
  const std::optional<std::string> tcString = service_ ? service_->TCString() : std::nullopt;
  const std::optional<std::string> acString = service_ ? service_->ACString() : std::nullopt;
  // An absent string is written as an empty one, so the store does not mix strings from two
  // different updates.
  store.Set(std::string(TcStringKey), tcString.value_or(std::string()));
  store.Set(std::string(AcStringKey), acString.value_or(std::string()));
  store.Set(std::string(ConsentMapKey), map ? *map : ConsentService::ConsentMapType());
  // Kept for the next run too: a service that fails to start then still has the last TC string.
  store.Save();
  // The parsers read from the store, so they must run after the three values have been set.
  ParseTcString();
  ParseAcString();
  logger_->Debug("TCString: " + TcString());
  logger_->Debug("ACString: " + AcString());
  // Raised last, so that a listener calling GetConsent or TcfMap sees the outcome of this update's
  // parse.
  consentUpdated_.Emit();
}

void DataUsageConsentManager::DefaultFlow() {
  logger_->Debug("Default Consent Flow started");
  // Reached without a service, after a failed one, or when the platform has nothing to collect. A
  // stored answer of either kind, Yes or No, is enough to skip the popup.
  if (const UserResponse given = UserConsent(); given != UserResponse::Unknown) {
    logger_->Debug("UserConsent is already given: " + ToString(given) + ". Finishing initialization...");
    Finish();
  } else if (isATTRequired_) {
    logger_->Debug("Requesting ATT...");
    WaitForAdTracking(lifetime().Guard([this] {
      logger_->Debug("Pre ATT Popup was not enabled. Opening Default Popup...");
      OpenDefaultPopup();
    }));
  } else {
    logger_->Debug("ATT is not required. Opening Default Popup...");
    OpenDefaultPopup();
  }
}

void DataUsageConsentManager::OpenDefaultPopup() {
  logger_->Debug("Opening Default Popup...");
  // The popup is built from a dispatcher call instead of inside the current callback, and the
  // guard covers the module going away in between.
  CorvaneMainThreadDispatcher::Enqueue(std::function<void()>(lifetime().Guard([this] { ShowDefaultPopup(); })));
}

void DataUsageConsentManager::ShowDefaultPopup() {
  std::shared_ptr<DataUsageConsentConfig> config = Config();
  std::shared_ptr<engine::ObjectFile> popupTemplate = config ? config->DefaultPopupTemplate.get() : nullptr;
  // Each step falls back to an empty value, so the single check on `view` below covers a missing
  // config, a missing template and a template without the component.
  engine::SceneObject popup = popupTemplate ? engine::Instantiate(*popupTemplate) : engine::SceneObject();
  ConsentPromptViewBase* view = popup ? popup.FindComponent<ConsentPromptViewBase>() : nullptr;
  if (!view) {
    // Without a popup nobody could ever dismiss it, and the whole start-up would wait forever.
    logger_->Error("DefaultPopupTemplate has no ConsentPromptViewBase at its root. Finishing initialization without the default popup...");
    // The object may exist even though its view does not, and would otherwise stay in the scene.
    if (popup) engine::SceneObject::Destroy(popup);
    Finish();
    return;
  }
  view->Initialize();
  logger_->Info("Waiting for the player's answer at the default popup...");
  // Taken after the view's Initialize, so the popup's own set-up does not count as time the player
  // spent.
  const auto openedAt = engine::DeviceTime::UtcNow();
  // The flag is shared because the callback may be copied; each copy then sees that an answer has
  // already been handled.
  auto dismissed = std::make_shared<bool>(false);
  view->OnPromptDismissed = lifetime().Guard([this, popup, openedAt, dismissed] {
    if (*dismissed) return;  // one answer finishes the start once
    *dismissed = true;
    const double seconds = std::chrono::duration<double>(engine::DeviceTime::UtcNow() - openedAt).count();
    // Only the time is recorded here; this callback does not store the player's answer.
    userResponseDuration_ += seconds;
    logger_->InfoFormat("Dismissed at prompt instantiated at {0}. Duration: {1} seconds", "OpenDefaultPopup", seconds);
    Finish();
    // Finish merely queues the result, so the popup can go right after it. This stays the last
    // statement because the popup's view holds the callback that is running.
    engine::SceneObject::Destroy(popup);
  });
}

void DataUsageConsentManager::ConsentPlatformFlow() {
  logger_->Debug("CMP Consent Flow started");
  logger_->Debug("Showing Basic Consent Form...");
  // The opening time is a member because the form is closed in a different method,
  // OnBasicConsentFormClosed.
  basicFormOpenedAt_ = engine::DeviceTime::UtcNow();
  // Connected before the form is shown, so a form that closes at once is still heard; otherwise
  // the start would never finish.
  basicFormClosed_ = service_->BasicConsentFormClosed().Connect(lifetime().Guard([this] { OnBasicConsentFormClosed(); }));
  service_->ShowBasicConsentForm();
}

void DataUsageConsentManager::OnBasicConsentFormClosed() {
  // The form can be opened again later through ShowBasicConsentForm. Disconnecting first keeps
  // such a closing from adding time or delivering the result twice.
  basicFormClosed_.Disconnect();
  const double seconds = std::chrono::duration<double>(engine::DeviceTime::UtcNow() - basicFormOpenedAt_).count();
  userResponseDuration_ += seconds;
  logger_->DebugFormat("Basic Consent Form closed. Duration: {0} seconds", seconds);
  // An answer stored earlier stands: a No is not turned into a Yes just because the player went
  // through the platform's form.
  if (const UserResponse given = UserConsent(); given != UserResponse::Unknown) {
    logger_->Debug("Before CMP, UserConsent is already given: " + ToString(given) + ". Finishing initialization...");
    Finish();
    return;
  }
  // The platform's own per-vendor choices arrive through ConsentUpdated; this records that the
  // player went through a consent form.
  SetUserConsent(UserResponse::Yes);
  if (isATTRequired_) {
    logger_->Debug("Requesting ATT...");
    WaitForAdTracking(lifetime().Guard([this] { Finish(); }));
  } else {
    logger_->Debug("ATT is not required. Finishing initialization...");
    Finish();
  }
}

// `then` is taken by value so that it lives in the coroutine across the waits. The first look
// comes after a delay, so the callback does not run inside the caller's own call.
engine::Task<void> DataUsageConsentManager::WaitForAdTracking(std::function<void()> then) {
  const engine::CancellationToken gone = lifetime().token();
  const engine::CancellationToken stop = HostToken();
  for (;;) {
    engine::Task<void> wait = engine::Delay(0.1, stop);
    co_await wait;
    // Checked after every wait and before userAdTracking_ is read, because the module may have
    // gone in the meantime.
    if (gone.isCancellationRequested()) co_return;
    if (userAdTracking_ != UserAdTrackingState::Unknown) break;
    logger_->Debug("Waiting for UserAdTracking to be determined...");
  }
  then();
}

// The result is queued, so the calling flow completes its own steps first. The lookup's timeout
// decides the outcome, not the player's answer: after a timeout the area is Safe, the popup may
// still open and be answered, and the start then reports FailedToInitialize. There is no
// protection here against a second call, so each flow must reach it once.
void DataUsageConsentManager::Finish() {
  CorvaneMainThreadDispatcher::Enqueue(std::function<void()>(lifetime().Guard([this] {
    setResult_(geoLocationFetchingFailed_ ? InitializationResult::FailedToInitialize : InitializationResult::Initialized);
  })));
}


}  // namespace QuillmoorGames::DataUsageConsent
