#pragma once
// The steps of a store that touch bytes and files, for the stores themselves and for tools that
// look at a store: the plaintext of a dictionary and back, the path of a store's file, reading it,
// and replacing it safely.
//
//   std::string path = KordinUtils::GetPersistentPath("playerData");   // ".../playerData.kordin"
//   CodecResult<std::vector<std::uint8_t>> blob = KordinUtils::ReadFromDisk(path);

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/storage/CodecResult.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::KordinModule {

class KordinUtils {
 public:
  // SerializeStore and DeserializeStore (StoreSerializer.h).
  static CodecResult<std::vector<std::uint8_t>> Serialize(const StoredValues& value);
  static CodecResult<StoredValues> Deserialize(std::span<const std::uint8_t> bytes);

  // The application's persistent-data folder, the directory separator, `filename` and ".kordin";
  // empty when the application has no persistent-data folder. Store ids are the SDK's own names.
  static std::string GetPersistentPath(std::string_view filename);

  // The file's bytes; no bytes when it does not exist; an error when it exists but can't be read.
  static CodecResult<std::vector<std::uint8_t>> ReadFromDisk(const std::string& path);

  // Replaces the file at `path` with `bytes` all at once: writes "<path>.new", flushes it to the
  // disk, renames it over `path` and flushes the folder. On failure the old file is untouched and
  // "<path>.new" removed. Gives the number of bytes written.
  static CodecResult<std::size_t> WriteToDisk(const std::string& path, std::span<const std::uint8_t> bytes);
};

}  // namespace QuillmoorGames::KordinModule
