// Writes store contents the way the .NET binary formatter writes a Dictionary<string, object> into a
// MemoryStream, so that the bytes match that runtime's: object ids come from one counter shared
// with libraries and value types (negated for the latter), reference objects are queued and written
// after their parent, text is written where it is first met (the one empty text once, then referred
// to), class metadata is written once per type and then referred to, and runs of null array slots
// are folded.

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "sdk/storage/StoreSerializer.h"
#include "sdk/storage/detail/NrbfFormat.h"

namespace QuillmoorGames::KordinModule {
namespace {

using detail::BinaryType;
using detail::MemberTypeInfo;
using detail::RecordType;

// A MemoryStream's buffer: it grows per write call, to the largest of the size needed, 256 and twice
// its capacity; the stored plaintext is the whole buffer.
class GrowingBuffer {
 public:
  // Growth is decided per call, so how a caller splits its writes changes the final length. 300
  // bytes in one call on an empty buffer give a capacity of 300; 200 and then 100 give 256 and
  // then 512. Merging or splitting calls therefore changes the stored bytes.
  void Write(const void* data, std::size_t size) {
    const std::size_t needed = bytes_.size() + size;
    if (needed > capacity_) capacity_ = std::max({needed, std::size_t{256}, capacity_ * 2});
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
  }
  void WriteByte(std::uint8_t value) { Write(&value, 1); }
  template <class Integer>
  void WriteLittleEndian(Integer value) {
    // The bytes are gathered first and go out in one Write, so an integer counts as a single
    // growth step. The unsigned copy makes the shifts well defined for negative values: an Int32
    // of -1 becomes ff ff ff ff.
    std::uint8_t raw[sizeof(Integer)];
    auto bits = static_cast<std::make_unsigned_t<Integer>>(value);
    for (std::size_t i = 0; i < sizeof(Integer); ++i) {
      raw[i] = static_cast<std::uint8_t>(bits & 0xff);
      bits = static_cast<decltype(bits)>(bits >> 8);
    }
    Write(raw, sizeof(raw));
  }
  void WriteInt32(std::int32_t value) { WriteLittleEndian(value); }
  void WriteRecordType(RecordType type) { WriteByte(static_cast<std::uint8_t>(type)); }

