// libFuzzer target for the store's stream reader. Any input must give a value or an error, never a
// crash, a sanitizer report or a runaway allocation; whatever reads must write, read back and write
// again to the same bytes.
//
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSNIPER_FUZZ=ON
//   cmake --build build-fuzz --target nrbf_fuzz
//   build-fuzz/sdk/storage/nrbf_fuzz -max_len=8192 -rss_limit_mb=2048 sdk/storage/fuzz/corpus

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "sdk/storage/StoreSerializer.h"

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "round trip broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace QuillmoorGames::KordinModule;
  const auto read = DeserializeStore(std::span(data, size));
  if (!read) return 0;
  const auto written = SerializeStore(read.Value());
  if (!written) Broken(written.Error().message.c_str());
  const auto reread = DeserializeStore(written.Value());
  if (!reread) Broken(reread.Error().message.c_str());
  const auto rewritten = SerializeStore(reread.Value());
  if (!rewritten) Broken(rewritten.Error().message.c_str());
  if (rewritten.Value() != written.Value()) Broken("the second write differs from the first");
  return 0;
}
