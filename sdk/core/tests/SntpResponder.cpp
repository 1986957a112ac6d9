/*
 * Runs a UDP server on loopback that keeps the latest datagram it gets, counts it and answers with
 * an SNTP packet shaped by the chosen reply kind. The constructor opens both sockets and the wake
 * pipe before it starts the thread, because Serve polls them at once. The destructor writes to
 * that pipe, joins the thread and only then closes the descriptors, so the thread does not use a
 * closed one.
 */
#include "sdk/core/tests/SntpResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace QuillmoorGames::Toskel::testing {
namespace {

int BindLoopback() {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("the SNTP responder cannot bind to loopback");
  }
  return fd;
}

// Network byte order, highest byte first: 0xE93C7F00 is written as E9 3C 7F 00.
void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
  at[0] = std::uint8_t(value >> 24);
  at[1] = std::uint8_t(value >> 16);
  at[2] = std::uint8_t(value >> 8);
  at[3] = std::uint8_t(value);
}

}  // namespace

SntpResponder::SntpResponder(Reply reply, std::uint32_t seconds, std::uint32_t fraction)
    : reply_(reply), seconds_(seconds), fraction_(fraction) {
  socket_ = BindLoopback();
  otherSocket_ = BindLoopback();
  // The bind asked for port 0, so the system picked a free one and getsockname has to tell which.
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.sin_port);
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("the SNTP responder cannot make its wake pipe");
  thread_ = std::thread([this] { Serve(); });
}

SntpResponder::~SntpResponder() {
  const char stop = 1;
  (void)!::write(wake_[1], &stop, 1);
  thread_.join();
  for (int fd : {socket_, otherSocket_, wake_[0], wake_[1]}) ::close(fd);
}

std::vector<std::uint8_t> SntpResponder::lastRequest() const {
  std::lock_guard lock(mutex_);
  return lastRequest_;
}

void SntpResponder::Serve() {
  std::array<std::uint8_t, 512> buffer{};
  for (;;) {
    pollfd waiting[2] = {{socket_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(waiting, 2, -1) < 0) continue;
    // Looked at before the socket, so a stop wins over requests still waiting.
    if (waiting[1].revents) return;
    sockaddr_in client{};
    socklen_t length = sizeof client;
    const ssize_t received =
        ::recvfrom(socket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&client), &length);
    if (received < 0) continue;
    {
      std::lock_guard lock(mutex_);
      lastRequest_.assign(buffer.begin(), buffer.begin() + received);
    }
    requests_.fetch_add(1);
    if (reply_ == Reply::None) continue;

    // The transmit timestamp fills bytes 40 to 47, seconds then fraction. The array starts as
    // zeros, so skipping both writes gives the zero-timestamp reply.
    std::array<std::uint8_t, 48> answer{};
    answer[0] = reply_ == Reply::WrongMode ? 0x1B : 0x1C;  // version 3, mode 3 (client) or 4 (server)
    answer[1] = reply_ == Reply::ZeroStratum ? 0 : 2;
    if (reply_ != Reply::ZeroTimestamp) {
      PutBigEndian(&answer[40], seconds_);
      PutBigEndian(&answer[44], fraction_);
    }
    const std::size_t size = reply_ == Reply::Short ? 47 : answer.size();
    const int sender = reply_ == Reply::FromOtherPort ? otherSocket_ : socket_;
    ::sendto(sender, answer.data(), size, 0, reinterpret_cast<sockaddr*>(&client), length);
  }
}

}  // namespace QuillmoorGames::Toskel::testing
