#pragma once
// The outcome of a step of the store codec (serialize, deserialize, encrypt, decrypt, base64): a
// value, or an error whose message says what was wrong. The store reports any such error as a
// damaged store (`CorruptedFile`) and logs the message; nothing in the codec throws.
//
//     CodecResult<StoredValues> read = DeserializeStore(plaintext);
//     if (!read) return Fail(read.Error().message);
//     StoredValues values = std::move(read).Value();

#include <string>

#include "sdk/storage/Result.h"

namespace QuillmoorGames::KordinModule {

struct CodecError {
  std::string message;
};

template <class T>
using CodecResult = Result<T, CodecError>;

}  // namespace QuillmoorGames::KordinModule
