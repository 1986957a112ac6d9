#pragma once
// The plaintext of a store's blob: its contents as a `Dictionary<string, object>` in the .NET
// remoting binary format (MS-NRBF), byte for byte as that runtime's binary formatter writes it into
// a growing memory buffer, followed by the zero tail of that buffer (256 bytes at first, then the
// largest of the size needed, 256 and twice the old capacity).
//
//     CodecResult<std::vector<std::uint8_t>> plain = SerializeStore(values);
//     CodecResult<StoredValues> back = DeserializeStore(plain.Value());
//
// The reader takes the stream as outside input: it accepts only the records and shapes the store
// writes (a string-to-object dictionary of primitives, text, enums, records, lists and
// dictionaries), bounds every length, count, id and the nesting depth, creates nothing by a type
// name it reads, and turns any damage into an error.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sdk/storage/CodecResult.h"
#include "sdk/storage/StoredValue.h"

namespace QuillmoorGames::KordinModule {

// Records, lists and dictionaries may nest this deep below the store's own dictionary.
inline constexpr int kMaxStoredValueDepth = 48;

// The whole buffer, zero tail included. Fails for contents the format cannot hold: text that is not
// UTF-8, a Char that is a lone surrogate, a date-time out of range, decimal text that is no number,
// a list element or dictionary entry of another type than declared, a dictionary key that is no
// primitive or text, nesting deeper than kMaxStoredValueDepth.
CodecResult<std::vector<std::uint8_t>> SerializeStore(const StoredValues& values);

// The contents of a plaintext: the stream from the start up to its end record; whatever follows
// (the zero tail) is ignored. Errors for anything else than a text-to-object dictionary of the values
// above: unknown or untyped records, arrays outside lists and dictionaries, lengths past the end,
// arrays over 16 Mi slots, duplicate or dangling ids, an object that contains itself, duplicate
// keys, text that is not UTF-8, a date-time out of range, nesting deeper than kMaxStoredValueDepth,
// and more than about a million values or 64 MiB of text once shared objects are copied out.
CodecResult<StoredValues> DeserializeStore(std::span<const std::uint8_t> plaintext);

}  // namespace QuillmoorGames::KordinModule