  // A 7-bit-encoded byte length, then the UTF-8 bytes: in one write up to 256 bytes, else in the
  // runtime writer's chunks of 42 UTF-16 units (a surrogate pair cut by a chunk end moves to the next).
  void WriteLengthPrefixed(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
      // The low seven bits go first, with the high bit set while more follow. A length of 300
      // gives ac 02: 300 & 0x7f is 0x2c, plus 0x80, then 300 >> 7 is 2. Each prefix byte is a
      // write of its own.
      WriteByte(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    WriteByte(static_cast<std::uint8_t>(length));
    if (text.size() <= 256) {
      Write(text.data(), text.size());
      return;
    }
    constexpr std::size_t kUnitsPerChunk = 42;
    std::size_t units = 0;
    std::size_t chunk = 0;
    std::size_t chunkStart = 0;
    for (std::size_t position = 0; position < text.size();) {
      const auto lead = static_cast<unsigned char>(text[position]);
      // The character's length is read from its lead byte alone, so the text has to be well-formed
      // UTF-8 by the time it gets here.
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
      // A four-byte sequence lies above U+FFFF and takes two UTF-16 units; shorter ones take one.
      const std::size_t width = length == 4 ? 2 : 1;
      // Chunks are found by the character's last unit. With 41 units counted, a pair ends at unit
      // index 42, and 42 / 42 is chunk 1, so the 41 units before it are written and the pair opens
      // the next chunk. The count runs on, so chunk ends stay at multiples of 42.
      const std::size_t chunkOfLastUnit = (units + width - 1) / kUnitsPerChunk;
      if (chunkOfLastUnit != chunk) {
        Write(text.data() + chunkStart, position - chunkStart);
        chunkStart = position;
        chunk = chunkOfLastUnit;
      }
      units += width;
      position += length;
    }
    // The loop writes a chunk only when the next one begins, so the last chunk is still pending
    // here.
    Write(text.data() + chunkStart, text.size() - chunkStart);
  }

  // Gives just the bytes written, without the spare capacity; this is what a scratch buffer needs
  // when its contents are copied into another one.
  std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

  std::vector<std::uint8_t> TakeWholeBuffer() {
    // Capacity is never below the size, so this only appends zeros: 300 bytes written in a buffer
    // grown to 512 yield 512 bytes, the last 212 of them zero.
    bytes_.resize(capacity_, 0);
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t capacity_ = 0;
};

// What a class record declares, to decide whether a later object of that type may refer to it.
struct ClassMetadata {
  // The id of the object whose full header was written. It is negative when that object was a
  // value type, and later records repeat it as it stands.
  std::int32_t objectId = 0;
  std::vector<std::string> memberNames;
  // Assembly-qualified names of the declared member types, in member order. They are compared as
  // text, so a member's current value plays no part in the match.
  std::vector<std::string> declaredTypes;
};

// The job types hold bare pointers into the caller's values, which must stay alive and unchanged
// until the queue is drained. Each has its own type so that overload resolution can pick the
// matching WriteJob.
struct RootDictionaryJob {
  const StoredValues* values;
};
struct DictionaryJob {
  const Dictionary* dictionary;
};
struct ComparerJob {
  TypeRef keyType;
};
struct RootPairsJob {
  const StoredValues* values;
};
struct PairsJob {
  const Dictionary* dictionary;
};
struct ListJob {
  const List* list;
};
struct ListItemsJob {
  const List* list;
};
struct RecordJob {
  const Record* record;
};
struct EnumJob {
  const EnumValue* value;
};

using Job = std::variant<RootDictionaryJob, DictionaryJob, ComparerJob, RootPairsJob, PairsJob, ListJob,
                         ListItemsJob, RecordJob, EnumJob>;

// An object gets its id when it is first referred to, so the parent can write the reference before
// the object's own record exists. The depth travels along because the queue keeps no call stack to
// count nesting.
struct QueuedObject {
  std::int32_t id;
  int depth;
  Job job;
};

// The error of a contents check; the first one stops the writer.
struct WriteFailure {
  std::string message;
};

std::string KindName(const StoredValue& value) {
  if (value.Is<Null>()) return "null";
  if (value.Is<std::string>()) return "text";
  if (value.Is<Record>()) return "record";
  if (value.Is<List>()) return "list";
  if (value.Is<Dictionary>()) return "dictionary";
  if (value.Is<EnumValue>()) return "enum";
  // PrimitiveTypeOf is reached only after the non-primitive kinds have been ruled out above.
  return std::string(detail::PrimitiveTypeName(detail::PrimitiveTypeOf(value)));
}

std::string DeclaredName(const TypeRef& type) { return type.AssemblyQualifiedName(); }

std::string ListTypeName(const List& list) { return detail::GenericTypeName(detail::kListName, {list.elementType}); }

std::string DictionaryTypeName(const TypeRef& key, const TypeRef& value) {
  return detail::GenericTypeName(detail::kDictionaryName, {key, value});
}

// The class a value is, for a member declared with that value's own type.
TypeRef TypeOfValue(const StoredValue& value) {
  if (const auto* record = value.TryGet<Record>()) return TypeRef::Class(record->typeName, record->library);
  if (const auto* enumValue = value.TryGet<EnumValue>()) return TypeRef::Class(enumValue->typeName, enumValue->library);
  if (const auto* list = value.TryGet<List>()) return TypeRef::Class(ListTypeName(*list));
  if (const auto* dictionary = value.TryGet<Dictionary>()) {
    return TypeRef::Class(DictionaryTypeName(dictionary->keyType, dictionary->valueType));
  }
  if (value.Is<std::string>()) return TypeRef::String();
  // A null says nothing about its class, so a record member with no declared type and a null value
  // is declared as object.
  if (value.Is<Null>()) return TypeRef::Object();
  return TypeRef::Of(detail::PrimitiveTypeOf(value));
}

// Gives an empty name for values that belong to no library, which LibraryId takes as nothing to
// write.
std::string LibraryOfValue(const StoredValue& value) {
  if (const auto* record = value.TryGet<Record>()) return record->library;
  if (const auto* enumValue = value.TryGet<EnumValue>()) return enumValue->library;
  return {};
}

// Holds the whole state of one stream: the buffer, the id counter and the tables of what was
// already written. Nothing is reset after Write, so one instance serves one stream.
class StreamWriter {
 public:
  CodecResult<std::vector<std::uint8_t>> Write(const StoredValues& values) {
    try {
      out_.WriteRecordType(RecordType::SerializedStreamHeader);
      out_.WriteInt32(1);   // the root object's id
      out_.WriteInt32(-1);  // header id
      out_.WriteInt32(1);   // major version
      out_.WriteInt32(0);   // minor version
      bool isNew = false;
      // This is the first id drawn from the counter, so it is 1 and agrees with the root id
      // already written in the header. Drawing any id before it would break that match.
      const std::int32_t rootId = IdOf(&values, isNew);
      queue_.push_back({rootId, 0, RootDictionaryJob{&values}});
      while (!queue_.empty()) {
        // The entry is taken out before it is written because writing it may append its children
        // to the same queue. First in, first out means siblings are written before their own
        // children, and this order also decides which ids later objects get.
        QueuedObject next = std::move(queue_.front());
        queue_.pop_front();
        WriteQueued(next);
      }
      out_.WriteRecordType(RecordType::MessageEnd);
    } catch (const WriteFailure& failure) {
      // Output written before the failure is dropped; the caller gets the message alone.
      return CodecError{failure.message};
    } catch (const std::exception& failure) {
      return CodecError{std::string("store serialization failed: ") + failure.what()};
    }
    return out_.TakeWholeBuffer();
  }

 private:
  [[noreturn]] static void Fail(std::string message) { throw WriteFailure{std::move(message)}; }

  // The runtime's object id generator: a reference met again keeps its id but still uses up a
  // number, except when it is the very object met last.
  std::int32_t IdOf(const void* identity, bool& isNew) {
    // For references met in the order A, B, A, A the results are 1, 2, 1, 1. The third uses up
    // number 3, the fourth takes this branch and uses none, so the next new object gets 4.
    if (identity == previousIdentity_) {
      isNew = false;
      return previousId_;
    }
    const std::int32_t candidate = nextId_++;
    // When the identity is already known, emplace keeps the old id and the candidate is simply
    // lost. That gap in the numbering is intended, and reusing the number would shift the ids that
    // follow.
    const auto [found, inserted] = ids_.emplace(identity, candidate);
    isNew = inserted;
    previousIdentity_ = identity;
    previousId_ = found->second;
    return found->second;
  }
  // Leaves the last-met identity alone, unlike NewObjectId, so a value type written between two
  // references to the same object does not cost the second one a number.
  std::int32_t ValueTypeId() { return -(nextId_++); }
  // Text and library names are new objects each time they are met.
  std::int32_t NewObjectId() {
    // Identities are real addresses, so null matches none of them, and the object met before this
    // one no longer counts as the last met.
    previousIdentity_ = nullptr;
    return nextId_++;
  }

  // On first sight this writes a library record straight into the output. It must therefore run
  // before the record that needs the id is begun, or the library record would land in the middle
  // of it. An empty name gives 0, which the counter never hands out because it starts at 1.
  std::int32_t LibraryId(const std::string& library) {
    if (library.empty()) return 0;
    auto [found, inserted] = libraries_.emplace(library, 0);
    if (inserted) {
      found->second = NewObjectId();
      out_.WriteRecordType(RecordType::BinaryLibrary);
      out_.WriteInt32(found->second);
      CheckText(library);
      out_.WriteLengthPrefixed(library);
    }
    return found->second;
  }

  void CheckText(std::string_view text) {
    if (!detail::IsValidUtf8(text)) Fail("text that is not UTF-8");
  }

  void Enqueue(std::int32_t id, int depth, Job job) {
    // A depth equal to the limit is still accepted. Depth grows by one where WriteSlot steps into
    // a value: the store and its pair array are at 0, a list held by the store and that list's
    // item array at 1, and objects in that list at 2.
    if (depth > kMaxStoredValueDepth) Fail("values nested deeper than " + std::to_string(kMaxStoredValueDepth));
    queue_.push_back({id, depth, std::move(job)});
  }

  // Works out how a member is described in a class header. A null value pointer means the member
  // has no StoredValue behind it, and the declared type is then used as it is.
  MemberTypeInfo InfoFor(const TypeRef& declared, const StoredValue* value) {
    MemberTypeInfo info;
    switch (declared.kind) {
      case TypeRef::Kind::Primitive:
        info.binaryType = BinaryType::Primitive;
        info.primitive = declared.primitive;
        return info;
      case TypeRef::Kind::String:
        info.binaryType = BinaryType::String;
        return info;
      case TypeRef::Kind::Object:
        info.binaryType = BinaryType::Object;
        return info;
      case TypeRef::Kind::Class:
        break;
    }
    // A class member names the class of the object it holds, or the declared one when it is null.
    const TypeRef actual = (value != nullptr && !value->IsNull()) ? TypeOfValue(*value) : declared;
    info.className = actual.typeName;
    // May write a library record if the library is new, so the infos have to be complete before
    // the header's first byte.
    info.libraryId = LibraryId(actual.library);
    info.binaryType = actual.library.empty() ? BinaryType::SystemClass : BinaryType::Class;
    return info;
  }

  // The libraries that a class record's member types need, written before the record.
  void PrepareLibraries(const TypeRef& declared, const StoredValue* value) {
    // Primitive and string members name no class, so they need no library.
    if (declared.kind != TypeRef::Kind::Class && declared.kind != TypeRef::Kind::Object) return;
    if (value != nullptr && !value->IsNull()) {
      // The value's own library counts, even for a member declared as object, whose type info
      // names no class.
      LibraryId(LibraryOfValue(*value));
    } else if (declared.kind == TypeRef::Kind::Class) {
      LibraryId(declared.library);
    }
  }

  // The names, declared types and values are parallel lists and must have the same length; a null
  // entry in the values marks a member without a StoredValue.
  void WriteClassHeader(std::int32_t id, const std::string& typeName, const std::string& library,
                        const std::vector<std::string>& names, const std::vector<TypeRef>& declared,
                        const std::vector<const StoredValue*>& values) {
    std::vector<std::string> declaredNames;
    declaredNames.reserve(declared.size());
    for (const TypeRef& type : declared) declaredNames.push_back(DeclaredName(type));
    // The infos are built inside a callback because they are needed only for a full header; a
    // reference to earlier metadata skips them.
    WriteClassHeaderWith(id, typeName, library, names, declaredNames, [&] {
      std::vector<MemberTypeInfo> infos;
      infos.reserve(declared.size());
      for (std::size_t i = 0; i < declared.size(); ++i) infos.push_back(InfoFor(declared[i], values[i]));
      return infos;
    });
  }

  // A class record's header, or, when an earlier object of that type declared the same members, a
  // reference to that object's metadata. `makeInfos` gives the member types when they are written.
  template <class MakeInfos>
  void WriteClassHeaderWith(std::int32_t id, const std::string& typeName, const std::string& library,
                            const std::vector<std::string>& names, const std::vector<std::string>& declaredNames,
                            MakeInfos makeInfos) {
    CheckText(typeName);
    const auto known = metadata_.find(typeName);
    // Names and declared types must agree in content and order. A dictionary without buckets
    // declares three members and one with buckets four, so the second of these cannot refer to the
    // first even though their type names are equal.
    if (known != metadata_.end() && known->second.memberNames == names &&
        known->second.declaredTypes == declaredNames) {
      out_.WriteRecordType(RecordType::ClassWithId);
      out_.WriteInt32(id);
      out_.WriteInt32(known->second.objectId);
      return;
    }
    // Building the infos and fetching the library id can both write library records, so both
    // happen before the record type byte. The infos come first, so a library first met in a member
    // would be numbered ahead of the object's own unless the caller has registered that one
    // already.
    const std::vector<MemberTypeInfo> infos = makeInfos();
    const std::int32_t libraryId = LibraryId(library);
    out_.WriteRecordType(library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                         : RecordType::ClassWithMembersAndTypes);
    out_.WriteInt32(id);
    out_.WriteLengthPrefixed(typeName);
    out_.WriteInt32(static_cast<std::int32_t>(names.size()));
    for (const std::string& name : names) {
      CheckText(name);
      out_.WriteLengthPrefixed(name);
    }
    for (const MemberTypeInfo& info : infos) out_.WriteByte(static_cast<std::uint8_t>(info.binaryType));
    // The format puts all the type bytes first and then the extra details in the same member
    // order: a type code for primitives, a name for system classes, a name and library id for
    // library classes, and nothing for the others.
    for (const MemberTypeInfo& info : infos) {
      switch (info.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
          out_.WriteByte(static_cast<std::uint8_t>(info.primitive));
          break;
        case BinaryType::SystemClass:
          CheckText(info.className);
          out_.WriteLengthPrefixed(info.className);
          break;
        case BinaryType::Class:
          CheckText(info.className);
          out_.WriteLengthPrefixed(info.className);
          out_.WriteInt32(info.libraryId);
          break;
        default:
          break;
      }
    }
    // The record type was chosen by the same test, and only the library form of the header ends
    // with this id.
    if (!library.empty()) out_.WriteInt32(libraryId);
    // The first shape written for a type name stays the reference. An object with other members
    // gets a full header but does not replace it, so for shapes A, B, A, B the third refers back
    // to the first and the fourth is written in full again.
    if (known == metadata_.end()) metadata_.emplace(typeName, ClassMetadata{id, names, declaredNames});
  }

  // Writes the bare value with no record type or type code. The caller must have announced the
  // type, in a class header, an array header or a typed-primitive record.
  void WritePrimitive(const StoredValue& value) {
    std::visit(
        [&](const auto& alternative) {
          using T = std::decay_t<decltype(alternative)>;
          // bool and char16_t are integral types as well, so they have to be tested before the
          // general integer branch, which would write them in another form.
          if constexpr (std::is_same_v<T, bool>) {
            out_.WriteByte(alternative ? 1 : 0);
          } else if constexpr (std::is_same_v<T, char16_t>) {
            WriteChar(alternative);
          } else if constexpr (std::is_integral_v<T>) {
            out_.WriteLittleEndian(alternative);
          } else if constexpr (std::is_same_v<T, float>) {
            std::uint32_t bits;
            // Copying the bits keeps the exact pattern, including negative zero and NaN payloads,
            // where a numeric conversion would not.
            std::memcpy(&bits, &alternative, sizeof(bits));
            out_.WriteLittleEndian(bits);
          } else if constexpr (std::is_same_v<T, double>) {
            std::uint64_t bits;
            std::memcpy(&bits, &alternative, sizeof(bits));
            out_.WriteLittleEndian(bits);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            if (!detail::IsValidDecimalText(alternative.text)) Fail("decimal text that is no number");
            out_.WriteLengthPrefixed(alternative.text);
          } else if constexpr (std::is_same_v<T, DateTime>) {
            // The ticks share one 64-bit word with the kind, which takes the top two bits. A
            // negative tick count would overwrite the kind, and a kind above 2 is not accepted.
            if (alternative.ticks < 0 || alternative.ticks > DateTime::kMaxTicks ||
                static_cast<int>(alternative.kind) > 2) {
              Fail("a date-time out of range");
            }
            // Kind 1 sets bit 62 and kind 2 sets bit 63, so ticks of 5 with kind 1 give
            // 0x4000000000000005.
            out_.WriteLittleEndian(static_cast<std::uint64_t>(alternative.ticks) |
                                   (static_cast<std::uint64_t>(alternative.kind) << 62));
          } else if constexpr (std::is_same_v<T, TimeSpan>) {
            out_.WriteLittleEndian(alternative.ticks);
          } else {
            // Null, text and the object kinds end up here, because the visit has to compile for
            // each alternative the value can hold.
            Fail("a " + KindName(value) + " where a primitive belongs");
          }
        },
        value.value);
  }

  void WriteChar(char16_t unit) {
    // A surrogate is half a character and has no UTF-8 form of its own, so it stops the writer.
    if (unit >= 0xd800 && unit <= 0xdfff) Fail("a Char that is a lone surrogate");
    // One UTF-16 unit below or above the surrogates needs one to three bytes: 0x41 stays 41, 0xe9
    // becomes c3 a9 and 0x20ac becomes e2 82 ac. The size of a char array in bytes thus depends on
    // its contents.
    std::uint8_t raw[3];
    std::size_t size = 0;
    if (unit < 0x80) {
      raw[size++] = static_cast<std::uint8_t>(unit);
    } else if (unit < 0x800) {
      raw[size++] = static_cast<std::uint8_t>(0xc0 | (unit >> 6));
      raw[size++] = static_cast<std::uint8_t>(0x80 | (unit & 0x3f));
    } else {
      raw[size++] = static_cast<std::uint8_t>(0xe0 | (unit >> 12));
      raw[size++] = static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3f));
      raw[size++] = static_cast<std::uint8_t>(0x80 | (unit & 0x3f));
    }
    out_.Write(raw, size);
  }

