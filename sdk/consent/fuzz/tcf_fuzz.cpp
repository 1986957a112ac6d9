// libFuzzer target for the consent strings' readers: any text must give a parse or a reason (the TC
// string) or a value or none (the additional-consent string), never a crash, a sanitizer report or
// a runaway allocation; a parse must dump.
//
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DSNIPER_FUZZ=ON
//   cmake --build build-fuzz --target tcf_fuzz
//   build-fuzz/sdk/consent/tcf_fuzz -max_len=16384 -rss_limit_mb=2048 sdk/consent/fuzz/corpus

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "sdk/consent/tcf/AdditionalConsent.h"
#include "sdk/consent/tcf/TcfCoreString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace QuillmoorGames::DataUsageConsent;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TcfCoreStringRead read = DecodeTcString(text);
  if (read.value.has_value() == !read.error.empty()) {
    std::fprintf(stderr, "a read must give a parse or a reason, not both or neither\n");
    std::abort();
  }
  if (read.value) (void)read.value->ToJson().dump(2);
  (void)ReadAdditionalConsent(text);
  return 0;
}
