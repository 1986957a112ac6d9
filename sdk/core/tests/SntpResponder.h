#pragma once
// A small SNTP server on 127.0.0.1 for tests: answers each request it receives in the way it was
// told (a good reply, a broken one, from another port, or not at all) on a thread of its own.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace QuillmoorGames::Toskel::testing {

class SntpResponder {
 public:
  enum class Reply { Good, Short, ZeroTimestamp, WrongMode, ZeroStratum, FromOtherPort, None };

  // Binds a free port on loopback and starts answering.
  explicit SntpResponder(Reply reply = Reply::Good, std::uint32_t seconds = 0xE93C'7F00u, std::uint32_t fraction = 0);
  ~SntpResponder();
  SntpResponder(const SntpResponder&) = delete;
  SntpResponder& operator=(const SntpResponder&) = delete;

  std::uint16_t port() const { return port_; }
  int requestCount() const { return requests_.load(); }
  std::vector<std::uint8_t> lastRequest() const;

 private:
  void Serve();

  Reply reply_;
  std::uint32_t seconds_;
  std::uint32_t fraction_;
  int socket_ = -1;
  int otherSocket_ = -1;  // the wrong sender of Reply::FromOtherPort
  int wake_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::vector<std::uint8_t> lastRequest_;
  std::thread thread_;
};

}  // namespace QuillmoorGames::Toskel::testing
