/*
 * Carries out web requests and reads of streaming assets on one worker thread, using a libcurl
 * multi handle. Start and Send wrap a request in a Transfer, and Queue passes it to the worker
 * under mutex_ and wakes it. Run reads paths from disk at once, drives the other transfers through
 * curl, and gives each one a single Response, whether answer, failure or cancellation. The mutex
 * guards the queue, the running count, the stop flag and the CA file; the easy handles and the
 * list of active transfers belong to the worker alone.
 */
#include "platform/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/engine/Application.h"
#include "platform/engine/EngineLocal.h"

namespace engine::web {

namespace {

// A long, because curl_easy_setopt is variadic and reads this option as a long.
constexpr long kMaxRedirects = 5;

// Global set-up is per process, while several clients may be constructed, possibly on different
// threads.
void InitializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// At least 1, because curl takes 0 as "use the default" or "no limit": 0.0004 s would truncate to
// 0 and becomes 1 ms, while 2.5 s gives 2500.
long Milliseconds(double seconds) { return std::max(1L, static_cast<long>(seconds * 1000)); }

bool IsPath(const std::string& url) { return url.find("://") == std::string::npos; }

// A file below the streaming-assets folder, read whole; anything else is a failure.
Response ReadStreamingAsset(const std::string& folder, const Request& request) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path root = fs::weakly_canonical(folder, error);
  const fs::path path = fs::weakly_canonical(request.url, error);
  // The closing slash keeps a sibling folder from matching: "/data/assets2/x" starts with
  // "/data/assets" but not with "/data/assets/".
  const std::string rootText = root.string() + "/";
  if (folder.empty() || error || !path.string().starts_with(rootText)) {
    return Response::Failure("not in the streaming-assets folder: " + request.url);
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return Response::Failure("no such file: " + request.url);
  std::string body;
  // A Head request only finds out whether the file opens; its answer has an empty body.
  if (request.method == Method::Get) {
    body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) return Response::Failure("could not read " + request.url);
    if (body.size() > request.maxBodyBytes) {
      return Response::Failure("the body is over the limit of " + std::to_string(request.maxBodyBytes) + " bytes");
    }
  }
  return Response::Answer(200, "", std::move(body));
}

}  // namespace

// One request with its curl state. Curl keeps raw pointers to this object and its error buffer, so
// it is held by shared_ptr and must not move. The completion is set for Send only, and the handle
// stays null for a path read from disk.
struct WebClient::Transfer {
  Request request;
  std::shared_ptr<Operation> operation;
  std::optional<TaskCompletionSource<Response>> completion;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  bool overLimit = false;
  char errorText[CURL_ERROR_SIZE] = {};

  // Curl does not copy the header list, so it must last as long as the transfer. The worker takes
  // the handle out of the multi handle before the last reference goes.
  ~Transfer() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }

  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // Returning fewer bytes than were offered makes curl abort with a general write error; the
    // flag lets Result name the real cause. With a limit of 10 and 8 bytes held, a chunk of 4 is
    // refused whole.
    if (transfer->body.size() + bytes > transfer->request.maxBodyBytes) {
      transfer->overLimit = true;
      return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
  }
  // A non-zero return makes curl abort the transfer.
  static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(self)->operation->canceled() ? 1 : 0;
  }

  void SetUp(const std::string& caFile) {
    easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    // Keeps curl from using signals for timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.totalTimeoutSeconds));
    // Stops early when the server announces too large a body; Write catches those whose length is
    // not known beforehand.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // Curl calls the progress function only while this option is 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    if (request.method == Method::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  }

  Response Result(CURLcode code) {
    // Any completed exchange is an answer, so a 404 arrives here with its status. The body is
    // moved out, so Result can be used only once.
    if (code == CURLE_OK) {
      long status = 0;
      char* type = nullptr;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
      return Response::Answer(static_cast<int>(status), type ? type : "", std::move(body));
    }
    // Tested before cancellation, so a transfer that is both over the limit and canceled reports
    // the limit.
    if (overLimit || code == CURLE_FILESIZE_EXCEEDED) {
      return Response::Failure("the body is over the limit of " + std::to_string(request.maxBodyBytes) + " bytes");
    }
    if (operation->canceled()) return Response::Failure("canceled");
    std::string error = curl_easy_strerror(code);
    if (errorText[0] != '\0') error += std::string(": ") + errorText;
    return Response::Failure(std::move(error));
  }
};

