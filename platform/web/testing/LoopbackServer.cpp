/*
 * Runs an HTTP or HTTPS server on a thread of its own and answers from a table of paths that the
 * test fills in. A GET or HEAD request is recorded, waits as long as its path is held, and then
 * gets the route's answer or a 404. The test's calls and the serving threads share the routes,
 * held paths and recorded requests under one mutex, with a condition variable to wake held
 * requests. Destruction wakes those first, then stops the server and joins its thread.
 */
#include "platform/web/testing/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace engine::web::testing {

namespace {

struct Answer {
  int status = 200;
  std::string contentType;
  std::string body;
};

// A key and a self-signed certificate for 127.0.0.1, written as PEM files in `folder`.
void MakeCertificate(const std::string& folder, std::string& certificatePath, std::string& keyPath) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) throw std::runtime_error("could not make a test key");
  X509* certificate = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Valid from an hour ago until a day ahead (both in seconds from now), so a certificate just
  // made is already in force.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(certificate, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  // Clients match an address against the subject alternative name, and CA:TRUE lets the same
  // certificate stand as the authority that a client is told to trust.
  for (const char* extension : {"IP:127.0.0.1", "critical,CA:TRUE"}) {
    const int nid = std::string(extension).starts_with("IP") ? NID_subject_alt_name : NID_basic_constraints;
    X509_EXTENSION* made = X509V3_EXT_conf_nid(nullptr, &context, nid, extension);
    X509_add_ext(certificate, made, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(made);
  }
  // The signature covers the fields and extensions, so it comes after the last of them is set.
  X509_sign(certificate, key, EVP_sha256());
  certificatePath = folder + "/certificate.pem";
  keyPath = folder + "/key.pem";
  FILE* out = std::fopen(certificatePath.c_str(), "w");
  PEM_write_X509(out, certificate);
  std::fclose(out);
  out = std::fopen(keyPath.c_str(), "w");
  PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
  X509_free(certificate);
  EVP_PKEY_free(key);
}

}  // namespace

std::string ReceivedRequest::Header(const std::string& name) const {
  auto same = [](const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
  };
  for (const auto& [key, value] : headers) {
    if (same(key, name)) return value;
  }
  return "";
}

struct LoopbackServer::Impl {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  std::string folder;
  mutable std::mutex mutex;
  std::condition_variable released;
  std::map<std::string, Answer> routes;
  std::set<std::string> held;
  bool stopping = false;
  std::vector<ReceivedRequest> received;

  void Serve(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex);
    ReceivedRequest seen{request.method, request.path, {}};
    for (const auto& [name, value] : request.headers) seen.headers.emplace(name, value);
    // Recorded before the wait, so a test can see in requests() that a held request has arrived.
    received.push_back(std::move(seen));
    // The wait gives up the mutex, so Route, Release and requests() go on working while a request
    // is held.
    released.wait(lock, [&] { return stopping || !held.contains(request.path); });
    // Looked up after the wait: a route set while the path was held is the one answered.
    auto route = routes.find(request.path);
    const Answer answer = route != routes.end() ? route->second : Answer{404, "text/plain", "Not Found"};
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
  }
};

LoopbackServer::LoopbackServer(Scheme scheme) : impl_(std::make_unique<Impl>()) {
  if (scheme == Scheme::Https) {
    char pattern[] = "/tmp/loopback_server_XXXXXX";
    impl_->folder = mkdtemp(pattern);
    std::string keyFile;
    // A filled caFile_ also makes Url() write https.
    MakeCertificate(impl_->folder, caFile_, keyFile);
    impl_->server = std::make_unique<httplib::SSLServer>(caFile_.c_str(), keyFile.c_str());
  } else {
    impl_->server = std::make_unique<httplib::Server>();
  }
  auto serve = [impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
    impl->Serve(request, response);
  };
  // httplib sends HEAD requests to the Get handlers too, so this one pattern serves both.
  impl_->server->Get(".*", serve);
  // One request per connection: a kept-alive connection would hold the server's stop for its idle time.
  impl_->server->set_keep_alive_max_count(1);
  // Bound before the thread starts, so that port_ is known and a failure is thrown with no thread
  // to join.
  port_ = impl_->server->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the loopback server found no port");
  impl_->thread = std::thread([impl = impl_.get()] { impl->server->listen_after_bind(); });
  // Connections queue on the bound socket from here on; wait only so that stop() finds it running.
  while (!impl_->server->is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  {
    // Set under the mutex, so a handler between testing the condition and falling asleep cannot
    // miss the wake-up. Without the flag a held request would keep waiting, and the server's stop
    // with it.
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->released.notify_all();
  impl_->server->stop();
  // After the join nothing uses the raw Impl pointers that the thread and the handler captured.
  impl_->thread.join();
  if (!impl_->folder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(impl_->folder, ignored);
  }
}

std::string LoopbackServer::Url(const std::string& path) const {
  return std::string(caFile_.empty() ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::Route(const std::string& path, int status, std::string contentType, std::string body) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path] = Answer{status, std::move(contentType), std::move(body)};
}

void LoopbackServer::Hold(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->held.insert(path);
}

void LoopbackServer::Release(const std::string& path) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->held.erase(path);
  }
  impl_->released.notify_all();
}

std::vector<ReceivedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

int LoopbackServer::ClosedPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back; the socket never
  // listens and is closed before the number is returned.
  address.sin_port = 0;
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

}  // namespace engine::web::testing
