// The per-engine phone: device facts, overrides, and the install's advertising id.

#include "platform/os/Phone.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>
#include <unistd.h>

#include "platform/engine/Application.h"
#include "platform/engine/EngineLocal.h"
#include "platform/base/Log.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"

namespace os {
namespace {

// Holds the state of one phone per engine behind a single non-recursive mutex, so a method must
// not call another locking method of the same phone while it holds the lock. Getters hand out
// copies, which stay usable after the lock is gone. Memory sizes and network reachability are
// optional overrides: while unset, the value is read from the machine on each call. The
// advertising id is looked for in memory, then in the data folder, and is made from random bytes
// when neither has it. The vibration code reads its hardware answers here and appends what was
// felt to the haptic record.
constexpr const char* kTag = "OS";
constexpr const char* kAdvertisingIdFile = "os/advertising_id";

// Writes 16 random bytes as 32 hex digits and 4 hyphens. The masks keep the random low bits and
// force the marker bits: a byte 6 of 0xAB becomes 0x4B, and a byte 8 of 0xFF becomes 0xBF.
std::string MakeAdvertisingId() {
  std::random_device random;
  std::array<unsigned char, 16> bytes{};
  for (auto& byte : bytes) byte = static_cast<unsigned char>(random() & 0xFF);
  bytes[6] = (bytes[6] & 0x0F) | 0x40;  // version 4
  bytes[8] = (bytes[8] & 0x3F) | 0x80;  // variant 1
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A hyphen goes before bytes 4, 6, 8 and 10, which puts them at text positions 8, 13, 18 and
    // 23, the places LooksLikeAdvertisingId checks. Change both together, or kept ids are rejected
    // on the next read.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0F];
  }
  return id;
}

// Checks the shape alone: length, hyphen places and hex digits of either case. Version and variant
// bits are not examined, so an id given to setAdvertisingId can be of another version.
bool LooksLikeAdvertisingId(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// An empty path means there is no data folder. Without this case the joined path would be relative
// and land in the working directory.
std::filesystem::path AdvertisingIdPath() {
  const std::string& folder = engine::Application::dataPath();
  return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / kAdvertisingIdFile;
}

// An empty result means that there is no usable id, and the caller then makes one. A file that
// cannot be opened is passed over silently, while a malformed one is logged first.
std::string ReadKeptId(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) return {};
  std::string text;
  std::getline(file, text);
  // Drops stray whitespace, such as a carriage return left by another line ending, before the
  // strict length check. The unsigned char parameter matters because isspace is undefined for
  // negative values.
  text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
  if (LooksLikeAdvertisingId(text)) return text;
  engine::Log::Warning(kTag, "The kept advertising id in " + path.string() + " is damaged; a new one is made");
  return {};
}

// Keeping the id is best effort: a failure is logged and the id in memory stays in use. The folder
// error is not examined, because a missing folder also makes the file fail to open, which the
// stream check reports.
void KeepId(const std::filesystem::path& path, const std::string& id) {
  if (path.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::trunc);
  file << id << '\n';
  if (!file) engine::Log::Warning(kTag, "The advertising id could not be kept in " + path.string());
}

// Reads name, number and unit until the wanted entry appears; 2048 kB gives 2097152 bytes. If the
// entry is not reached, the count of free pages is used instead.
std::int64_t MachineAvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::int64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") return kilobytes * 1024;
  }
  return std::int64_t(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

std::int64_t MachineTotalMemory() {
  // The page count is widened before multiplying, so 1048576 pages of 4096 bytes give 4 GiB even
  // where long has 32 bits.
  return std::int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
}

}  // namespace

Phone& Phone::Current() { return engine::EngineLocal<Phone>::Get(); }

std::string Phone::installSource() const {
  std::lock_guard lock(mutex_);
  return installSource_.installing.value_or("");
}
// Changes the installing package alone; the initiating and originating packages and the source
// code keep their values.
void Phone::setInstallSource(std::string source) {
  std::lock_guard lock(mutex_);
  installSource_.installing = std::move(source);
}

InstallSourceDetails Phone::installSourceDetails() const {
  std::lock_guard lock(mutex_);
  return installSource_;
}
void Phone::setInstallSourceDetails(InstallSourceDetails details) {
  std::lock_guard lock(mutex_);
  installSource_ = std::move(details);
}

std::optional<std::string> Phone::installSourceFailure() const {
  std::lock_guard lock(mutex_);
  return installSourceFailure_;
}
void Phone::setInstallSourceFailure(std::optional<std::string> message) {
  std::lock_guard lock(mutex_);
  installSourceFailure_ = std::move(message);
}

OperatingSystem Phone::operatingSystem() const {
  std::lock_guard lock(mutex_);
  return operatingSystem_;
}
void Phone::setOperatingSystem(OperatingSystem system) {
  std::lock_guard lock(mutex_);
  operatingSystem_ = system;
}

int Phone::apiLevel() const {
  std::lock_guard lock(mutex_);
  return apiLevel_;
}
void Phone::setApiLevel(int level) {
  {
    // The lock ends before SystemInfo is called, so engine code does not run while the phone is
    // locked.
    std::lock_guard lock(mutex_);
    apiLevel_ = level;
  }
  engine::SystemInfo::SetOperatingSystem("Android API " + std::to_string(level));
}

std::string Phone::systemLanguage() const {
  std::lock_guard lock(mutex_);
  return systemLanguage_;
}
void Phone::setSystemLanguage(std::string code) {
  std::lock_guard lock(mutex_);
  systemLanguage_ = std::move(code);
}