WebClient::WebClient(Engine& /*engine*/) : streamingAssets_(Application::streamingAssetsPath()) {
  InitializeCurlOnce();
  // Created before the thread starts, since Run reads it straight away.
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { Run(); });
}

// The lock is released before the join, because Run needs it to see the flag. The multi handle is
// freed last, once the worker has detached its transfers and answered them as canceled.
WebClient::~WebClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

WebClient& WebClient::Current() { return EngineLocal<WebClient>::Get(); }

void WebClient::setCaFile(std::string path) {
  std::lock_guard lock(mutex_);
  caFile_ = std::move(path);
}

// Counts queued transfers as well as active ones.
std::size_t WebClient::runningCount() const {
  std::lock_guard lock(mutex_);
  return running_;
}

std::shared_ptr<Operation> WebClient::Start(Request request) {
  auto transfer = std::make_shared<Transfer>();
  transfer->request = std::move(request);
  transfer->operation = std::make_shared<Operation>();
  std::shared_ptr<Operation> operation = transfer->operation;
  Queue(std::move(transfer));
  return operation;
}

Task<Response> WebClient::Send(Request request) {
  auto transfer = std::make_shared<Transfer>();
  transfer->request = std::move(request);
  transfer->operation = std::make_shared<Operation>();
  transfer->completion.emplace();
  // The task is taken before queueing, as the worker may complete the transfer at once and the
  // pointer is moved away.
  Task<Response> task = transfer->completion->task();
  Queue(std::move(transfer));
  return task;
}

void WebClient::Queue(std::shared_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    // Counted under the same lock as the push, so the worker cannot finish a transfer before it is
    // counted.
    ++running_;
    queued_.push_back(std::move(transfer));
  }
  // Ends the worker's poll early; a wake-up sent while it is not polling makes its next poll
  // return at once.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void WebClient::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<std::shared_ptr<Transfer>> active;
  // Delivers the result without holding the mutex, so code that runs in response can queue another
  // request. The count drops last, so 0 means that every result has been delivered.
  auto finish = [this](Transfer& transfer, Response response) {
    transfer.operation->Finish(response);
    if (transfer.completion) transfer.completion->TrySetResult(std::move(response));
    std::lock_guard lock(mutex_);
    --running_;
  };
  while (true) {
    std::deque<std::shared_ptr<Transfer>> arrived;
    std::string caFile;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // Takes the whole queue in one swap, so callers are not held up during disk reads or curl
      // calls. The CA file is copied along, and a later change applies to transfers picked up
      // afterwards.
      arrived.swap(queued_);
      caFile = caFile_;
    }
    for (std::shared_ptr<Transfer>& transfer : arrived) {
      if (IsPath(transfer->request.url)) {
        finish(*transfer, ReadStreamingAsset(streamingAssets_, transfer->request));
        continue;
      }
      transfer->SetUp(caFile);
      curl_multi_add_handle(multi, transfer->easy);
      active.push_back(std::move(transfer));
    }
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto found = std::find_if(active.begin(), active.end(),
                                [&](const std::shared_ptr<Transfer>& transfer) { return transfer->easy == message->easy_handle; });
      if (found == active.end()) continue;
      // Keeps the transfer alive after the erase; its handle and buffers are still needed below.
      std::shared_ptr<Transfer> done = *found;
      active.erase(found);
      // Read before the handle is removed, which invalidates the message.
      const CURLcode code = message->data.result;
      curl_multi_remove_handle(multi, done->easy);
      finish(*done, done->Result(code));
    }
    // A canceled transfer that is still connecting gets no progress call to stop it: end it here.
    for (auto it = active.begin(); it != active.end();) {
      if (!(*it)->operation->canceled()) {
        ++it;
        continue;
      }
      curl_multi_remove_handle(multi, (*it)->easy);
      finish(**it, Response::Failure("canceled"));
      it = active.erase(it);
    }
    // Sleeps until there is socket activity, a wake-up or 100 ms have passed; the time limit lets
    // the loop notice a cancellation on a silent connection.
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  for (std::shared_ptr<Transfer>& transfer : active) {
    curl_multi_remove_handle(multi, transfer->easy);
    finish(*transfer, Response::Failure("canceled"));
  }
  // Requests queued but never picked up have no handle to remove, yet their callers still need an
  // answer. They are swapped out first because finish takes the mutex itself.
  std::deque<std::shared_ptr<Transfer>> never;
  {
    std::lock_guard lock(mutex_);
    never.swap(queued_);
  }
  for (std::shared_ptr<Transfer>& transfer : never) finish(*transfer, Response::Failure("canceled"));
}

}  // namespace engine::web