  void WriteStringObject(const std::string& text) {
    CheckText(text);
    // The runtime keeps one empty string, so every empty text after the first is that object again.
    bool isNew = true;
    // The empty text goes through IdOf and follows its rule that a repeat may use up a number.
    // Other text gets a fresh id even when an equal text was written before, and isNew then keeps
    // its initial true.
    const std::int32_t id = text.empty() ? IdOf(&emptyString_, isNew) : NewObjectId();
    if (!isNew) {
      out_.WriteRecordType(RecordType::MemberReference);
      out_.WriteInt32(id);
      return;
    }
    out_.WriteRecordType(RecordType::BinaryObjectString);
    out_.WriteInt32(id);
    out_.WriteLengthPrefixed(text);
  }

  void WriteNull() { out_.WriteRecordType(RecordType::ObjectNull); }

  // Identities are compared as bare addresses, so two different objects need two different
  // addresses. The job is queued only on the first meeting, which is why an object's record
  // appears once however many references there are.
  void WriteReference(const void* identity, int depth, Job job) {
    bool isNew = false;
    const std::int32_t id = IdOf(identity, isNew);
    if (isNew) Enqueue(id, depth, std::move(job));
    out_.WriteRecordType(RecordType::MemberReference);
    out_.WriteInt32(id);
  }

