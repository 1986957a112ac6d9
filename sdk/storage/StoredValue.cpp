/*
 * Holds a store's entries so that their order, change counter and bucket count follow the runtime
 * dictionary of the blob format. Entries live in slots, and a hash index maps each key to its slot
 * number; Set and Remove keep the slots, the index and the list of freed slots in step. The prime
 * helpers work out the bucket counts that Set grows through. The rest names types for the blob and
 * compares stored records, lists and dictionaries.
 */
#include "sdk/storage/StoredValue.h"

#include <algorithm>
#include <array>
#include <limits>

#include "sdk/storage/detail/NrbfFormat.h"

namespace QuillmoorGames::KordinModule {
namespace {

// The runtime dictionary's bucket counts (its table of primes, each grown from about twice the last).
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// Growth by doubling stops at this bucket count.
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

// Trial division by odd numbers up to the square root; 64-bit arithmetic keeps divisor * divisor
// from overflowing.
bool IsPrime(std::int64_t candidate) {
  if (candidate % 2 == 0) return candidate == 2;
  for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
    if (candidate % divisor == 0) return false;
  }
  return true;
}

// Gives the next bucket count: the first suitable prime from twice the old size up, so 3 gives 7
// (from 6) and 7 gives 17 (from 14).
std::int32_t ExpandPrime(std::int64_t oldSize) {
  const std::int64_t newSize = 2 * oldSize;
  if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) return kMaxPrimeArrayLength;
  return detail::DictionaryPrime(static_cast<std::int32_t>(std::min<std::int64_t>(newSize, kMaxPrimeArrayLength)));
}

}  // namespace

namespace detail {

// Takes the first table entry not below the minimum: 0 gives 3 and 8 gives 11. Past the table it
// tries odd numbers only, which is why the minimum is made odd first.
std::int32_t DictionaryPrime(std::int32_t minimum) {
  for (const std::int32_t prime : kPrimes) {
    if (prime >= minimum) return prime;
  }
  for (std::int64_t candidate = minimum | 1; candidate < std::numeric_limits<std::int32_t>::max(); candidate += 2) {
    if (IsPrime(candidate) && (candidate - 1) % detail::kDictionaryHashPrime != 0) {
      return static_cast<std::int32_t>(candidate);
    }
  }
  return minimum;
}

// Replays the growth of a dictionary filled one entry at a time, which can differ from the nearest
// prime: 10 entries go 3, 7, 17, while DictionaryPrime(10) is 11. No entries means no buckets.
std::int32_t GrowthBucketCount(std::size_t count) {
  if (count == 0) return 0;
  std::int64_t size = DictionaryPrime(0);
  while (size < static_cast<std::int64_t>(count) && size < kMaxPrimeArrayLength) size = ExpandPrime(size);
  return static_cast<std::int32_t>(size);
}

}  // namespace detail

// A class with an empty library is given the core library, as primitives, text and objects are.
std::string TypeRef::AssemblyQualifiedName() const {
  std::string name;
  switch (kind) {
    case Kind::Primitive:
      name = detail::PrimitiveTypeName(primitive);
      break;
    case Kind::String:
      name = "System.String";
      break;
    case Kind::Object:
      name = "System.Object";
      break;
    case Kind::Class:
      name = typeName;
      break;
  }
  name += ", ";
  name += (kind == Kind::Class && !library.empty()) ? std::string_view(library) : detail::kCoreLibrary;
  return name;
}

const StoredValue* Record::Find(std::string_view name) const {
  for (const Member& member : members) {
    if (member.name == name) return &member.value;
  }
  return nullptr;
}

bool Record::operator==(const Record& other) const {
  return typeName == other.typeName && library == other.library && members == other.members;
}

bool List::operator==(const List& other) const {
  return elementType == other.elementType && items == other.items;
}

// Entries are compared in order, so the same pairs in another order make unequal dictionaries.
bool Dictionary::operator==(const Dictionary& other) const {
  return keyType == other.keyType && valueType == other.valueType && entries == other.entries;
}

// The pointer leads into the slot vector, so a later Set that adds a slot may leave it dangling.
const StoredValue* StoredValues::Find(std::string_view key) const {
  const auto found = index_.find(key);
  return found == index_.end() ? nullptr : &slots_[found->second].entry.value;
}

// A change made through this pointer does not raise the change counter; Set does.
StoredValue* StoredValues::Find(std::string_view key) {
  const auto found = index_.find(key);
  return found == index_.end() ? nullptr : &slots_[found->second].entry.value;
}

// Replacing a value raises the change counter just as adding does, but leaves the entry in its
// place.
void StoredValues::Set(std::string key, StoredValue value) {
  ++version_;
  if (const auto found = index_.find(key); found != index_.end()) {
    slots_[found->second].entry.value = std::move(value);
    return;
  }
  if (bucketCount_ == 0) bucketCount_ = detail::DictionaryPrime(0);
  std::size_t slot = 0;
  // The last freed slot is used first: after removing the keys in slots 0 and then 1, the next new
  // key goes to 1 and the one after to 0.
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    // Buckets grow only when no slot is free and the slots fill them: with 3 buckets, the fourth
    // key raises the count to 7.
    if (slots_.size() >= static_cast<std::size_t>(bucketCount_)) bucketCount_ = ExpandPrime(slots_.size());
    slot = slots_.size();
    slots_.emplace_back();
  }
  // The key is copied here because the index takes the original by move below.
  slots_[slot].entry = Entry{key, std::move(value)};
  slots_[slot].used = true;
  index_.emplace(std::move(key), slot);
}

bool StoredValues::Remove(std::string_view key) {
  const auto found = index_.find(key);
  if (found == index_.end()) return false;
  // The slot number is read before the erase, which invalidates the iterator.
  const std::size_t slot = found->second;
  index_.erase(found);
  // The emptied slot stays in the vector, so the slot numbers held by the index remain right and
  // iteration skips it.
  slots_[slot] = Slot{};
  freeSlots_.push_back(slot);
  ++version_;
  return true;
}

StoredValues::Iterator StoredValues::begin() const { return Iterator(&slots_, 0); }
StoredValues::Iterator StoredValues::end() const { return Iterator(&slots_, slots_.size()); }

// Equal sizes are checked first, so walking both together cannot run past the end; freed slots are
// skipped and do not affect the result.
bool StoredValues::operator==(const StoredValues& other) const {
  if (Size() != other.Size()) return false;
  auto mine = begin();
  for (auto theirs = other.begin(); theirs != other.end(); ++theirs, ++mine) {
    if (mine->key != theirs->key || !(mine->value == theirs->value)) return false;
  }
  return true;
}

}  // namespace QuillmoorGames::KordinModule
