#pragma once
// A web server on 127.0.0.1 for tests: each test starts its own (on a free port), names its
// routes and answers, and reads back what was asked. The https form serves a certificate for
// 127.0.0.1 made when the server starts, signed by itself; caFile() names it for a client to trust.
//
//   engine::web::testing::LoopbackServer server;                 // or LoopbackServer(Scheme::Https)
//   server.Route("/policy.md", 200, "text/markdown", "# Policy");
//   server.Hold("/slow");                                        // answered once Release("/slow")
//   client.Start(engine::web::Request(server.Url("/policy.md")));
//   server.requests()[0].headers.find("Accept")->second;
//
// A path with no route answers 404 "text/plain". Every route answers GET and HEAD alike (HEAD
// without the body). Held answers are let go when the server stops.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine::web::testing {

enum class Scheme { Http, Https };

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> headers;  // names as sent
  // The first value of a header (names compared ignoring case); "" when absent.
  std::string Header(const std::string& name) const;
};

class LoopbackServer {
 public:
  explicit LoopbackServer(Scheme scheme = Scheme::Http);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path (https for the https form).
  std::string Url(const std::string& path) const;
  // The PEM file of the https form's certificate; "" for http.
  const std::string& caFile() const { return caFile_; }

  void Route(const std::string& path, int status, std::string contentType, std::string body);
  void Hold(const std::string& path);
  void Release(const std::string& path);
  std::vector<ReceivedRequest> requests() const;

  // A port on 127.0.0.1 that nothing listens on.
  static int ClosedPort();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  std::string caFile_;
};

}  // namespace engine::web::testing
