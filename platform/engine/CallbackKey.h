#pragma once
// Names a callback by (object, member or free function), so whoever added it can remove it later
// by naming the same pair again:
//
//   auto key = engine::CallbackKey::Of(this, &Hud::OnCoinsChanged);
//   key == engine::CallbackKey::Of(this, &Hud::OnCoinsChanged);   // true
//
// A default key is unnamed and never equal to a named one.

#include <array>
#include <cstring>

namespace engine {

struct CallbackKey {
  const void* object = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> function{};
  bool named = false;

  template <class Function>
  static CallbackKey Of(const void* object, Function function) {
    static_assert(sizeof(Function) <= sizeof(CallbackKey::function), "member pointer larger than expected");
    CallbackKey key;
    key.object = object;
    std::memcpy(key.function.data(), &function, sizeof(Function));
    key.named = true;
    return key;
  }
  friend bool operator==(const CallbackKey&, const CallbackKey&) = default;
};

}  // namespace engine
