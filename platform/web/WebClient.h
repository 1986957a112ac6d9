#pragma once
// WebClient: the current engine's web requests (WebRequest.h). One worker thread carries every
// transfer; starting a request only queues it. When the engine goes, the client cancels what still
// runs: the operations end as failures ("canceled") and their tasks too.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/Task.h"
#include "platform/web/WebRequest.h"

namespace engine {
class Engine;
}

namespace engine::web {

class WebClient {
 public:
  explicit WebClient(Engine& engine);
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // The current engine's client.
  static WebClient& Current();

  // Starts the request; its operation is polled for the result.
  std::shared_ptr<Operation> Start(Request request);
  // Starts the request; the task completes with its response on the main thread (a failure is a
  // response too, never an exception).
  Task<Response> Send(Request request);

  // The certificate authorities TLS peers are checked against; "" for the system's.
  void setCaFile(std::string path);
  const std::string& caFile() const { return caFile_; }
  // Requests started and not yet done.
  std::size_t runningCount() const;

 private:
  struct Transfer;
  void Run();
  void Queue(std::shared_ptr<Transfer> transfer);

  std::string caFile_;
  std::string streamingAssets_;
  mutable std::mutex mutex_;
  std::deque<std::shared_ptr<Transfer>> queued_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  void* multi_ = nullptr;  // the worker's transfer set
  std::thread worker_;
};

}  // namespace engine::web
