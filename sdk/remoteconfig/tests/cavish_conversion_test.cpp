// How a remote value reaches a field, by field form: served by a provider at the sync, and read
// back from the cache at the next run's registration.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sdk/remoteconfig/CavishUtility.h"
#include "sdk/remoteconfig/tests/RemoteConfigFixture.h"

namespace QuillmoorGames::CavishModule::testing {
namespace {

using R = Toskel::InitializationResult;
using engine::Json;

// What every key is served when the case is about another: the asset's own values, in their forms.
std::map<std::string, StoredValue> AssetValues() {
  return {{"listedFlag", false},
          {"convFlag", false},
          {"convCount", std::int32_t{3}},
          {"convBig", std::int64_t{7}},
          {"convRatio", 0.5f},
          {"convPrecise", 0.25},
          {"convLabel", std::string("shipped")},
          {"convSide", std::int32_t{1}},
          {"convDevices", std::string("[\"a1\"]")},
          {"convHuge", std::int32_t{4}},
          {"convWord", false}};
}

struct Case {
  const char* field;
  const char* key;
  StoredValue served;
  Json afterSync;        // the field's value once synced
  std::string syncError;  // the one Error line of the sync, or none
  Json nextRun;          // the field's value at the next run's registration
  std::string nextError;  // the one Error line of that registration, or none
};

std::vector<Line> Errors(const std::vector<Line>& lines) {
  std::vector<Line> errors;
  for (const Line& line : lines) {
    if (line.type == engine::LogType::Error) errors.push_back(line);
  }
  return errors;
}

using Conversion = RemoteConfigFixture;

TEST_F(Conversion, EveryFieldFormFromTheProviderAndBackFromTheCache) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const std::int64_t beyond32 = std::int64_t{1} << 40;
  const std::string setFlag = "Couldn't set value to: flag (bool)", setCount = "Couldn't set value to: count (int)",
                    setBig = "Couldn't set value to: big (int64)", setRatio = "Couldn't set value to: ratio (float)",
                    setPrecise = "Couldn't set value to: precise (double)",
                    setLabel = "Couldn't set value to: label (string)", setSide = "Couldn't set value to: side (Side)";
  const std::vector<Case> cases = {
      {"flag", "convFlag", true, true, "", true, ""},
      {"flag", "convFlag", std::string("yes"), false, setFlag, false, "Re-adding convFlag to cache"},
      {"count", "convCount", std::int32_t{8}, 8, "", 8, ""},
      {"count", "convCount", std::int32_t{500}, 3, setCount, 3, "Re-adding convCount to cache"},
      {"count", "convCount", std::int64_t{8}, 3, setCount, 3, "Re-adding convCount to cache"},
      {"big", "convBig", beyond32, beyond32, "", beyond32, ""},
      {"big", "convBig", std::int32_t{5}, 7, setBig, 7, "Re-adding convBig to cache"},
      {"ratio", "convRatio", 0.25f, 0.25, "", 0.25, ""},
      {"ratio", "convRatio", nan, 0.5, setRatio, 0.5, "Re-adding convRatio to cache"},
      {"ratio", "convRatio", 0.25, 0.5, setRatio, 0.5, "Re-adding convRatio to cache"},
      {"precise", "convPrecise", 0.125, 0.125, "", 0.125, ""},
      {"precise", "convPrecise", infinity, 0.25, setPrecise, 0.25, "Re-adding convPrecise to cache"},
      {"label", "convLabel", std::string("remote"), "remote", "", "remote", ""},
      {"label", "convLabel", StoredValue(), "shipped", setLabel, "", ""},
      {"label", "convLabel", std::int32_t{5}, "shipped", setLabel, "shipped", "Re-adding convLabel to cache"},
      // An enum takes any whole number or enum value, at the sync and from the cache.
      {"side", "convSide", std::int64_t{2}, 2, "", 2, ""},
      {"side", "convSide", KordinModule::EnumValue{"Side", "", KordinModule::PrimitiveType::Int32, 0}, 0, "", 0, ""},
      {"side", "convSide", std::string("Top"), 1, setSide, 1, "Re-adding convSide to cache"},
      {"side", "convSide", beyond32, 1, setSide, 1, "Re-adding convSide to cache"},
      {"devices", "convDevices", std::string("[\"x\",\"y\"]"), {"x", "y"}, "", {"x", "y"}, ""},
      // Bad JSON stays in the cache and is logged at every run until something replaces it.
      {"devices", "convDevices", std::string("[\"x\""), {"a1"}, "Couldn't parse devices (string)->(list<string>): [\"x\"",
       {"a1"}, "Couldn't parse devices (list<string>): [\"x\""},
      {"devices", "convDevices", std::string("{\"a\":1}"), {"a1"},
       "Couldn't parse devices (string)->(list<string>): {\"a\":1}", {"a1"}, "Couldn't parse devices (list<string>): {\"a\":1}"},
      {"devices", "convDevices", std::string(""), {"a1"}, "", {"a1"}, ""},
  };
  int run = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.key << " served " << CavishUtility::FormName(test.served) << " "
                                      << CavishUtility::ToText(test.served));
    const std::string version = "case-" + std::to_string(++run);  // a new version: an empty cache
    NextRun(version);
    ScriptedProvider<1>::Register();
    ScriptedProvider<1>::Instance().values = AssetValues();
    ScriptedProvider<1>::Instance().values[test.key] = test.served;
    Cavish::PreInitialize();
    auto settings = engine::BuiltinResources::Load<ConversionProbeSettings>("Config/ConversionProbeSettings");
    Cavish::RegisterConfig(settings);
    capture.Clear();
    ASSERT_EQ(Start(), R::Initialized);
    EXPECT_EQ(settings->fields().Find(test.field)->Get(*settings), test.afterSync) << "after the sync";
    EXPECT_EQ(Errors(CavishLines()), test.syncError.empty() ? std::vector<Line>{} : std::vector<Line>{Error(test.syncError)});

    NextRun(version);
    Cavish::PreInitialize();
    capture.Clear();
    settings = engine::BuiltinResources::Load<ConversionProbeSettings>("Config/ConversionProbeSettings");
    Cavish::RegisterConfig(settings);
    EXPECT_EQ(settings->fields().Find(test.field)->Get(*settings), test.nextRun) << "at the next run";
    EXPECT_EQ(Errors(CavishLines()), test.nextError.empty() ? std::vector<Line>{} : std::vector<Line>{Error(test.nextError)});
  }
}

}  // namespace
}  // namespace QuillmoorGames::CavishModule::testing
