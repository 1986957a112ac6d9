/*
 * Drives the web client against loopback servers and temporary files, through its polled
 * operations and its tasks. The fixture gives each of its tests an engine and a plain http server;
 * a test sets a route, sends a request and checks the response. The file and shutdown tests make
 * their own engine, since one needs its settings and the other the moment it goes. Waiting loops
 * give up after 10 seconds, so that a request that hangs does not hold them forever.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/web/WebClient.h"
#include "platform/web/testing/LoopbackServer.h"

namespace engine::web {
namespace {

using testing::LoopbackServer;
using testing::Scheme;

// Waits (for at most 10 s of wall time) until the operation is done.
void WaitFor(const Operation& operation) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!operation.isDone() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(operation.isDone());
}

// The engine is built first, so Current() has a client, and goes last: the server's destructor
// runs while the engine still stands. Get sends a request and blocks until it is done.
class WebClientTest : public ::testing::Test {
 protected:
  Response Get(Request request) {
    auto operation = WebClient::Current().Start(std::move(request));
    WaitFor(*operation);
    return operation->response();
  }

  Engine engine;
  LoopbackServer server;
};

TEST_F(WebClientTest, AnswersCarryTheirStatusContentTypeAndBodyWhateverTheStatus) {
  struct Case {
    int status;
    const char* contentType;
    const char* body;
    bool success;
  };
  const Case cases[] = {
      {200, "text/markdown; charset=utf-8", "# Policy", true},
      {204, "text/plain", "", true},
      {404, "text/html", "<p>gone</p>", false},
      {500, "application/json", "{}", false},
  };
  // Each status has its own path: the 404 here is a routed answer with a body, not the server's
  // own reply to an unknown path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const std::string path = "/status" + std::to_string(c.status);
    server.Route(path, c.status, c.contentType, c.body);
    const Response response = Get(Request(server.Url(path)));
    EXPECT_TRUE(response.answered());
    EXPECT_EQ(response.success(), c.success);
    EXPECT_EQ(response.status(), c.status);
    EXPECT_EQ(response.contentType(), c.contentType);
    EXPECT_EQ(response.body(), c.body);
  }
  EXPECT_EQ(Response::Answer(200, "Text/HTML ; charset=utf-8", "").mediaType(), "text/html");
  EXPECT_EQ(StatusName(404), "NotFound");
}

TEST_F(WebClientTest, HeadersAreSentAndHeadGivesTheContentTypeWithoutABody) {
  server.Route("/page", 200, "text/html", "<html></html>");
  const Response response =
      Get([&] {
        Request head(server.Url("/page"), Method::Head);
        head.headers = {{"Accept", "text/html"}};
        return head;
      }());
  EXPECT_TRUE(response.success());
  EXPECT_EQ(response.mediaType(), "text/html");
  EXPECT_EQ(response.body(), "");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].method, "HEAD");
  EXPECT_EQ(server.requests()[0].Header("accept"), "text/html");
}

TEST_F(WebClientTest, EveryRequestIsBoundedInTimeAndBodySize) {
  // The held path keeps the server silent, so the 0.2 seconds for the whole exchange run out.
  server.Hold("/slow");
  Request slow(server.Url("/slow"));
  slow.totalTimeoutSeconds = 0.2;
  const Response late = Get(slow);
  EXPECT_FALSE(late.answered());
  EXPECT_NE(late.error().find("Timeout"), std::string::npos) << late.error();
  server.Release("/slow");

  // 5000 bytes against a limit of 1000: the transfer has to end as a failure, not as a shortened
  // body.
  server.Route("/big", 200, "text/plain", std::string(5000, 'x'));
  Request big(server.Url("/big"));
  big.maxBodyBytes = 1000;
  const Response tooLong = Get(big);
  EXPECT_EQ(tooLong.error(), "the body is over the limit of 1000 bytes");

  const Response refused = Get(Request("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/"));
  EXPECT_FALSE(refused.answered());
  EXPECT_NE(refused.error().find("connect"), std::string::npos) << refused.error();

  const Response other = Get(Request("ftp://127.0.0.1/file"));
  EXPECT_FALSE(other.answered());
}

TEST_F(WebClientTest, AnHttpsServerIsTrustedOnlyWithItsCertificateAuthority) {
  LoopbackServer secure(Scheme::Https);
  secure.Route("/lookup", 200, "application/json", "{\"identifier\":\"gdpr\"}");
  // No authority file is named yet, so the self-signed certificate is checked against the system's
  // store and refused.
  const Response refused = Get(Request(secure.Url("/lookup")));
  EXPECT_FALSE(refused.answered());
  EXPECT_NE(refused.error().find("certificate"), std::string::npos) << refused.error();

  WebClient::Current().setCaFile(secure.caFile());
  const Response trusted = Get(Request(secure.Url("/lookup")));
  EXPECT_TRUE(trusted.success()) << trusted.error();
  EXPECT_EQ(trusted.text(), "{\"identifier\":\"gdpr\"}");
}

TEST_F(WebClientTest, TheTaskFaceCompletesOnTheMainThreadAtTheTaskDrain) {
  // A byte-order mark, two two-byte letters and a lone 0xFF: the mark is dropped, the letters stay
  // and 0xFF becomes U+FFFD (EF BF BD).
  server.Route("/text", 200, "text/plain", "\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F \xFF!");
  Task<Response> answer = WebClient::Current().Send(Request(server.Url("/text")));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // No frame runs during this wait; the continuation is added after it and must have run once
  // RunFrame returns.
  while (!answer.isCompleted() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool continued = false;
  answer.ContinueWith([&](const Task<Response>& done) { continued = done.Get().success(); });
  engine.RunFrame(0.01);
  EXPECT_TRUE(continued);
  EXPECT_EQ(answer.Get().text(), "gr\xC3\xBC\xC3\x9F \xEF\xBF\xBD!");
}

TEST(WebClientFiles, APathIsReadOnlyInsideTheStreamingAssetsFolder) {
  char pattern[] = "/tmp/web_client_files_XXXXXX";
  const std::filesystem::path root = mkdtemp(pattern);
  std::filesystem::create_directories(root / "StreamingAssets/Languages");
  std::ofstream(root / "StreamingAssets/Languages/en.txt") << "Title = Hello\n";
  std::ofstream(root / "secret.txt") << "no";
  {
    // The inner block ends the engine before the folder is removed.
    ApplicationSettings settings;
    settings.contentPath = root.string();
    Engine engine(settings);
    struct Case {
      std::string path;
      bool read;
    };
    // The second path begins with the folder yet resolves to secret.txt in the root, so comparing
    // only the unresolved text would let it through. The last one lies inside the folder but names
    // no file.
    const Case cases[] = {
        {(root / "StreamingAssets/Languages/en.txt").string(), true},
        {(root / "StreamingAssets/Languages/../../secret.txt").string(), false},
        {(root / "secret.txt").string(), false},
        {(root / "StreamingAssets/none.txt").string(), false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path);
      auto operation = WebClient::Current().Start(Request(c.path));
      WaitFor(*operation);
      EXPECT_EQ(operation->success(), c.read) << operation->error();
      if (c.read) {
        EXPECT_EQ(operation->response().text(), "Title = Hello\n");
      }
    }
  }
  std::filesystem::remove_all(root);
}

TEST(WebClientShutdown, TheEngineGoingCancelsWhatStillRuns) {
  LoopbackServer server;
  server.Hold("/never");
  // Declared outside the engine's block, so the result can be read after the engine is gone.
  std::shared_ptr<Operation> operation;
  {
    Engine engine;
    operation = WebClient::Current().Start(Request(server.Url("/never")));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The server records a request before holding it, so a non-empty list means the transfer is
    // under way when the engine goes.
    while (server.requests().empty() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Checked without waiting: the operation has to be finished by the time the engine's destructor
  // returns.
  EXPECT_TRUE(operation->isDone());
  EXPECT_EQ(operation->error(), "canceled");
}

}  // namespace
}  // namespace engine::web
