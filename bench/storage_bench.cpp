// The storage module's costs. A save derives a new key every time, so the budget is stated against
// the derivation: a whole save of a small store (serialize, encrypt, base64) at most 1.3 times it.
// The store classes are measured too, over the engine's stored preferences (in memory, and in their
// database, whose every flush reaches the disk) and over their file.

#include <benchmark/benchmark.h>
#include <mcrypt.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "sdk/storage/Kordin.h"
#include "sdk/storage/KordinPersistentPath.h"
#include "sdk/storage/KordinPlayerPrefs.h"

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

// Times `save` against a key derivation done just before it in each iteration, so that the
// machine's load weighs on both alike; save_over_derive is the budget's figure (at most 1.3).
template <class Save>
void TimeAgainstDerivation(benchmark::State& state, Save save) {
  using Clock = std::chrono::steady_clock;
  const Bytes salt = RandomBytes(Encryptor::kSaltSize);
  Clock::duration derivation{};
  Clock::duration saving{};
  for (auto _ : state) {
    const auto start = Clock::now();
    auto key = Encryptor::DeriveKey(Encryptor::DefaultPassPhrase(), salt);
    benchmark::DoNotOptimize(key);
    const auto derived = Clock::now();
    save();
    const auto saved = Clock::now();
    derivation += derived - start;
    saving += saved - derived;
  }
  const double seconds = std::chrono::duration<double>(saving).count();
  state.counters["save_over_derive"] = seconds / std::chrono::duration<double>(derivation).count();
  state.counters["save_ms"] = 1e3 * seconds / static_cast<double>(state.iterations());
}

// The budget on the codec alone: serialize, encrypt, base64.
void BM_SaveAgainstDerivation(benchmark::State& state) {
  const StoredValues values = SmallStore();
  TimeAgainstDerivation(state, [&] {
    auto plain = SerializeStore(values);
    auto blob = Encryptor::Encrypt(plain.Value(), Encryptor::DefaultPassPhrase());
    std::string text = EncodeBase64(blob.Value());
    benchmark::DoNotOptimize(text);
  });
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

// ---- the store classes ----

// An engine whose persistent-data folder is a temporary folder (or none: preferences in memory).
class StoreEngine {
 public:
  explicit StoreEngine(bool onDisk) {
    if (onDisk) {
      std::string pattern = (std::filesystem::temp_directory_path() / "kordin_bench.XXXXXX").string();
      folder_ = ::mkdtemp(pattern.data());
    }
    engine::ApplicationSettings settings;
    settings.dataPath = folder_;
    engine_ = std::make_unique<engine::Engine>(settings);
  }
  ~StoreEngine() {
    engine_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

 private:
  engine::LogCapture quiet_;
  std::string folder_;
  std::unique_ptr<engine::Engine> engine_;
};

void Fill(Kordin& store, const StoredValues& values) {
  for (const auto& entry : values) store.storedValues.Set(entry.key, entry.value);
}

// Kordin::Save of the small store, against the key derivation: arg 0 keeps the preferences in
// memory (the store's own work), arg 1 flushes them to their database, arg 2 is the file store (a
// new file, flushed, renamed over the old).
void BM_KordinSaveSmallStore(benchmark::State& state) {
  const int backing = static_cast<int>(state.range(0));
  StoreEngine engine(backing != 0);
  std::shared_ptr<Kordin> store;
  if (backing == 2) {
    store = Kordin::PersistentPath("bench");
  } else {
    store = Kordin::PlayerPrefs("bench");
  }
  Fill(*store, SmallStore());
  TimeAgainstDerivation(state, [&] {
    if (!store->Save()) state.SkipWithError("the save failed");
  });
}
BENCHMARK(BM_KordinSaveSmallStore)->ArgName("backing")->Arg(0)->Arg(1)->Arg(2);

// A store of 1,000 entries opened (read, decrypted, deserialized) and saved again, through the
// preference store kept in memory.
void BM_KordinLoadAndSave1000Entries(benchmark::State& state) {
  StoreEngine engine(false);
  {
    auto store = Kordin::PlayerPrefs("large");
    Fill(*store, LargeStore(1000));
    store->Save();
  }
  for (auto _ : state) {
    auto store = Kordin::PlayerPrefs("large");
    if (store->storedValues.Size() != 1000) state.SkipWithError("the store did not load");
    store->Save();
  }
}
BENCHMARK(BM_KordinLoadAndSave1000Entries);

}  // namespace

BENCHMARK_MAIN();
