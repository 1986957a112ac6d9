// The storage codec's costs. A save derives a new key every time, so the budget is stated against
// the derivation: a whole save of a small store (serialize, encrypt, base64) at most 1.3 times it.

#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <chrono>
#include <random>

#include "sdk/storage/Base64.h"
#include "sdk/storage/Encryptor.h"
#include "sdk/storage/StoreSerializer.h"
#include "sdk/storage/detail/Rijndael.h"

namespace {

using namespace QuillmoorGames::KordinModule;
using Bytes = std::vector<std::uint8_t>;

Bytes RandomBytes(std::size_t size) {
  std::mt19937 random(42);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

// About a kilobyte of values: the SDK player record and a few module entries.
StoredValues SmallStore() {
  StoredValues values;
  values.Set("FirstSession", false);
  values.Set("AppVersion", "1.4.2");
  values.Set("Level", std::int32_t{12});
  values.Set("TcString", std::string(300, 'C'));
  values.Set("LastSeen", DateTime{638000000000000000, DateTimeKind::Utc});
  values.Set("Revenue", 12.75);
  return values;
}

StoredValues LargeStore(int entries) {
  StoredValues values;
  for (int i = 0; i < entries; ++i) {
    const std::string key = "key-" + std::to_string(i);
    switch (i % 5) {
      case 0: values.Set(key, std::int32_t{i}); break;
      case 1: values.Set(key, "value number " + std::to_string(i)); break;
      case 2: values.Set(key, i * 0.5); break;
      case 3: values.Set(key, i % 2 == 0); break;
      default: values.Set(key, DateTime{638000000000000000 + i, DateTimeKind::Local}); break;
    }
  }
  return values;
}

void BM_DeriveKey(benchmark::State& state) {
  const Bytes salt = RandomBytes(Encryptor::kSaltSize);
  for (auto _ : state) {
    auto key = Encryptor::DeriveKey(Encryptor::DefaultPassPhrase(), salt);
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(BM_DeriveKey);

// Everything a preference store's Save does before the preference write.
void BM_SaveSmallStore(benchmark::State& state) {
  const StoredValues values = SmallStore();
  state.counters["plaintext_bytes"] = static_cast<double>(SerializeStore(values).Value().size());
  for (auto _ : state) {
    auto plain = SerializeStore(values);
    auto blob = Encryptor::Encrypt(plain.Value(), Encryptor::DefaultPassPhrase());
    std::string text = EncodeBase64(blob.Value());
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SaveSmallStore);

// The budget itself, measured by alternating the two in one loop so that the machine's load weighs
// on both alike: save_over_derive must stay at most 1.3.
void BM_SaveAgainstDerivation(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const StoredValues values = SmallStore();
  const Bytes salt = RandomBytes(Encryptor::kSaltSize);
  Clock::duration derivation{};
  Clock::duration save{};
  for (auto _ : state) {
    const auto start = Clock::now();
    auto key = Encryptor::DeriveKey(Encryptor::DefaultPassPhrase(), salt);
    benchmark::DoNotOptimize(key);
    const auto derived = Clock::now();
    auto plain = SerializeStore(values);
    auto blob = Encryptor::Encrypt(plain.Value(), Encryptor::DefaultPassPhrase());
    std::string text = EncodeBase64(blob.Value());
    benchmark::DoNotOptimize(text);
    const auto saved = Clock::now();
    derivation += derived - start;
    save += saved - derived;
  }
  state.counters["save_over_derive"] =
      std::chrono::duration<double>(save).count() / std::chrono::duration<double>(derivation).count();
}
BENCHMARK(BM_SaveAgainstDerivation);

void BM_LoadSmallStore(benchmark::State& state) {
  const StoredValues values = SmallStore();
  const std::string text =
      EncodeBase64(Encryptor::Encrypt(SerializeStore(values).Value(), Encryptor::DefaultPassPhrase()).Value());
  for (auto _ : state) {
    auto blob = DecodeBase64(text);
    auto plain = Encryptor::Decrypt(blob.Value(), Encryptor::DefaultPassPhrase());
    auto read = DeserializeStore(plain.Value());
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_LoadSmallStore);

void BM_Rijndael256CbcOurs(benchmark::State& state) {
  const Bytes key = RandomBytes(32);
  const Bytes iv = RandomBytes(32);
  const Bytes plain = RandomBytes(static_cast<std::size_t>(state.range(0)) - 32);  // plus a block of padding
  const auto cipher = detail::Rijndael256::Create(key);
  for (auto _ : state) {
    Bytes sealed = detail::EncryptCbcPkcs7(*cipher, iv, plain);
    benchmark::DoNotOptimize(sealed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Rijndael256CbcOurs)->Arg(1 << 16);

void BM_Rijndael256CbcDecryptOurs(benchmark::State& state) {
  const Bytes key = RandomBytes(32);
  const Bytes iv = RandomBytes(32);
  const auto cipher = detail::Rijndael256::Create(key);
  const Bytes sealed = detail::EncryptCbcPkcs7(*cipher, iv, RandomBytes(static_cast<std::size_t>(state.range(0)) - 32));
  for (auto _ : state) {
    auto plain = detail::DecryptCbcPkcs7(*cipher, iv, sealed);
    benchmark::DoNotOptimize(plain);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Rijndael256CbcDecryptOurs)->Arg(1 << 16);

void BM_Rijndael256CbcLibmcrypt(benchmark::State& state) {
  Bytes key = RandomBytes(32);
  Bytes iv = RandomBytes(32);
  Bytes buffer = RandomBytes(static_cast<std::size_t>(state.range(0)));
  MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
  for (auto _ : state) {
    // A fresh IV per message, as each save has.
    mcrypt_generic_init(module, key.data(), static_cast<int>(key.size()), iv.data());
    mcrypt_generic(module, buffer.data(), static_cast<int>(buffer.size()));
    mcrypt_generic_deinit(module);
    benchmark::DoNotOptimize(buffer);
  }
  mcrypt_module_close(module);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Rijndael256CbcLibmcrypt)->Arg(1 << 16);

void BM_SerializeAndDeserialize1000Entries(benchmark::State& state) {
  const StoredValues values = LargeStore(1000);
  state.counters["plaintext_bytes"] = static_cast<double>(SerializeStore(values).Value().size());
  for (auto _ : state) {
    auto plain = SerializeStore(values);
    auto read = DeserializeStore(plain.Value());
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_SerializeAndDeserialize1000Entries);

void BM_Serialize1000Entries(benchmark::State& state) {
  const StoredValues values = LargeStore(1000);
  for (auto _ : state) {
    auto plain = SerializeStore(values);
    benchmark::DoNotOptimize(plain);
  }
}
BENCHMARK(BM_Serialize1000Entries);

void BM_Deserialize1000Entries(benchmark::State& state) {
  const Bytes plain = SerializeStore(LargeStore(1000)).Value();
  for (auto _ : state) {
    auto read = DeserializeStore(plain);
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_Deserialize1000Entries);

}  // namespace

BENCHMARK_MAIN();