std::int64_t Phone::availableMemory() const {
  {
    std::lock_guard lock(mutex_);
    // Tests whether an override is present, not its value, so an override of 0 bytes is returned
    // as 0. The machine is read after the lock is released.
    if (availableMemory_) return *availableMemory_;
  }
  return MachineAvailableMemory();
}
void Phone::setAvailableMemory(std::optional<std::int64_t> bytes) {
  std::lock_guard lock(mutex_);
  availableMemory_ = bytes;
}

std::optional<std::string> Phone::memoryInfoFailure() const {
  std::lock_guard lock(mutex_);
  return memoryInfoFailure_;
}
void Phone::setMemoryInfoFailure(std::optional<std::string> message) {
  std::lock_guard lock(mutex_);
  memoryInfoFailure_ = std::move(message);
}

std::int64_t Phone::totalMemory() const {
  {
    std::lock_guard lock(mutex_);
    if (totalMemory_) return *totalMemory_;
  }
  return MachineTotalMemory();
}
void Phone::setTotalMemory(std::optional<std::int64_t> bytes) {
  std::lock_guard lock(mutex_);
  totalMemory_ = bytes;
}

NetworkReachability Phone::reachability() const {
  {
    std::lock_guard lock(mutex_);
    if (reachability_) return *reachability_;
  }
  return ClassifyInterfaces(ReadNetworkInterfaces());
}

// An empty optional removes the override, and reachability() classifies the interfaces again.
void Phone::OverrideReachability(std::optional<NetworkReachability> reachability) {
  {
    std::lock_guard lock(mutex_);
    reachability_ = reachability;
  }
  engine::Log::Info(kTag, reachability ? "Network reachability set to " + std::string(ToString(*reachability))
                                       : std::string("Network reachability read from the machine again"));
}

AdvertisingIdMode Phone::advertisingIdMode() const {
  std::lock_guard lock(mutex_);
  return advertisingIdMode_;
}
// Mode and message are replaced together, so a message from an earlier call does not outlive a
// later one that leaves it out.
void Phone::setAdvertisingIdMode(AdvertisingIdMode mode, std::string failureMessage) {
  std::lock_guard lock(mutex_);
  advertisingIdMode_ = mode;
  failureMessage_ = std::move(failureMessage);
}
std::string Phone::failureMessage() const {
  std::lock_guard lock(mutex_);
  return failureMessage_;
}

// The lock is held through the file work, so two threads asking first cannot make two different
// ids. A damaged file is overwritten by the new id.
std::string Phone::advertisingId() {
  std::lock_guard lock(mutex_);
  if (!advertisingId_.empty()) return advertisingId_;
  const std::filesystem::path path = AdvertisingIdPath();
  if (!path.empty()) advertisingId_ = ReadKeptId(path);
  if (advertisingId_.empty()) {
    advertisingId_ = MakeAdvertisingId();
    KeepId(path, advertisingId_);
  }
  return advertisingId_;
}

// The text is not checked here. It is returned as given while this phone lives, but must have the
// 36-character form to be accepted when a later phone reads the file.
void Phone::setAdvertisingId(std::string id) {
  std::lock_guard lock(mutex_);
  advertisingId_ = std::move(id);
  KeepId(AdvertisingIdPath(), advertisingId_);
}

int Phone::advertisingIdLookups() const {
  std::lock_guard lock(mutex_);
  return lookups_;
}
void Phone::CountLookup() {
  std::lock_guard lock(mutex_);
  ++lookups_;
}

std::vector<HapticEvent> Phone::haptics() const {
  std::lock_guard lock(mutex_);
  return haptics_;
}

void Phone::ClearHaptics() {
  std::lock_guard lock(mutex_);
  haptics_.clear();
}

void Phone::RecordHaptic(std::string what) {
  const double now = engine::Time::realSecondsSinceStart();
  std::lock_guard lock(mutex_);
  haptics_.push_back({now, std::move(what)});
}

bool Phone::hasVibrator() const {
  std::lock_guard lock(mutex_);
  return hasVibrator_;
}
void Phone::setHasVibrator(bool has) {
  std::lock_guard lock(mutex_);
  hasVibrator_ = has;
}

bool Phone::hasAmplitudeControl() const {
  std::lock_guard lock(mutex_);
  return hasAmplitudeControl_;
}
void Phone::setHasAmplitudeControl(bool has) {
  std::lock_guard lock(mutex_);
  hasAmplitudeControl_ = has;
}

bool Phone::hapticFeedbackAnswer() const {
  std::lock_guard lock(mutex_);
  return hapticFeedbackAnswer_;
}
void Phone::setHapticFeedbackAnswer(bool performed) {
  std::lock_guard lock(mutex_);
  hapticFeedbackAnswer_ = performed;
}

std::optional<std::string> Phone::hapticFeedbackFailure() const {
  std::lock_guard lock(mutex_);
  return hapticFeedbackFailure_;
}
void Phone::setHapticFeedbackFailure(std::optional<std::string> message) {
  std::lock_guard lock(mutex_);
  hapticFeedbackFailure_ = std::move(message);
}

int Phone::frameworkLookups() const {
  std::lock_guard lock(mutex_);
  return frameworkLookups_;
}
void Phone::CountFrameworkLookup() {
  std::lock_guard lock(mutex_);
  ++frameworkLookups_;
}

}  // namespace os
