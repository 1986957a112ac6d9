/*
 * The consent module is started for real against a scripted area lookup and a scripted consent
 * platform, and its state, log lines and answers are checked. The fixture puts the probes into the
 * settings and calls PreInitialize, which asks the lookup; a test then starts the privacy policy
 * and the module, runs frames, and lets the platform report its result. The log is compared line
 * by line, so a changed message or order breaks these tests. The module, its settings and the
 * platform are singletons: after a FreshState::Reset a test has to fetch and set them up again,
 * while stored preferences carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/debug/OptionsPanel.h"
#include "platform/engine/LibraryTypes.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/StoredPreferences.h"
#include "platform/async/Task.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/consent/ConsentPromptViewBase.h"
#include "sdk/consent/DataUsageConsentManager.h"
#include "sdk/consent/RegulationLookupServices.h"
#include "sdk/consent/tests/ProbeCmpService.h"
#include "sdk/consent/tests/TcStringBuilder.h"
#include "sdk/core/module/Service.h"
#include "sdk/privacy/PrivacyPolicy.h"
#include "sdk/privacy/tests/ShippedContentFixture.h"

namespace QuillmoorGames::DataUsageConsent {
namespace {

using namespace Toskel::testing;
using testing::ProbeCmpService;
using R = Toskel::InitializationResult;
using PrivacyPolicyPopup::PrivacyPolicy;
using PrivacyPolicyPopup::RedirectMode;

// ---- stand-ins the tests script ----

// A regulation lookup that answers when the test says.
class ProbeLookup : public IGetAreaResultAsyncHandler {
 public:
  // Hands out the task of one completion source, so the answer may be set before or after the
  // question. Until it is set the lookup stays pending, which is how the timeout test holds the
  // module back.
  engine::Task<Area> GetResultAsync() override {
    ++asked;
    return answer.task();
  }
  engine::TaskCompletionSource<Area> answer;
  int asked = 0;
};

// The root of a default popup.
class ProbePrompt : public ConsentPromptViewBase {
 public:
  // Counted so that a test can require exactly one call for an opened popup.
  void Initialize() override { ++initialized; }
  int initialized = 0;
  static void DeclareFields(engine::FieldList<ProbePrompt>&) {}
};

class ConsentStart : public ShippedContentFixture {
 protected:
  // The prompt type is registered because the popup template names its component by text. The
  // lookup must be in the settings before PreInitialize, which is the call that asks it; tests
  // that swap the lookup later therefore call PreInitialize again.
  ConsentStart() {
    engine::RegisterLibrary("data_usage_consent_manager_test",
                            [](engine::LibraryTypes& types) { types.Component<ProbePrompt>(); });
    PrivacyPolicy::Config()->SetMode(RedirectMode::OpenWebpage);  // ready at once
    config.DataRegulationLookupService = engine::AssetRef<IGetAreaResultAsyncHandler>(lookup);
    config.DefaultPopupTemplate = engine::AssetRef<engine::ObjectFile>(PopupTemplate("ProbePrompt"));
    DataUsageConsentManager::PreInitialize();
  }

  // Builds a popup file in memory with a single root object that carries one component of the
  // given type. "ProbePrompt" gives a usable popup, "Transform" a root without a prompt view.
  static std::shared_ptr<engine::ObjectFile> PopupTemplate(const std::string& component) {
    engine::Json file = {{"objects", {{{"name", "ConsentPopup"}, {"components", {{{"type", component}}}}}}}};
    return engine::ObjectFile::Read(file, "ConsentPopup");
  }
  static ProbePrompt* OpenPrompt() { return engine::FindFirstOfType<ProbePrompt>(); }
  // Writes the raw number the module reads back: 0 is unknown, 1 is Yes, 2 is No. Going past
  // SetUserConsent also lets a test store numbers outside that list.
  static void StoreUserConsent(int value) { engine::StoredPreferences::Current().SetInt("userConsent", value); }

  // The consent module's lines from `from` on.
  std::vector<Line> Lines(std::size_t from = 0) const {
    // A test notes Lines().size() before a step and passes it as `from` afterwards to get just the
    // lines of that step. A `from` beyond the end is cut to the size and gives an empty list.
    std::vector<Line> lines = LinesOf(capture, "DataUsageConsentManager");
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
  }
  // With the privacy policy started first, the module doesn't log that it has to wait for it. The
  // test of that wait starts the two the other way round.
  void StartPrivacyAndConsent() {
    PrivacyPolicy::Instance().Initialize();
    DataUsageConsentManager::Instance().Initialize();
  }

  // Both references are bound when the fixture is built and own nothing. Tests that reset the
  // state use Instance() and Config() again instead.
  DataUsageConsentManager& module = DataUsageConsentManager::Instance();
  DataUsageConsentConfig& config = *DataUsageConsentManager::Config();
  std::shared_ptr<ProbeLookup> lookup = std::make_shared<ProbeLookup>();
};

// Reads the shipped settings rather than the fixture's, so a changed default in the asset shows up
// here. The shipped lookup has no host, and its failure must end as an area, not as an exception
// that reaches the caller.
TEST_F(ConsentStart, TheShippedLookupHasNoHostYetSoTheAreaIsSafeWithoutARequest) {
  FreshState::Reset();
  capture.Clear();
  // A fresh engine reads the shipped asset again; the fixture changed the cached one.
  engine::Engine shippedEngine{ShippedApplication()};
  std::shared_ptr<DataUsageConsentConfig> shipped = DataUsageConsentManager::Config();
  ASSERT_NE(shipped, nullptr);
  EXPECT_FALSE(shipped->AutoInitialize);
  EXPECT_TRUE(shipped->Enabled);
  EXPECT_FALSE(shipped->InternetRequired);
  EXPECT_EQ(shipped->AgeRestriction, 16);
  EXPECT_TRUE(shipped->UseNativeTexts);
  EXPECT_EQ(shipped->UsageDescription, "Your data will only be used to deliver personalized ads and content to you");
  ASSERT_NE(std::dynamic_pointer_cast<CorvaneRegulationLookupService>(shipped->DataRegulationLookupService.get()),
            nullptr);
  // The lookup runs and fails within this call: both log lines are there before any frame has run.
  DataUsageConsentManager::PreInitialize();
  EXPECT_EQ(LinesOf(capture, "DataUsageConsentManager"),
            (std::vector<Line>{Error("Error while fetching data regulation"),
                               {engine::LogType::Exception, "std::runtime_error: No lookup host is set."}}));
  // Asked directly, the lookup gives a task that is already complete and holds Safe, although the
  // cause was logged as an exception.
  engine::Task<Area> area = shipped->DataRegulationLookupService.get()->GetResultAsync();
  ASSERT_TRUE(area.isCompleted());
  EXPECT_EQ(area.Get(), Area::Safe);
}

// The answer and the stored consent are both ready from the beginning, so the privacy policy is
// all the module can be waiting for.
TEST_F(ConsentStart, WaitsForThePrivacyPolicyThenTakesTheLookupsAreaAndFinishesOnTheNextFrame) {
  SetOnline(false);  // consent needs no network
  StoreUserConsent(1);
  lookup->answer.SetResult(Area::Safe);
  module.Initialize();
  EXPECT_EQ(Lines(), (std::vector<Line>{Info("Initializing..."),
                                        Warn("PrivacyPolicy is required for DataUsageConsentManager. Will continue "
                                             "after PrivacyPolicy initialization")}));
  // This second of waiting counts towards the start, which is why the last line below reports 1.01
  // seconds.
  RunSeconds(1);
  EXPECT_EQ(module.State().Value(), R::Initializing);

  PrivacyPolicy::Instance().Initialize();
  RunFrame();
  RunFrame();
  EXPECT_EQ(module.State().Value(), R::Initialized);
  // The first two lines were checked above. The stored Yes ends the default flow without a popup.
  EXPECT_EQ(Lines(2), (std::vector<Line>{Info("User Response: Yes"), Info("User Area: Safe"),
                                         Debug("User area is safe; thus, overriding the service as null."),
                                         Warn("No service registered. Continuing with default consent flow..."),
                                         Debug("Default Consent Flow started"),
                                         Debug("UserConsent is already given: Yes. Finishing initialization..."),
                                         Info("Initialization completed in 1.01 seconds.")}));
  EXPECT_EQ(OpenPrompt(), nullptr);
  // The one request came from PreInitialize in the fixture; Initialize uses its answer and doesn't
  // ask again.
  EXPECT_EQ(lookup->asked, 1);
}

// The lookup is never answered in time. A stored Yes lets the default flow end without a popup, so
// the start can reach its final state, and that state is a failure because of the timeout.
TEST_F(ConsentStart, ALookupSlowerThanSevenSecondsLeavesTheAreaSafeAndFailsTheStartAfterTheFlow) {
  ProbeCmpService::Inject();
  StoreUserConsent(1);
  StartPrivacyAndConsent();
  // 6.9 seconds is still inside the limit of seven; the next 0.3 bring the total to 7.2 and past
  // it.
  RunSeconds(6.9);
  EXPECT_EQ(module.State().Value(), R::Initializing);
  RunSeconds(0.3);
  EXPECT_EQ(module.State().Value(), R::FailedToInitialize);
  EXPECT_EQ(module.FailureReason(), Toskel::FailureReason::Unknown);
  EXPECT_TRUE(DataUsageConsentManager::GeoLocationFetchingFailed());

  // The late answer must not change the area, or the module would report a regulated area after it
  // had already dropped the platform.
  lookup->answer.SetResult(Area::EuropeEconomicArea);  // too late for this run
  RunSeconds(1);
  EXPECT_EQ(DataUsageConsentManager::CurrentArea(), Area::Safe);
  EXPECT_EQ(DataUsageConsentManager::Service(), nullptr);
  EXPECT_EQ(ProbeCmpService::Instance().starts, 0);
  const std::vector<Line> lines = Lines();
  // Checked before the fixed indexes below. The first two lines are the platform's registration
  // and the start line.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], Info("User Response: Yes"));
  EXPECT_EQ(lines[3], Warn("GDPR fetching timeout"));
  EXPECT_EQ(lines.back().type, engine::LogType::Error);
  // rfind from position 0 matches only at the beginning, so the decimals of the duration after the
  // 7 are left open.
  EXPECT_EQ(lines.back().text.rfind("Initialization failed with reason: Unknown. It took 7", 0), 0u) << lines.back();
}

// The stored answer is No and the platform would require consent, yet the query gives Yes: a safe
// area overrides both. The country is empty although the probe would say DE, because the platform
// is no longer asked.
TEST_F(ConsentStart, ASafeAreaDropsTheConsentPlatformAndEveryQueryAnswersYes) {
  ProbeCmpService& service = ProbeCmpService::Instance();
  ProbeCmpService::Inject();
  service.required = true;  // it would say so, were it asked
  lookup->answer.SetResult(Area::Safe);
  StoreUserConsent(2);
  StartPrivacyAndConsent();
  RunFrame();
  RunFrame();
  EXPECT_EQ(module.State().Value(), R::Initialized);
  EXPECT_EQ(service.starts, 0);
  EXPECT_EQ(DataUsageConsentManager::Service(), nullptr);
  EXPECT_EQ(DataUsageConsentManager::CurrentArea(), Area::Safe);
  EXPECT_EQ(DataUsageConsentManager::GetConsent("template-a"), UserResponse::Yes);
  EXPECT_EQ(DataUsageConsentManager::CountryCode(), std::nullopt);
}

// After the platform has started, its result, its wish to collect and the stored answer together
// choose between its own form, an immediate finish and the default popup. A failed platform leads
// to the default popup even though it asks to collect, since that wish is not consulted then.
TEST_F(ConsentStart, ARegulatedAreaStartsThePlatformWhichDecidesTheFlow) {
  struct Case {
    const char* name;
    bool serviceSucceeds;
    bool shouldCollect;
    int storedConsent;
    int basicFormsShown;
    bool defaultPopup;
    std::vector<Line> flow;  // after "Initializing Service: ProbeCmpService"
  };
  const std::vector<Case> cases = {
      {"the platform asks to collect", true, true, 0, 1, false,
       {Debug("Consent required from CMP: True"), Debug("Consent collected from CMP: True"),
        Debug("Consent required from CMP. Starting CMP Consent Flow..."), Debug("CMP Consent Flow started"),
        Debug("Showing Basic Consent Form...")}},
      {"no need to collect, answered before", true, false, 1, 0, false,
       {Debug("Consent required from CMP: False"), Debug("Consent collected from CMP: True"),
        Debug("UserConsent is already given: Yes. Finishing initialization...")}},
      {"no need to collect, never answered", true, false, 0, 0, true,
       {Debug("Consent required from CMP: False"), Debug("Consent collected from CMP: True"),
        Debug("Consent not required from CMP and UserConsent is unknown. Starting Default Consent Flow..."),
        Debug("Default Consent Flow started"), Debug("ATT is not required. Opening Default Popup..."),
        Debug("Opening Default Popup...")}},
      {"the platform fails", false, true, 0, 0, true,
       {Warn("Service failed to initialize. Continuing with default consent flow..."),
        Error("TCString is null or empty"), Debug("Default Consent Flow started"), Debug("ATT is not required. Opening Default Popup..."),
        Debug("Opening Default Popup...")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every pass needs its own singletons, or the platform's counters and the module's final state
    // from the case before would still be there.
    FreshState::Reset();
    capture.Clear();
    auto regulated = std::make_shared<ProbeLookup>();
    regulated->answer.SetResult(Area::EuropeEconomicArea);
    DataUsageConsentManager::Config()->DataRegulationLookupService = engine::AssetRef<IGetAreaResultAsyncHandler>(regulated);
    DataUsageConsentManager::PreInitialize();
    // Stored preferences outlive the reset, so 0 is written too; otherwise the Yes of the second
    // case would reach the third and no popup would open.
    StoreUserConsent(c.storedConsent);
    ProbeCmpService& service = ProbeCmpService::Instance();
    ProbeCmpService::Inject();
    service.required = true;
    service.shouldCollect = c.shouldCollect;
    PrivacyPolicy::Instance().Initialize();
    DataUsageConsentManager::Instance().Initialize();
    RunFrame();
    // The platform gets its `report` callback when the module starts it. Stopping here keeps the
    // next line from calling a callback that was never handed over.
    ASSERT_EQ(service.starts, 1);
    service.report(c.serviceSucceeds ? R::Initialized : R::FailedToInitialize);
    RunFrame();

    EXPECT_EQ(service.basicShown, c.basicFormsShown);
    EXPECT_EQ(OpenPrompt() != nullptr, c.defaultPopup);
    std::vector<Line> expected = {Info("User Area: EuropeEconomicArea"), Debug("Initializing Service: ProbeCmpService")};
    expected.insert(expected.end(), c.flow.begin(), c.flow.end());
    const std::vector<Line> lines = Lines(3);  // after the registration, the start line and the stored answer
    // Guards the range below, which takes as many lines as are expected. Lines that follow them
    // are not compared.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<Line>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  }
}

// Follows one answer through the platform's own form, then asks for single templates. Closing the
// form gives the module's overall answer; the choices for each template stay in the platform's
// map.
TEST_F(ConsentStart, ClosingThePlatformsFirstLayerRecordsTheAnswerAndTheTimeSpent) {
  auto regulated = std::make_shared<ProbeLookup>();
  regulated->answer.SetResult(Area::EuropeEconomicArea);
  config.DataRegulationLookupService = engine::AssetRef<IGetAreaResultAsyncHandler>(regulated);
  // The fixture's lookup was asked first and never answers. This second call makes the regulated
  // lookup the one that counts.
  DataUsageConsentManager::PreInitialize();
  ProbeCmpService& service = ProbeCmpService::Instance();
  ProbeCmpService::Inject();
  service.required = service.shouldCollect = true;
  service.map = ProbeCmpService::ConsentMapType{{"template-a", true}, {"template-b", false}};
  StartPrivacyAndConsent();
  RunFrame();
  service.report(R::Initialized);
  // No frame has run since the report, so the module opens the form from within that call.
  ASSERT_EQ(service.basicShown, 1);
  int updates = 0;
  // The connection is declared after the counter its handler refers to, so it is destroyed first.
  engine::ScopedConnection listening = DataUsageConsentManager::ConsentUpdated().Connect([&] { ++updates; });

  // The form opened at the report and closes after this, so the measured duration is 4 seconds.
  RunSeconds(4);
  service.updated.Emit();  // the player's choices in the platform's form
  service.basicClosed.Emit();
  service.basicClosed.Emit();  // the handler was one-time
  RunFrame();

  EXPECT_EQ(updates, 1);
  EXPECT_EQ(module.State().Value(), R::Initialized);
  // The overall answer is Yes although template-b was refused: closing the form counts as having
  // answered.
  EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Yes);
  EXPECT_DOUBLE_EQ(module.UserResponseDuration(), 4);
  EXPECT_EQ(DataUsageConsentManager::CurrentArea(), Area::EuropeEconomicArea);  // the module's, as the platform has none
  const std::vector<Line> lines = Lines();
  const std::vector<Line> closing = {Debug("Basic Consent Form closed. Duration: 4 seconds"),
                                     Info("Setting user consent as Yes"),
                                     Debug("ATT is not required. Finishing initialization...")};
  // The three lines must appear directly after one another, but may stand anywhere in the log.
  EXPECT_NE(std::search(lines.begin(), lines.end(), closing.begin(), closing.end()), lines.end());

  // Template queries answer from the platform's live map.
  service.area = Area::California;
  // An area given by the platform takes the place of the module's own, even after the start.
  EXPECT_EQ(DataUsageConsentManager::CurrentArea(), Area::California);
  EXPECT_EQ(DataUsageConsentManager::GetConsent("template-a"), UserResponse::Yes);
  EXPECT_EQ(DataUsageConsentManager::GetConsent("template-b"), UserResponse::No);
  // A template that isn't in the map is Unknown, not No; No needs an entry that says false.
  // Without a map, template-a becomes Unknown as well, so no earlier answer is kept.
  EXPECT_EQ(DataUsageConsentManager::GetConsent("template-c"), UserResponse::Unknown);
  service.map.reset();
  EXPECT_EQ(DataUsageConsentManager::GetConsent("template-a"), UserResponse::Unknown);
  const std::vector<Line> queries = Lines(lines.size());
  EXPECT_EQ(queries,
            (std::vector<Line>{Debug("Consent for template-a is True"), Debug("Consent for template-b is False"),
                               Warn("Consent for template-c is not found in ConsentMap. Returning Unknown"),
                               Warn("ConsentMap is null. Returning Unknown")}));
}

// No answer is stored, so even a safe area opens the default popup, and the module stays in
// Initializing until the popup reports its dismissal.
TEST_F(ConsentStart, TheDefaultPopupFinishesTheStartWhenTheAnswerDismissesIt) {
  lookup->answer.SetResult(Area::Safe);
  StartPrivacyAndConsent();
  RunFrame();
  ProbePrompt* prompt = OpenPrompt();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->initialized, 1);
  EXPECT_EQ(module.State().Value(), R::Initializing);
  EXPECT_EQ(Lines().back(), Info("Waiting for the player's answer at the default popup..."));

  // The popup has been open for these 2.5 seconds when it is dismissed, which gives the duration
  // checked below.
  RunSeconds(2.5);
  DataUsageConsentManager::SetUserConsent(UserResponse::Yes);  // the popup stores the answer itself
  // Both calls come before the next frame. The log line counted at the end shows that the second
  // has no effect, so the start can't be finished twice.
  prompt->NotifyPromptDismissed();
  prompt->NotifyPromptDismissed();
  RunFrame();
  EXPECT_EQ(module.State().Value(), R::Initialized);
  // The popup is gone by now, and `prompt` must not be used from here on.
  EXPECT_EQ(OpenPrompt(), nullptr);
  EXPECT_DOUBLE_EQ(module.UserResponseDuration(), 2.5);
  const std::vector<Line> lines = Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       Info("Dismissed at prompt instantiated at OpenDefaultPopup. Duration: 2.5 seconds")),
            1);
}

// A popup that can't be asked must not hold up the start. An absent template and a root without a
// prompt view end alike: an error in the log, a finished start and no answer stored.
TEST_F(ConsentStart, APopupTemplateWithoutAPromptViewStillLetsTheStartFinish) {
  struct Case {
    const char* name;
    std::shared_ptr<engine::ObjectFile> popup;
  };
  const std::vector<Case> cases = {{"no template", nullptr}, {"no view at its root", PopupTemplate("Transform")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::Reset();
    capture.Clear();
    // The default flow comes as far as the template only because no answer is stored; with a
    // stored Yes this setting would not be reached.
    DataUsageConsentManager::Config()->DefaultPopupTemplate = engine::AssetRef<engine::ObjectFile>(c.popup);
    auto safe = std::make_shared<ProbeLookup>();
    safe->answer.SetResult(Area::Safe);
    DataUsageConsentManager::Config()->DataRegulationLookupService = engine::AssetRef<IGetAreaResultAsyncHandler>(safe);
    DataUsageConsentManager::PreInitialize();
    StartPrivacyAndConsent();
    RunFrame();
    RunFrame();
    EXPECT_EQ(DataUsageConsentManager::Instance().State().Value(), R::Initialized);
    const std::vector<Line> lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        Error("DefaultPopupTemplate has no ConsentPromptViewBase at its root. Finishing initialization "
                              "without the default popup...")),
              lines.end());
    EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Unknown);  // asked again next run
  }
}

// Two rules of the module's static side, checked without a start: a second platform doesn't
// replace the first, and a stored number is checked before it becomes an answer.
TEST_F(ConsentStart, TheFirstRegisteredPlatformIsKeptAndAStoredAnswerOutsideTheListReadsUnknown) {
  class OtherCmpService : public ProbeCmpService {};
  OtherCmpService other;
  ProbeCmpService::Inject();
  DataUsageConsentManager::RegisterService(&other);
  EXPECT_EQ(DataUsageConsentManager::Service(), &ProbeCmpService::Instance());
  // The second class inherits its name from the first, so both lines read alike. The second line
  // is logged although that registration isn't taken.
  EXPECT_EQ(Lines(), (std::vector<Line>{Debug("Registering Service: ProbeCmpService"),
                                        Debug("Registering Service: ProbeCmpService")}));

  // Valid answers run from 0 to 2, so -1 and 3 lie just outside either end.
  for (int stored : {-1, 3, 99}) {
    SCOPED_TRACE(stored);
    StoreUserConsent(stored);
    EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::Unknown);
  }
  StoreUserConsent(2);
  EXPECT_EQ(DataUsageConsentManager::UserConsent(), UserResponse::No);
}

// ---- the stored consent update, its parses and the vendor and ATP queries ----

// A regulated area with a ready platform that needs no consent collected: the start finishes, and
// the platform's consent updates come when the test emits them.
class ConsentUpdates : public ConsentStart {
 protected:
  // Runs after the base constructor, whose lookup is still unanswered, so a regulated one is put
  // in and PreInitialize is called again. The stored Yes keeps the default popup away, and
  // `required` makes the queries look at the consent data instead of answering Yes at once.
  ConsentUpdates() {
    auto regulated = std::make_shared<ProbeLookup>();
    regulated->answer.SetResult(Area::EuropeEconomicArea);
    config.DataRegulationLookupService = engine::AssetRef<IGetAreaResultAsyncHandler>(regulated);
    DataUsageConsentManager::PreInitialize();
    StoreUserConsent(1);
    ProbeCmpService::Inject();
    service.required = true;
  }
  // The platform can report only after the module has started it, hence the frame before the
  // report. The second frame lets the module reach its final state.
  void Start(R serviceResult = R::Initialized) {
    StartPrivacyAndConsent();
    RunFrame();
    service.report(serviceResult);
    RunFrame();
  }
  // The platform's data of every query test: vendor 755 with consent, vendor 8 with legitimate
  // interest only; purposes 1, 3, 4, 7, 9, 10 consented, 2 and 7 by legitimate interest.
  void Update(std::optional<std::string> ac = "2~1.35.41~dv.9.21") {
    // The two vendor sections use different encodings, so both are read. Consent is a bit field of
    // 755 bits with the last one set; legitimate interest is a list with the single entry 8.
    service.tc = testing::TcStringBuilder()
                     .Header()
                     .Purposes({1, 3, 4, 7, 9, 10}, {2, 7})
                     .BitField(755, {755})
                     .Ranges(8, {{8, 8}})
                     .Text();
    service.ac = std::move(ac);
    service.map = ProbeCmpService::ConsentMapType{{"template-a", true}, {"template-b", false}};
    // Raised last, because the module reads the strings and the map from the platform when this
    // signal comes.
    service.updated.Emit();
  }

  ProbeCmpService& service = ProbeCmpService::Instance();
};

// The order of the groups follows the order of the checks. If consent isn't required the answer is
// Yes without any data; if it is, absent data gives Unknown; with data, a vendor or id that isn't
// covered gives No.
TEST_F(ConsentUpdates, TheVendorAndAtpQueriesAnswerFromTheParsedStrings) {
  struct Case {
    const char* name;
    std::function<UserResponse()> query;
    UserResponse answer;
    std::vector<Line> lines;
  };
  // The id and the purposes are captured by value, since the query runs later, when the table is
  // worked through.
  auto vendor = [](int id, std::vector<int> purposes) {
    return [id, purposes] { return DataUsageConsentManager::GetConsent(id, purposes); };
  };
  // The unsigned 64-bit argument selects the ATP query; the vendor query takes an int id and a
  // list of purposes.
  auto atp = [](std::uint64_t id) { return [id] { return DataUsageConsentManager::GetConsent(id); }; };
  auto run = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Taken before each query, so a case is compared with its own lines alone.
      const std::size_t from = Lines().size();
      EXPECT_EQ(c.query(), c.answer);
      EXPECT_EQ(Lines(from), c.lines);
    }
  };
  Start();

  service.required = false;
  run({{"not required, vendor", vendor(755, {1, 3}), UserResponse::Yes,
        {Debug("Consent is not required in this location from CMP. Returning Yes for vendor 755 and purposes 1, 3")}},
       {"not required, ATP", atp(35), UserResponse::Yes,
        {Debug("Consent is not required in this location from CMP. Returning Yes for Google ATP ID: 35.")}}});
  service.required = true;
  run({{"no TC data", vendor(755, {1}), UserResponse::Unknown,
        {Warn("TcfMap is null. Returning Unknown for vendor 755 and purposes 1")}},
       {"no AC data", atp(35), UserResponse::Unknown, {Warn("AtpMap is null. Returning Unknown for Google ATP 35")}}});

  Update();
  // Vendor and purpose must agree on the same ground. Purpose 1 is consented, but vendor 8 has
  // legitimate interest only, so that pair fails. Purpose 2 has legitimate interest only, so it
  // fails for vendor 755. Purpose 7 is in both lists and passes for vendor 8 by legitimate
  // interest. The first failing purpose ends the check, and an empty list of purposes gives No.
  run({
      {"a vendor in neither list", vendor(99, {1}), UserResponse::No,
       {Warn("Vendor 99 isn't in the vendor consents list or vendor legitimate interests list. Returning No for "
             "vendor 99 and purposes 1")}},
      {"consent", vendor(755, {1, 3}), UserResponse::Yes,
       {Debug("Vendor 755 has consent for purpose id 1"), Debug("Vendor 755 has consent for purpose id 3"),
        Debug("Returning True for vendor 755 and purposes 1, 3")}},
      {"legitimate interest only", vendor(8, {2, 7}), UserResponse::Yes,
       {Debug("Vendor 8 has legitimate interest for purpose id 2"), Debug("Vendor 8 has legitimate interest for purpose id 7"),
        Debug("Returning True for vendor 8 and purposes 2, 7")}},
      {"legitimate interest only, a consented purpose", vendor(8, {1}), UserResponse::No,
       {Warn("Vendor 8 doesn't have consent or legitimate interest for purpose id 1"),
        Debug("Returning False for vendor 8 and purposes 1")}},
      {"purpose 2 fails, 3 is never tested", vendor(755, {1, 2, 3}), UserResponse::No,
       {Debug("Vendor 755 has consent for purpose id 1"),
        Warn("Vendor 755 doesn't have consent or legitimate interest for purpose id 2"),
        Debug("Returning False for vendor 755 and purposes 1, 2, 3")}},
      {"no purposes", vendor(755, {}), UserResponse::No, {Debug("Returning False for vendor 755 and purposes ")}},
      {"an ATP id consented", atp(35), UserResponse::Yes, {Debug("Consent for Google ATP ID: 35 is Yes")}},
      {"an ATP id only disclosed", atp(9), UserResponse::No, {Debug("Consent for Google ATP ID: 9 is No")}},
  });
}

// The string is split at '~' into a version, the consented ids and a part that begins with "dv."
// for the disclosed ids. A string that doesn't fit leaves the list of the last good one in place;
// a string that fits but names no ids empties it.
TEST_F(ConsentUpdates, TheAdditionalConsentStringGivesTheConsentedAtpIds) {
  struct Case {
    const char* ac;
    std::vector<Line> lines;                  // ParseAcString's
    std::optional<std::vector<std::uint64_t>> atp;  // none: as it was
  };
  // What the parse does with odd ids: "1.x.3" is logged as written, but x is left out of the list.
  // "7.8.7" gives 7 and 8, and a consented 7 is removed from the disclosed 7 and 9.
  // 18446744073709551616 is one more than 64 bits hold and is dropped, while the number below it
  // is kept. Version 1 yields no ids at all, and one part or four parts are refused.
  const std::vector<Case> cases = {
      {"2~1.35.41~dv.9.21",
       {Debug("AC String Version: 2"), Debug("User-Consented ATP IDs: 1, 35, 41"), Debug("Disclosed ATP IDs: 9, 21")},
       std::vector<std::uint64_t>{1, 35, 41}},
      {"2~dv.5.6",
       {Debug("AC String Version: 2"), Debug("User-Consented ATP IDs: None"), Debug("Disclosed ATP IDs: 5, 6")},
       std::vector<std::uint64_t>{}},
      {"1~1.2",
       {Debug("AC String Version: 1"), Debug("User-Consented ATP IDs: None"), Debug("Disclosed ATP IDs: None")},
       std::vector<std::uint64_t>{}},
      {"2~1.x.3~dv.",
       {Debug("AC String Version: 2"), Debug("User-Consented ATP IDs: 1, x, 3"), Debug("Disclosed ATP IDs: None")},
       std::vector<std::uint64_t>{1, 3}},
      {"2~1.2~",
       {Debug("AC String Version: 2"), Debug("User-Consented ATP IDs: 1, 2"), Debug("Disclosed ATP IDs: None")},
       std::vector<std::uint64_t>{1, 2}},
      {"2~7.8.7~dv.7.9",
       {Debug("AC String Version: 2"), Debug("User-Consented ATP IDs: 7, 8, 7"), Debug("Disclosed ATP IDs: 9")},
       std::vector<std::uint64_t>{7, 8}},
      {"2~18446744073709551616.18446744073709551615~dv.",
       {Debug("AC String Version: 2"),
        Debug("User-Consented ATP IDs: 18446744073709551616, 18446744073709551615"), Debug("Disclosed ATP IDs: None")},
       std::vector<std::uint64_t>{18446744073709551615ULL}},
      {"2", {Error("The AC string is not in the expected format.")}, std::nullopt},
      {"2~a~b~c", {Error("The AC string is not in the expected format.")}, std::nullopt},
      {"", {Error("ACString is null or empty")}, std::nullopt},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ac);
    Update("2~100~dv.");  // the map before
    const std::size_t from = Lines().size();
    Update(c.ac);
    std::vector<Line> lines = Lines(from);
    // Between the TC string's dump and the two Debug lines of the stored strings.
    ASSERT_GE(lines.size(), 3 + c.lines.size());
    // The last two lines are the TC and AC strings, so the parse's lines end just before them.
    // With three expected lines the range runs from the fifth to the third line from the end.
    const std::vector<Line> parse(lines.end() - 2 - static_cast<std::ptrdiff_t>(c.lines.size()), lines.end() - 2);
    EXPECT_EQ(parse, c.lines);
    // The string is logged as it came, even when it was empty or refused by the parse.
    EXPECT_EQ(lines.back(), Debug(std::string("ACString: ") + c.ac));
    ASSERT_NE(DataUsageConsentManager::AtpMap(), nullptr);
    // Where the table gives no list, the 100 from the update before must still be there.
    EXPECT_EQ(*DataUsageConsentManager::AtpMap(), c.atp.value_or(std::vector<std::uint64_t>{100}));
  }
}

// A listener may query consent straight away, so the module has to store and parse the new data
// before it passes the event on.
TEST_F(ConsentUpdates, AnUpdateIsStoredAndParsedBeforeItsEventAlsoAfterTheStart) {
  Start();
  ASSERT_EQ(module.State().Value(), R::Initialized);
  std::vector<UserResponse> heard;
  // The handler runs inside Update(), while the platform's signal is being raised. Its queries
  // would give Unknown if the strings were parsed only afterwards.
  engine::ScopedConnection listening = DataUsageConsentManager::ConsentUpdated().Connect([&] {
    heard.push_back(DataUsageConsentManager::GetConsent(755, {1}));
    heard.push_back(DataUsageConsentManager::GetConsent(std::uint64_t{41}));
    EXPECT_EQ(DataUsageConsentManager::ConsentMap(), *service.map);
    EXPECT_EQ(DataUsageConsentManager::TcString(), *service.tc);
    EXPECT_EQ(DataUsageConsentManager::AcString(), *service.ac);
  });
  const std::size_t from = Lines().size();
  Update();
  EXPECT_EQ(heard, (std::vector<UserResponse>{UserResponse::Yes, UserResponse::Yes}));
  // The TC string's dump, the AC string's lines, the two stored strings, then the listener's query.
  const std::vector<Line> lines = Lines(from);
  ASSERT_FALSE(lines.empty());
  // Only the opening brace of the dump is checked.
  EXPECT_EQ(lines[0].text.substr(0, 1), "{");
  // The listener's own query logs directly after the two stored strings, which fixes the order:
  // store first, then the event.
  const std::vector<Line> stored = {Debug("TCString: " + *service.tc), Debug("ACString: 2~1.35.41~dv.9.21"),
                                    Debug("Vendor 755 has consent for purpose id 1")};
  EXPECT_NE(std::search(lines.begin(), lines.end(), stored.begin(), stored.end()), lines.end());

  // A string that can't be read leaves the last parse in place.
  service.tc = "CPX+";
  // The '+' belongs to plain base64; the url form has '-' in its place, so reading fails at that
  // character.
  service.updated.Emit();
  EXPECT_EQ(DataUsageConsentManager::GetConsent(755, {1}), UserResponse::Yes);
  const std::vector<Line> after = Lines(from);
  EXPECT_NE(std::find(after.begin(), after.end(), Error("TCString can't be read: it holds '+', which is no base64url character")),
            after.end());
}

// The store keeps the map and the two raw strings, but not what was parsed from them. After a
// restart the TC string must be parsed again, and a platform that fails is the case in which no
// update will come to do it.
TEST_F(ConsentUpdates, TheStoreOutlivesTheRunAndAFailedPlatformParsesTheLastTcString) {
  Start();
  Update();
  // Copied by value, because the next run's platform has no data to compare the store with.
  const ProbeCmpService::ConsentMapType map = *service.map;
  const std::string tc = *service.tc;

  // The next run: fresh singletons over the same stored preferences, and a platform that fails.
  FreshState::Reset();
  capture.Clear();
  // The stored data can be read before the module is started.
  EXPECT_EQ(DataUsageConsentManager::ConsentMap(), map);
  EXPECT_EQ(DataUsageConsentManager::TcString(), tc);
  EXPECT_EQ(DataUsageConsentManager::AcString(), "2~1.35.41~dv.9.21");
  // Nothing has parsed the stored string yet in this run.
  EXPECT_EQ(DataUsageConsentManager::TcfMap(), nullptr);
  auto regulated = std::make_shared<ProbeLookup>();
  regulated->answer.SetResult(Area::EuropeEconomicArea);
  DataUsageConsentManager::Config()->DataRegulationLookupService = engine::AssetRef<IGetAreaResultAsyncHandler>(regulated);
  DataUsageConsentManager::PreInitialize();
  ProbeCmpService& failing = ProbeCmpService::Instance();
  ProbeCmpService::Inject();
  failing.required = true;
  PrivacyPolicy::Config()->SetMode(RedirectMode::OpenWebpage);
  StartPrivacyAndConsent();
  RunFrame();
  failing.report(R::FailedToInitialize);
  RunFrame();
  ASSERT_NE(DataUsageConsentManager::TcfMap(), nullptr);
  // Vendor 755 can come only from the stored string, as this platform was given none.
  EXPECT_TRUE(DataUsageConsentManager::TcfMap()->vendorConsents.Contains(755));
  // Failed open: the failed platform never says consent is required, so every query answers Yes.
  failing.required = false;
  // Vendor 99 is in neither list, so with consent required the same query would answer No.
  EXPECT_EQ(DataUsageConsentManager::GetConsent(99, {1}), UserResponse::Yes);
}

// ---- the module's debug page ----

constexpr int kLowest = std::numeric_limits<int>::min();

// The panel's options of the module, as "name=value@priority" (buttons without a value).
std::vector<std::string> Page() {
  // A row with sort priority kLowest + 5 and the value false is shown as "name=false@L+5".
  // Comparing text keeps name, value and priority together in one expectation.
  std::vector<std::string> page;
  for (const auto& option : debug::OptionsPanel::Instance().Options()) {
    if (option->category() != "DataUsageConsentManager") continue;
    std::string shown = option->name();
    if (option->kind() != debug::OptionKind::Button) shown += "=" + option->ReadText();
    // Priority 0 gets no suffix. The others are expected to be negative, where the distance from
    // the lowest int still fits an int.
    if (option->sortPriority() != 0) shown += "@L+" + std::to_string(option->sortPriority() - kLowest);
    page.push_back(shown);
  }
  return page;
}

// Leaves out the rows at the front that every module's page has. A count larger than the page
// gives an empty list instead of a range past its end.
std::vector<std::string> Without(std::vector<std::string> page, std::size_t baseRows) {
  return {page.begin() + static_cast<std::ptrdiff_t>(std::min(baseRows, page.size())), page.end()};
}

// Looks at the page twice: before the start, when the area is still the default, and after it,
// when the platform and the area rows have changed.
TEST_F(ConsentUpdates, TheDebugPageShowsTheModuleThePlatformAndTheDataAtTheFinalState) {
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  // The panel is set up before the debugger, which adds the module's rows to it.
  panel.Initialize();
  DataUsageConsentDebugger::Instance().Initialize();
  RunFrame();
  const std::size_t base = 6;  // Enabled .. InitializationDuration
  // The area reads Safe although the lookup has already answered, because the start is what takes
  // that answer over. The requirement row is true already, as it comes from the platform.
  EXPECT_EQ(Without(Page(), base),
            (std::vector<std::string>{"ProbeCmpService=false@L+5", "UserAdTracking=Unknown@L+11",
                                      "CurrentArea=Safe@L+12", "GeoLocationFetchingFailed=false@L+14",
                                      "IsConsentRequiredInThisLocationFromCmp=true@L+15",
                                      "ShouldCollectConsentFromCmp=false@L+16", "ExpandOptions"}));
  // The button adds the larger set of rows, among them the ones that set the answer and the
  // lookup's name.
  panel.Find("DataUsageConsentManager", "ExpandOptions")->Press();
  Start();
  Update();
  const std::vector<std::string> page = Page();
  // Each row is looked for by its full text, so its value and its priority must match, while other
  // rows and the order are left open.
  for (const char* row : {"SetUserConsentToYes", "SetUserConsentToNo", "SetUserConsentToUnknown",
                          "DataRegulationLookupService=ProbeLookup@L+100", "PreATTPopupEnabled=true@L+101",
                          "CountryCode=DE@L+17", "RegionCode=@L+18", "LogTCFData@L+300", "ShowAdvancedConsentForm@L+303",
                          "ProbeCmpService=true@L+5", "CurrentArea=EuropeEconomicArea@L+12"}) {
    EXPECT_NE(std::find(page.begin(), page.end(), row), page.end()) << row;
  }
  // The data rows were taken at the final state, before the update: the store was empty then.
  EXPECT_EQ(std::find(page.begin(), page.end(), "template-a=true@L+300"), page.end());
  EXPECT_EQ(std::find(page.begin(), page.end(), "VendorConsents=755;@L+400"), page.end());
}

// The first half only fills the store. The second run's platform delivers nothing, so every data
// row must come from the stored map or from parsing the stored TC string.
TEST_F(ConsentUpdates, TheDebugPagesDataRowsComeFromTheStoreAndTheParses) {
  Start();
  Update();
  // A later start of the page (as after a restart of the panel) reads the data once, now.
  FreshState::Reset();
  capture.Clear();
  auto regulated = std::make_shared<ProbeLookup>();
  regulated->answer.SetResult(Area::EuropeEconomicArea);
  DataUsageConsentManager::Config()->DataRegulationLookupService = engine::AssetRef<IGetAreaResultAsyncHandler>(regulated);
  DataUsageConsentManager::PreInitialize();
  ProbeCmpService::Inject();
  ProbeCmpService::Instance().required = true;
  PrivacyPolicy::Config()->SetMode(RedirectMode::OpenWebpage);
  debug::OptionsPanel& panel = debug::OptionsPanel::Instance();
  panel.Initialize();
  DataUsageConsentDebugger::Instance().Initialize();
  RunFrame();
  // Pressed before the start, so that the data rows can appear once the final state is reached.
  panel.Find("DataUsageConsentManager", "ExpandOptions")->Press();
  StartPrivacyAndConsent();
  RunFrame();
  ProbeCmpService::Instance().report(R::FailedToInitialize);  // the failed path parses the stored TC string
  RunFrame();
  RunFrame();
  const std::vector<std::string> page = Page();
  // Map entries count up from 300, one row each, and the four lists of the TC string take 400 to
  // 403. Every id is followed by a semicolon, also the last one. The 8 was written as a list entry
  // and the 755 as a bit, and both come back as plain ids.
  for (const char* row : {"template-a=true@L+300", "template-b=false@L+301", "VendorConsents=755;@L+400",
                          "VendorLegitimateInterests=8;@L+401", "PurposeConsents=1;3;4;7;9;10;@L+402",
                          "PurposeLegitimateInterests=2;7;@L+403"}) {
    EXPECT_NE(std::find(page.begin(), page.end(), row), page.end()) << row;
  }
}

}  // namespace
}  // namespace QuillmoorGames::DataUsageConsent