  // A record, list, dictionary or boxed enum held by reference; its own record follows later.
  void WriteObjectReference(const StoredValue& value, int depth) {
    // The pointer serves both as the identity and as what the job reads later. Equal contents at
    // two addresses are written as two objects.
    if (const auto* record = value.TryGet<Record>()) return WriteReference(record, depth, RecordJob{record});
    if (const auto* list = value.TryGet<List>()) return WriteReference(list, depth, ListJob{list});
    if (const auto* dictionary = value.TryGet<Dictionary>()) {
      return WriteReference(dictionary, depth, DictionaryJob{dictionary});
    }
    if (const auto* enumValue = value.TryGet<EnumValue>()) return WriteReference(enumValue, depth, EnumJob{enumValue});
    Fail("a " + KindName(value) + " where an object belongs");
  }

  // A value in a slot declared as `declared`, inside an object at `depth`.
  void WriteSlot(const TypeRef& declared, const StoredValue& value, int depth) {
    // The check runs before anything of the slot is written, and the code below leans on it: the
    // string case dereferences TryGet without testing the result.
    if (!detail::FitsDeclaredType(declared, value)) {
      Fail("a " + KindName(value) + " where " + DescribeDeclared(declared) + " is declared");
    }
    if (value.IsNull()) return WriteNull();
    switch (declared.kind) {
      case TypeRef::Kind::Primitive:
        // The type is already in the class header, so the bare value is enough.
        return WritePrimitive(value);
      case TypeRef::Kind::String:
        return WriteStringObject(*value.TryGet<std::string>());
      case TypeRef::Kind::Object:
        if (const auto* text = value.TryGet<std::string>()) return WriteStringObject(*text);
        if (detail::IsPrimitiveValue(value)) {
          // An object slot does not tell the reader what follows, so the type code goes in front:
          // an Int32 of 5 is the record type, the type code and then 05 00 00 00.
          out_.WriteRecordType(RecordType::MemberPrimitiveTyped);
          out_.WriteByte(static_cast<std::uint8_t>(detail::PrimitiveTypeOf(value)));
          return WritePrimitive(value);
        }
        // A boxed enum also takes this path: it gets a positive id and is queued, unlike the enum
        // in a class slot below.
        return WriteObjectReference(value, depth + 1);
      case TypeRef::Kind::Class:
        if (const auto* enumValue = value.TryGet<EnumValue>()) {
          // An enum declared as its own type is a value type: written in place.
          return WriteEnumObject(ValueTypeId(), *enumValue, depth + 1);
        }
        return WriteObjectReference(value, depth + 1);
    }
  }

