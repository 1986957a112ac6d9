/*
 * Finds, reads and replaces the files that hold stores, and passes serialising on to the store
 * serializer. Failures come back as a CodecError whose text usually carries the path and the
 * system's reason, while a file that does not exist reads as no bytes. A write goes to a second
 * file beside the target, and only after a flush and close does a rename put it in place.
 * Descriptors close themselves on each early return.
 */
#include "sdk/storage/KordinUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

#include "platform/engine/Application.h"
#include "sdk/storage/StoreSerializer.h"
#include "sdk/storage/detail/SaveInterruption.h"

namespace QuillmoorGames::KordinModule {
namespace {

// 256 << 20 is 268435456 bytes (256 MiB); a file of exactly that size is still read.
constexpr off_t kMaxFileSize = 256 << 20;

// The static inside the function is built on first use, so setting the hook does not depend on
// initialisation order.
std::function<bool()>& BeforeRenameHook() {
  static std::function<bool()> hook;
  return hook;
}

// Reads errno, so call it straight after the failed call, before anything else can change it.
CodecError SystemError(const std::string& what, const std::string& path) {
  return CodecError{what + " " + path + ": " + std::strerror(errno)};
}

// Closes the descriptor when it goes out of scope.
struct FileDescriptor {
  // -1 means nothing to close. WriteToDisk puts it back when it closes by hand, so the destructor
  // does not close the same number twice.
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// One write may take only part of the bytes, so the loop goes on with the rest; a call interrupted
// by a signal is tried again.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

namespace detail {
void SetBeforeRenameHook(std::function<bool()> hook) { BeforeRenameHook() = std::move(hook); }
}  // namespace detail

CodecResult<std::vector<std::uint8_t>> KordinUtils::Serialize(const StoredValues& value) { return SerializeStore(value); }

CodecResult<StoredValues> KordinUtils::Deserialize(std::span<const std::uint8_t> bytes) {
  return DeserializeStore(bytes);
}

// The folder is checked first, so without one the result is empty rather than a path such as
// "/playerData.kordin" at the root.
std::string KordinUtils::GetPersistentPath(std::string_view filename) {
  const std::string& folder = engine::Application::dataPath();
  if (folder.empty()) return {};
  std::string path = folder;
  path += std::filesystem::path::preferred_separator;
  path += filename;
  path += ".kordin";
  return path;
}

CodecResult<std::vector<std::uint8_t>> KordinUtils::ReadFromDisk(const std::string& path) {
  FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    // A store that was never saved is no failure: the caller gets an empty vector.
    if (errno == ENOENT) return std::vector<std::uint8_t>{};
    return SystemError("can't open", path);
  }
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) return SystemError("can't read", path);
  if (!S_ISREG(status.st_mode)) return CodecError{path + " is not a file"};
  // The file is outside input: a store is a few kilobytes, and nothing that large is read whole.
  if (status.st_size > kMaxFileSize) {
    return CodecError{path + " has " + std::to_string(status.st_size) + " bytes, more than a store holds"};
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return SystemError("can't read", path);
    // The file became shorter after its size was taken; the resize below then drops the unfilled
    // tail.
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

CodecResult<std::size_t> KordinUtils::WriteToDisk(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string next = path + ".new";
  {
    FileDescriptor file{::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) return SystemError("can't create", next);
    // The new blob must be on the disk before the rename makes it the store.
    if (!WriteAll(file.fd, bytes) || ::fsync(file.fd) != 0 || ::close(std::exchange(file.fd, -1)) != 0) {
      // The error is built before unlink, which could overwrite errno.
      CodecError failed = SystemError("can't write", next);
      ::unlink(next.c_str());
      return failed;
    }
  }
  if (const auto& hook = BeforeRenameHook(); hook && !hook()) return CodecError{"interrupted before the rename"};
  if (::rename(next.c_str(), path.c_str()) != 0) {
    CodecError failed = SystemError("can't replace", path);
    ::unlink(next.c_str());
    return failed;
  }
  // The rename itself lasts once the folder's entry is on the disk.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has an empty parent path, which stands for the current folder.
  FileDescriptor directory{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (directory.fd >= 0) ::fsync(directory.fd);
  return bytes.size();
}

}  // namespace QuillmoorGames::KordinModule
