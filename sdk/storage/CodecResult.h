#pragma once
// The outcome of a step of the store codec (serialize, deserialize, encrypt, decrypt, base64): a
// value, or an error whose message says what was wrong. The store reports any such error as a
// damaged store (`CorruptedFile`) and logs the message; nothing in the codec throws.
//
//     CodecResult<StoredValues> read = DeserializeStore(plaintext);
//     if (!read) return Fail(read.Error().message);
//     StoredValues values = std::move(read).Value();

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace QuillmoorGames::KordinModule {

struct CodecError {
  std::string message;
};

template <class T>
class [[nodiscard]] CodecResult {
 public:
  CodecResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  CodecResult(CodecError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  const T& Value() const& {
    assert(Ok() && "Value() of a failed codec result");
    return std::get<0>(state_);
  }
  T&& Value() && {
    assert(Ok() && "Value() of a failed codec result");
    return std::get<0>(std::move(state_));
  }
  const CodecError& Error() const {
    assert(!Ok() && "Error() of a successful codec result");
    return std::get<1>(state_);
  }

 private:
  std::variant<T, CodecError> state_;
};

}  // namespace QuillmoorGames::KordinModule