  static std::string DescribeDeclared(const TypeRef& declared) {
    switch (declared.kind) {
      case TypeRef::Kind::Primitive: return std::string(detail::PrimitiveTypeName(declared.primitive));
      case TypeRef::Kind::String: return "text";
      case TypeRef::Kind::Object: return "an object";
      case TypeRef::Kind::Class: return declared.typeName;
    }
    return {};
  }

  void WriteEnumObject(std::int32_t id, const EnumValue& value, int depth) {
    // An enum written in place never passes through Enqueue, so the depth limit is applied here
    // too.
    if (depth > kMaxStoredValueDepth) Fail("values nested deeper than " + std::to_string(kMaxStoredValueDepth));
    if (!detail::IsIntegerType(value.underlying)) Fail("an enum whose underlying type is no integer");
    StoredValue underlying;
    // The stored number is narrowed to the underlying type because the variant's alternative
    // decides how many bytes WritePrimitive writes. A Byte enum of 3 must come out as the single
    // byte 03, matching the type its header declares.
    switch (value.underlying) {
      case PrimitiveType::Byte: underlying = static_cast<std::uint8_t>(value.value); break;
      case PrimitiveType::SByte: underlying = static_cast<std::int8_t>(value.value); break;
      case PrimitiveType::Int16: underlying = static_cast<std::int16_t>(value.value); break;
      case PrimitiveType::UInt16: underlying = static_cast<std::uint16_t>(value.value); break;
      case PrimitiveType::Int32: underlying = static_cast<std::int32_t>(value.value); break;
      case PrimitiveType::UInt32: underlying = static_cast<std::uint32_t>(value.value); break;
      case PrimitiveType::Int64: underlying = value.value; break;
      default: underlying = static_cast<std::uint64_t>(value.value); break;
    }
    LibraryId(value.library);
    WriteClassHeader(id, value.typeName, value.library, {std::string(detail::kEnumValueMember)},
                     {TypeRef::Of(value.underlying)}, {&underlying});
    WritePrimitive(underlying);
  }

  void WriteQueued(const QueuedObject& next) {
    // The visit picks the WriteJob overload by the job's type, so a new job type needs an overload
    // of its own to compile.
    std::visit([&](const auto& job) { WriteJob(next.id, next.depth, job); }, next.job);
  }

  // Version, Comparer, HashSize and, once the dictionary has buckets, KeyValuePairs.
  void WriteDictionary(std::int32_t id, int depth, const TypeRef& keyType, const TypeRef& valueType,
                       std::int32_t version, std::int32_t hashSize, const void* pairsIdentity, Job pairsJob) {
    if (keyType.kind != TypeRef::Kind::Primitive && keyType.kind != TypeRef::Kind::String) {
      Fail("a dictionary whose keys are neither primitive nor text");
    }
    const std::string pairName = detail::GenericTypeName(detail::kKeyValuePairName, {keyType, valueType});
    std::vector<std::string> names = {"Version", "Comparer", "HashSize"};
    std::vector<TypeRef> declared = {
        TypeRef::Of(PrimitiveType::Int32),
        TypeRef::Class(detail::GenericTypeName(detail::kComparerName, {keyType})),
        TypeRef::Of(PrimitiveType::Int32),
    };
    // These members have no StoredValue, so InfoFor describes them by their declared classes.
    std::vector<const StoredValue*> values = {nullptr, nullptr, nullptr};
    // With no buckets the fourth member is left out of the header altogether, and the matching
    // test at the end leaves out its value. Both tests must agree, or the header would promise a
    // member that never comes.
    if (hashSize != 0) {
      names.emplace_back("KeyValuePairs");
      declared.push_back(TypeRef::Class(pairName + "[]"));
      values.push_back(nullptr);
    }
    WriteClassHeader(id, DictionaryTypeName(keyType, valueType), {}, names, declared, values);
    // From here the values follow in the order of the names above; the header carries no
    // positions, so the two orders must match.
    out_.WriteInt32(version);
    // The char is never read; its address is the comparer's identity. A std::map keeps its nodes
    // in place as it grows, so that address stays valid. The first dictionary with this key type
    // queues the comparer, and later ones only refer to it.
    auto& comparer = comparers_[keyType.AssemblyQualifiedName()];
    WriteReference(&comparer, depth, ComparerJob{keyType});
    out_.WriteInt32(hashSize);
    if (hashSize != 0) WriteReference(pairsIdentity, depth, std::move(pairsJob));
  }

  void WriteJob(std::int32_t id, int depth, const RootDictionaryJob& job) {
    // The store's own address already stands for the root dictionary. The address one byte further
    // on gives the pair array a distinct identity; it is used as a key and never read through.
    const auto* pairsIdentity = reinterpret_cast<const char*>(job.values) + 1;
    WriteDictionary(id, depth, TypeRef::String(), TypeRef::Object(), job.values->Version(),
                    job.values->BucketCount(), pairsIdentity, RootPairsJob{job.values});
  }

