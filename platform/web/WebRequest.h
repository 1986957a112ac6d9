#pragma once
// Web requests: GET and HEAD over HTTP and HTTPS, and reads of files in the streaming-assets
// folder through the same request, run off the main thread by the current engine's WebClient.
//
//   engine::web::Request request("https://example.org/policy.md");
//   request.headers.push_back({"Accept", "text/markdown"});
//
//   // A task face: continuations run on the main thread.
//   engine::Task<engine::web::Response> answer = engine::web::WebClient::Current().Send(request);
//   // A polled face, for routines:
//   auto operation = engine::web::WebClient::Current().Start(request);
//   co_await engine::WaitUntilTrue([operation] { return operation->isDone(); });
//   if (operation->success()) text = operation->response().text();
//
// Every request is bounded: `connectTimeoutSeconds` to reach the server and `totalTimeoutSeconds`
// for the whole exchange, and a body longer than `maxBodyBytes` ends it as a failure. TLS peers
// are always verified (against the system's store, or the client's `caFile` when one is named).
// Only http and https are spoken, also across redirects (at most 5). A URL without a scheme is a
// path, read only when it lies in the streaming-assets folder (status 200, no content type).
//
// A Response says what came back: the status and content type of an answer (any status: a 404 is
// an answer), or an error text when there was none (unreachable host, time-out, TLS refused, body
// over the limit, canceled at shutdown). success() is an answer with a 2xx status.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::web {

enum class Method { Get, Head };

struct Request {
  Request() = default;
  explicit Request(std::string address, Method verb = Method::Get) : method(verb), url(std::move(address)) {}

  Method method = Method::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  double connectTimeoutSeconds = 10;
  double totalTimeoutSeconds = 30;
  std::size_t maxBodyBytes = 8 * 1024 * 1024;
};

class Response {
 public:
  // An answer was received (whatever its status).
  bool answered() const { return error_.empty(); }
  // An answer with a 2xx status.
  bool success() const { return answered() && status_ >= 200 && status_ < 300; }
  int status() const { return status_; }
  // The Content-Type header as sent ("text/html; charset=utf-8"); "" when none.
  const std::string& contentType() const { return contentType_; }
  // The media type alone, lower case ("text/html").
  std::string mediaType() const;
  // The body's bytes.
  const std::string& body() const { return body_; }
  // The body as UTF-8 text: a byte-order mark dropped, bytes that are no UTF-8 read as U+FFFD.
  std::string text() const;
  // Why there was no answer; "" when there was one.
  const std::string& error() const { return error_; }

  static Response Answer(int status, std::string contentType, std::string body);
  static Response Failure(std::string error);

 private:
  int status_ = 0;
  std::string contentType_;
  std::string body_;
  std::string error_;
};

// The name of an HTTP status ("NotFound" for 404), or its number for one without a name here.
std::string StatusName(int status);

// One request in flight, for a routine to poll. Written by the client's worker; read anywhere.
class Operation {
 public:
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // Blocks the calling thread, asleep, until the request has ended: for the rare caller that must
  // have the answer before it goes on (routines poll isDone instead).
  void WaitUntilDone() const { done_.wait(false, std::memory_order_acquire); }
  // Only once done: an answer with a 2xx status; the error text; the answer.
  bool success() const { return isDone() && response_.success(); }
  const std::string& error() const { return response_.error(); }
  const Response& response() const { return response_; }
  // Ends the request as a failure ("canceled") if it still runs.
  void Cancel() { canceled_.store(true); }
  bool canceled() const { return canceled_.load(); }

 private:
  friend class WebClient;
  void Finish(Response response) {
    response_ = std::move(response);
    done_.store(true, std::memory_order_release);
    done_.notify_all();
  }
  std::atomic<bool> done_{false};
  std::atomic<bool> canceled_{false};
  Response response_;
};

}  // namespace engine::web
