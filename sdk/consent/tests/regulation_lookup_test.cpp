/*
 * Checks how two web lookups turn a server's answer into a privacy area, using a real HTTPS server
 * on the loopback address instead of a mocked client. A test sets a route, makes a lookup pointed
 * at the server's port, and runs engine frames until its task completes. It then compares the
 * area, the captured log lines and the requests the server recorded. The server and the log
 * capture live as long as one test, so requests add up across the cases inside it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/WebClient.h"
#include "platform/web/testing/LoopbackServer.h"
#include "sdk/consent/RegulationLookupServices.h"
#include "sdk/core/testing/SdkRun.h"

namespace QuillmoorGames::DataUsageConsent {
namespace {

using engine::web::testing::LoopbackServer;
using engine::web::testing::Scheme;
using Toskel::testing::Error;
using Toskel::testing::Line;
using Toskel::testing::LinesOf;

class RegulationLookup : public Toskel::testing::SdkFixture {
 protected:
  RegulationLookup() : SdkFixture(Toskel::testing::TestApplication("content")) {
    // The server member is built before this body runs, so its certificate file exists by now.
    // Without that file the client has no reason to accept the test server's certificate.
    engine::web::WebClient::Current().setCaFile(server.caFile());
  }

  template <class Lookup>
  std::shared_ptr<Lookup> Make() {
    auto lookup = std::make_shared<Lookup>();
    // Host takes address and port without a scheme. The port is read from the running server, not
    // fixed.
    lookup->Host = "127.0.0.1:" + std::to_string(server.port());
    return lookup;
  }
  // Runs frames (on wall time, the answer comes from a real socket) until the task is done.
  Area Await(engine::Task<Area> task) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.isCompleted() && std::chrono::steady_clock::now() < until) {
      // The engine has to keep running while the socket answers. The ten second deadline turns a
      // lost answer into a failed test instead of a hang.
      engine.RunFrame(0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(task.isCompleted());
    // Get is called on a completed task only. Safe is also a valid answer, so the check above is
    // what tells a timeout from a real result.
    return task.isCompleted() ? task.Get() : Area::Safe;
  }
  // The consent logger's lines: the Error, and the reason as the exception entry after it.
  std::vector<Line> Lines() { return LinesOf(capture, "DataUsageConsentManager"); }

  LoopbackServer server{Scheme::Https};
};

TEST_F(RegulationLookup, AnswersBecomeAreasAndEveryFailureIsSafeWithOneError) {
  struct Case {
    const char* name;
    bool google;
    int status;
    std::string body;
    Area area;
    const char* reason;  // nullptr: no Error line
  };
  const Case cases[] = {
      {"gdpr", false, 200, R"({"identifier":"gdpr"})", Area::EuropeEconomicArea, nullptr},
      {"upper case", false, 200, R"({"identifier":"GDPR"})", Area::Safe, nullptr},
      {"ccpa with every field", false, 200,
       R"({"identifier":"ccpa","country":"US","region":"CA","ageGateLimit":16,"extra":[1]})", Area::California, nullptr},
      {"empty object", false, 200, "{}", Area::Safe, nullptr},
      {"null", false, 200, "null", Area::Safe, nullptr},
      {"not JSON", false, 200, "<html>", Area::Safe, "parse error"},
      {"a list", false, 200, "[]", Area::Safe, "no JSON object"},
      {"wrong value type", false, 200, R"({"identifier":5})", Area::Safe, "\"identifier\" is number"},
      {"wrong integer type", false, 200, R"({"identifier":"gdpr","ageGateLimit":"16"})", Area::Safe,
       "\"ageGateLimit\" is string"},
      {"404", false, 404, "missing", Area::Safe, "The lookup answered 404 (NotFound)."},
      {"EEA true", true, 200, R"({"is_request_in_eea_or_unknown":true})", Area::EuropeEconomicArea, nullptr},
      {"EEA false", true, 200, R"({"is_request_in_eea_or_unknown":false})", Area::Safe, nullptr},
      {"EEA missing", true, 200, R"({"other":true})", Area::Safe, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    capture.Clear();
    server.Route(CorvaneRegulationLookupService::Path, c.status, "application/json", c.body);
    // Both paths serve the same answer, so the case's flag only decides which lookup asks.
    server.Route(GoogleRegulationLookupService::Path, c.status, "application/json", c.body);
    const Area area = c.google ? Await(Make<GoogleRegulationLookupService>()->GetResultAsync())
                               : Await(Make<CorvaneRegulationLookupService>()->GetResultAsync());
    EXPECT_EQ(area, c.area);
    const std::vector<Line> lines = Lines();
    if (!c.reason) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    // Stops the test here if the count is wrong, since the next checks index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Error("Error while fetching data regulation"));
    EXPECT_NE(lines[1].text.find(c.reason), std::string::npos) << lines[1].text;
  }
  // These two rely on the table's order: the first case asks the Corvane lookup and the last one
  // the Google lookup.
  EXPECT_EQ(server.requests()[0].path, "/api/v1/user-lookup");
  EXPECT_EQ(server.requests().back().path, "/getconfig/pubvendors");
}

TEST_F(RegulationLookup, AnAnswerIsKeptForTheRunAndADownloadIsUsedAgain) {
  server.Route(CorvaneRegulationLookupService::Path, 503, "text/plain", "busy");
  auto lookup = Make<CorvaneRegulationLookupService>();
  EXPECT_EQ(Await(lookup->GetResultAsync()), Area::Safe);
  // The route would now give EuropeEconomicArea, so a second Safe can only be the kept failure.
  server.Route(CorvaneRegulationLookupService::Path, 200, "application/json", R"({"identifier":"gdpr"})");
  engine::Task<Area> again = lookup->GetResultAsync();
  EXPECT_TRUE(again.isCompleted());  // the failure is kept like an answer, without a request
  EXPECT_EQ(again.Get(), Area::Safe);
  EXPECT_EQ(server.requests().size(), 1u);

  auto downloaded = Make<CorvaneRegulationLookupService>();
  // Text already in RawData is parsed in place of a download. The route still answers gdpr, so
  // California shows where the result came from.
  downloaded->RawData = R"({"identifier":"ccpa"})";
  EXPECT_EQ(Await(downloaded->GetResultAsync()), Area::California);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(downloaded->ParsedData.identifier, "ccpa");
}

TEST_F(RegulationLookup, ABlankHostMakesNoRequestAndAnswersSafe) {
  // Made directly because Make would fill in the host.
  auto lookup = std::make_shared<CorvaneRegulationLookupService>();
  EXPECT_EQ(Await(lookup->GetResultAsync()), Area::Safe);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[0], Error("Error while fetching data regulation"));
  EXPECT_NE(Lines()[1].text.find("No lookup host is set."), std::string::npos);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace QuillmoorGames::DataUsageConsent