  void WriteJob(std::int32_t id, int depth, const DictionaryJob& job) {
    const Dictionary& dictionary = *job.dictionary;
    const std::size_t count = dictionary.entries.size();
    // A recorded hash size is kept only if it is not negative and has room for the entries. With 5
    // entries and a recorded 3, the size is computed from the count instead.
    const bool hashSizeFits = dictionary.hashSize && *dictionary.hashSize >= 0 &&
                              static_cast<std::size_t>(*dictionary.hashSize) >= count;
    const std::int32_t hashSize = hashSizeFits ? *dictionary.hashSize : detail::GrowthBucketCount(count);
    // Without a recorded version the entry count is used, as if each entry had been added once.
    const std::int32_t version = dictionary.version.value_or(static_cast<std::int32_t>(count));
    WriteDictionary(id, depth, dictionary.keyType, dictionary.valueType, version, hashSize, &dictionary.entries,
                    PairsJob{job.dictionary});
  }

  void WriteJob(std::int32_t id, int, const ComparerJob& job) {
    // The comparer has no members, so its header is the whole object.
    WriteClassHeader(id, detail::GenericTypeName(detail::kComparerName, {job.keyType}), {}, {}, {}, {});
  }

  using PairList = std::vector<std::pair<const StoredValue*, const StoredValue*>>;

  // `checkKeys`: whether the keys may repeat (the store's own keys cannot).
  void WritePairs(std::int32_t id, int depth, const TypeRef& keyType, const TypeRef& valueType,
                  const PairList& pairs, bool checkKeys) {
    const std::string pairName = detail::GenericTypeName(detail::kKeyValuePairName, {keyType, valueType});
    out_.WriteRecordType(RecordType::BinaryArray);
    out_.WriteInt32(id);
    out_.WriteByte(static_cast<std::uint8_t>(detail::BinaryArrayType::Single));
    out_.WriteInt32(1);  // rank
    // The array is exactly as long as the number of pairs, however large the hash size is.
    out_.WriteInt32(static_cast<std::int32_t>(pairs.size()));
    out_.WriteByte(static_cast<std::uint8_t>(BinaryType::SystemClass));
    out_.WriteLengthPrefixed(pairName);
    const std::vector<std::string> names = {"key", "value"};
    const std::vector<std::string> declaredNames = {DeclaredName(keyType), DeclaredName(valueType)};
    std::unordered_set<std::string> seenKeys;
    for (const auto& pair : pairs) {
      const StoredValue* key = pair.first;
      const StoredValue* value = pair.second;
      if (key->IsNull()) Fail("a dictionary key that is null");
      // Keys are compared by their fingerprint, and insert reports false for one already seen.
      if (checkKeys && !seenKeys.insert(detail::KeyFingerprint(*key)).second) {
        Fail("a dictionary key that appears twice");
      }
      // A pair is a value type, so it is written in place inside the array under a negative id.
      // The id is drawn before the libraries are prepared: with the counter at 7 the pair gets -7
      // and a library first met in its value gets 8.
      const std::int32_t pairId = ValueTypeId();
      PrepareLibraries(keyType, key);
      PrepareLibraries(valueType, value);
      // Only the first pair of a type normally carries the full header; the ones after it refer
      // back to that pair's negative id.
      WriteClassHeaderWith(pairId, pairName, {}, names, declaredNames, [&] {
        return std::vector<MemberTypeInfo>{InfoFor(keyType, key), InfoFor(valueType, value)};
      });
      // The depth is passed on unchanged, since WriteSlot adds one itself when it enters a nested
      // object.
      WriteSlot(keyType, *key, depth);
      WriteSlot(valueType, *value, depth);
    }
  }

  void WriteJob(std::int32_t id, int depth, const RootPairsJob& job) {
    // The store's keys are plain text; as values they live here while the pairs are written.
    std::vector<StoredValue> keys;
    keys.reserve(job.values->Size());
    PairList pairs;
    pairs.reserve(job.values->Size());
    // All keys are in place before the first address is taken below, so the vector cannot move
    // them afterwards.
    for (const auto& entry : *job.values) keys.emplace_back(entry.key);
    std::size_t index = 0;
    for (const auto& entry : *job.values) pairs.emplace_back(&keys[index++], &entry.value);
    // The keys may die with this call because text is written on the spot: neither the queue nor
    // the id table keeps their addresses. The values are the store's own and outlive it.
    WritePairs(id, depth, TypeRef::String(), TypeRef::Object(), pairs, false);
  }

  void WriteJob(std::int32_t id, int depth, const PairsJob& job) {
    const Dictionary& dictionary = *job.dictionary;
    PairList pairs;
    pairs.reserve(dictionary.entries.size());
    for (const DictionaryEntry& entry : dictionary.entries) pairs.emplace_back(&entry.key, &entry.value);
    // The entries are a plain sequence that could hold the same key twice, so here the keys are
    // checked.
    WritePairs(id, depth, dictionary.keyType, dictionary.valueType, pairs, true);
  }

  // The runtime names only the arrays of its fixed-size primitives as primitive arrays in a member's
  // type; the arrays of date-times, time spans and decimals are declared by their class name. The
  // array object itself is a primitive array either way.
  static bool IsDeclaredAsSystemClassArray(PrimitiveType element) {
    return element == PrimitiveType::DateTime || element == PrimitiveType::TimeSpan ||
           element == PrimitiveType::Decimal;
  }

  // Both the list job and the item job call this and must get the same answer, since the first
  // uses it to choose the array's identity and the second to write the array's length.
  static std::int32_t ListCapacity(const List& list) {
    const std::size_t size = list.items.size();
    if (size > static_cast<std::size_t>(detail::kMaxArrayLength)) {
      Fail("a list longer than " + std::to_string(detail::kMaxArrayLength));
    }
    // A recorded capacity is used only when it lies within the limits and holds the items.
    if (list.capacity && *list.capacity <= detail::kMaxArrayLength && *list.capacity >= 0 &&
        static_cast<std::size_t>(*list.capacity) >= size) {
      return *list.capacity;
    }
    if (size == 0) return 0;
    // Mirrors a list that starts at 4 slots and doubles: 3 items give 4, 5 give 8 and 9 give 16.
    std::size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    return static_cast<std::int32_t>(capacity);
  }

  // _items, _size and _version.
  void WriteJob(std::int32_t id, int depth, const ListJob& job) {
    const List& list = *job.list;
    const TypeRef& element = list.elementType;
    const std::int32_t capacity = ListCapacity(list);
    // Done outside the callback because that does not run when the header refers to earlier
    // metadata; the library is registered at this point either way.
    LibraryId(element.kind == TypeRef::Kind::Class ? element.library : std::string());
    const std::vector<std::string> names = {"_items", "_size", "_version"};
    const std::vector<std::string> declaredNames = {element.AssemblyQualifiedName() + "[]",
                                              DeclaredName(TypeRef::Of(PrimitiveType::Int32)),
                                              DeclaredName(TypeRef::Of(PrimitiveType::Int32))};
    WriteClassHeaderWith(id, ListTypeName(list), {}, names, declaredNames, [&] {
      MemberTypeInfo items;
      switch (element.kind) {
        case TypeRef::Kind::Primitive:
          if (IsDeclaredAsSystemClassArray(element.primitive)) {
            items.binaryType = BinaryType::SystemClass;
            items.className = std::string(detail::PrimitiveTypeName(element.primitive)) + "[]";
          } else {
            items.binaryType = BinaryType::PrimitiveArray;
            items.primitive = element.primitive;
          }
          break;
        case TypeRef::Kind::String:
          items.binaryType = BinaryType::StringArray;
          break;
        case TypeRef::Kind::Object:
          items.binaryType = BinaryType::ObjectArray;
          break;
        case TypeRef::Kind::Class:
          items.binaryType = element.library.empty() ? BinaryType::SystemClass : BinaryType::Class;
          items.className = element.typeName + "[]";
          // The library was registered before the header, so this only looks up its id.
          items.libraryId = LibraryId(element.library);
          break;
      }
      MemberTypeInfo counter;
      counter.binaryType = BinaryType::Primitive;
      counter.primitive = PrimitiveType::Int32;
      return std::vector<MemberTypeInfo>{items, counter, counter};
    });
    // An empty list shares the runtime's one empty array of its element type.
    const void* itemsIdentity = capacity == 0 ? &emptyArrays_[element.AssemblyQualifiedName()]
                                              : static_cast<const void*>(&list.items);
    WriteReference(itemsIdentity, depth, ListItemsJob{job.list});
    // This is the number of items, while the array it refers to is as long as the capacity.
    out_.WriteInt32(static_cast<std::int32_t>(list.items.size()));
    out_.WriteInt32(list.version.value_or(static_cast<std::int32_t>(list.items.size())));
  }

  // Writes a run of nulls in its shortest record: one null as a plain null, 2 to 255 with a
  // one-byte count, 256 or more with a four-byte count. A run of zero writes nothing, so it can be
  // called before each item.
  void FlushNulls(std::int32_t& pending) {
    if (pending == 1) {
      out_.WriteRecordType(RecordType::ObjectNull);
    } else if (pending > 1 && pending < 256) {
      out_.WriteRecordType(RecordType::ObjectNullMultiple256);
      out_.WriteByte(static_cast<std::uint8_t>(pending));
    } else if (pending >= 256) {
      out_.WriteRecordType(RecordType::ObjectNullMultiple);
      out_.WriteInt32(pending);
    }
    pending = 0;
  }

  void WriteJob(std::int32_t id, int depth, const ListItemsJob& job) {
    const List& list = *job.list;
    const TypeRef& element = list.elementType;
    const std::int32_t capacity = ListCapacity(list);
    // Primitive arrays hold bare values and have no form for a null slot, so they go their own
    // way.
    if (element.kind == TypeRef::Kind::Primitive) return WritePrimitiveItems(id, list, capacity);
    switch (element.kind) {
      case TypeRef::Kind::String:
        out_.WriteRecordType(RecordType::ArraySingleString);
        out_.WriteInt32(id);
        out_.WriteInt32(capacity);
        break;
      case TypeRef::Kind::Object:
        out_.WriteRecordType(RecordType::ArraySingleObject);
        out_.WriteInt32(id);
        out_.WriteInt32(capacity);
        break;
      default: {
        // Fetched before the array record begins, because a library met for the first time writes
        // a record of its own.
        const std::int32_t libraryId = LibraryId(element.library);
        out_.WriteRecordType(RecordType::BinaryArray);
        out_.WriteInt32(id);
        out_.WriteByte(static_cast<std::uint8_t>(detail::BinaryArrayType::Single));
        out_.WriteInt32(1);
        out_.WriteInt32(capacity);
        out_.WriteByte(static_cast<std::uint8_t>(element.library.empty() ? BinaryType::SystemClass : BinaryType::Class));
        CheckText(element.typeName);
        out_.WriteLengthPrefixed(element.typeName);
        if (!element.library.empty()) out_.WriteInt32(libraryId);
        break;
      }
    }
    std::int32_t pendingNulls = 0;
    for (const StoredValue& item : list.items) {
      if (item.IsNull()) {
        ++pendingNulls;
        continue;
      }
      FlushNulls(pendingNulls);
      WriteSlot(element, item, depth);
    }
    // The unused slots count as nulls and join a run still open at the end. The items a, null,
    // null, b with a capacity of 8 are written as a, a run of 2, b and a run of 4.
    pendingNulls += capacity - static_cast<std::int32_t>(list.items.size());
    FlushNulls(pendingNulls);
  }

  void WritePrimitiveItems(std::int32_t id, const List& list, std::int32_t capacity) {
    const PrimitiveType type = list.elementType.primitive;
    out_.WriteRecordType(RecordType::ArraySinglePrimitive);
    out_.WriteInt32(id);
    out_.WriteInt32(capacity);
    out_.WriteByte(static_cast<std::uint8_t>(type));
    for (const StoredValue& item : list.items) {
      // WritePrimitive writes whatever primitive it is handed, so an item of another type could
      // have another width and shift the items after it.
      if (!detail::IsPrimitiveValue(item) || detail::PrimitiveTypeOf(item) != type) {
        Fail("a " + KindName(item) + " in a list of " + std::string(detail::PrimitiveTypeName(type)));
      }
    }
    const StoredValue defaultItem = DefaultOf(type);
    const auto size = static_cast<std::int32_t>(list.items.size());
    // Slots past the last item are filled with the type's default: 3 items with a capacity of 4
    // write one default.
    auto itemAt = [&](std::int32_t i) -> const StoredValue& { return i < size ? list.items[i] : defaultItem; };
    // The runtime writes byte and char arrays in one piece, the other fixed-size ones in 4 KB chunks
    // and the rest item by item; the pieces decide how the buffer grows.
    const std::size_t itemSize = detail::PrimitiveSize(type);
    const bool byItem = type == PrimitiveType::Decimal || type == PrimitiveType::DateTime ||
                        type == PrimitiveType::TimeSpan;
    if (byItem) {
      // Each item is its own write, so the buffer may grow between any two of them.
      for (std::int32_t i = 0; i < capacity; ++i) WritePrimitive(itemAt(i));
      return;
    }
    GrowingBuffer encoded;
    // WritePrimitive always writes to out_, so a scratch buffer takes its place while the items
    // are encoded. The real buffer thus does not grow item by item. It must be swapped back before
    // the pieces are written; if an item fails in between, Write returns an error and uses neither
    // buffer.
    std::swap(encoded, out_);
    for (std::int32_t i = 0; i < capacity; ++i) WritePrimitive(itemAt(i));
    std::swap(encoded, out_);
    // The whole buffer would include the scratch capacity's zeros, which would then land in the
    // array.
    const std::vector<std::uint8_t> bytes = encoded.TakeBytes();
    if (type == PrimitiveType::Byte || type == PrimitiveType::Char) {
      out_.Write(bytes.data(), bytes.size());
      return;
    }
    // A chunk holds a whole number of items. With eight-byte items it is 4096 bytes, so 1000
    // items, 8000 bytes, go out as 4096 and then 3904.
    const std::size_t chunk = (4096 / itemSize) * itemSize;
    for (std::size_t offset = 0; offset < bytes.size(); offset += chunk) {
      out_.Write(bytes.data() + offset, std::min(chunk, bytes.size() - offset));
    }
  }

  // Each zero has its exact type because that selects the alternative in StoredValue, and with it
  // the width written. A plain 0 for a Byte would be encoded as an Int32.
  static StoredValue DefaultOf(PrimitiveType type) {
    switch (type) {
      case PrimitiveType::Boolean: return false;
      case PrimitiveType::Byte: return std::uint8_t{0};
      case PrimitiveType::SByte: return std::int8_t{0};
      case PrimitiveType::Char: return char16_t{0};
      case PrimitiveType::Int16: return std::int16_t{0};
      case PrimitiveType::UInt16: return std::uint16_t{0};
      case PrimitiveType::Int32: return std::int32_t{0};
      case PrimitiveType::UInt32: return std::uint32_t{0};
      case PrimitiveType::Int64: return std::int64_t{0};
      case PrimitiveType::UInt64: return std::uint64_t{0};
      case PrimitiveType::Single: return 0.0f;
      case PrimitiveType::Double: return 0.0;
      case PrimitiveType::Decimal: return Decimal{"0"};
      case PrimitiveType::DateTime: return DateTime{};
      case PrimitiveType::TimeSpan: return TimeSpan{};
    }
    return std::int32_t{0};
  }

  void WriteJob(std::int32_t id, int depth, const RecordJob& job) {
    const Record& record = *job.record;
    // Registered ahead of the members' libraries so that the record's own library gets the lower
    // number.
    LibraryId(record.library);
    std::vector<std::string> names;
    std::vector<TypeRef> declared;
    std::vector<const StoredValue*> values;
    for (const Member& member : record.members) {
      names.push_back(member.name);
      // A member without a declared type is declared as the class of the value it holds now, so
      // two records of one type can differ here and then cannot share metadata.
      declared.push_back(member.type ? *member.type : TypeOfValue(member.value));
      values.push_back(&member.value);
    }
    // The libraries of all members come before the header, in member order, since no other record
    // may interrupt it. This also happens when the header turns out to be a mere reference.
    for (std::size_t i = 0; i < declared.size(); ++i) PrepareLibraries(declared[i], values[i]);
    WriteClassHeader(id, record.typeName, record.library, names, declared, values);
    // The values follow in the header's member order. Text and primitives are written here, while
    // nested objects leave a reference and are queued.
    for (std::size_t i = 0; i < declared.size(); ++i) WriteSlot(declared[i], *values[i], depth);
  }

  void WriteJob(std::int32_t id, int depth, const EnumJob& job) { WriteEnumObject(id, *job.value, depth); }

  GrowingBuffer out_;
  std::deque<QueuedObject> queue_;
  // The next number for objects, libraries and value types alike; it only ever goes up, so no
  // number is handed out twice.
  std::int32_t nextId_ = 1;
  const void* previousIdentity_ = nullptr;
  std::int32_t previousId_ = 0;
  // Maps an object's address to its id. Text other than the empty one, libraries and value types
  // never enter it.
  std::unordered_map<const void*, std::int32_t> ids_;
  std::map<std::string, std::int32_t> libraries_;
  std::map<std::string, ClassMetadata> metadata_;
  std::map<std::string, char> comparers_;    // one shared default comparer per key type
  std::map<std::string, char> emptyArrays_;  // one shared empty array per element type
  char emptyString_ = 0;                     // the identity of the runtime's one empty string
};

}  // namespace

CodecResult<std::vector<std::uint8_t>> SerializeStore(const StoredValues& values) {
  // Each call uses a fresh writer, so ids start at 1 and no metadata or library carries over from
  // an earlier store.
  return StreamWriter{}.Write(values);
}

}  // namespace QuillmoorGames::KordinModule
