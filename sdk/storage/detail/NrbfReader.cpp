// Reads the store's stream in two passes. The first parses records into a flat table (objects by id,
// member and element slots, primitive arrays as byte ranges of the input), with every length and
// count checked against the bytes that remain, so nothing is allocated beyond what the input can
// hold. The second builds the values from the root, following references with a depth limit, a
// cycle check and a budget on what it builds, and reads records only as data.

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "sdk/storage/StoreSerializer.h"
#include "sdk/storage/detail/NrbfFormat.h"

namespace QuillmoorGames::KordinModule {
namespace {

using detail::BinaryType;
using detail::MemberTypeInfo;
using detail::RecordType;

// Records nested in place (value types inside records and arrays) may go this deep while parsing.
constexpr int kMaxInlineDepth = 64;
// What the second pass may build at most: values, and bytes of text.
constexpr std::size_t kMaxBuiltValues = std::size_t{1} << 20;
// References let a short stream build a lot: one text referred to a thousand times is copied a
// thousand times. The input's length therefore does not bound the result, and these limits
// (1,048,576 values and 67,108,864 bytes) do.
constexpr std::size_t kMaxBuiltTextBytes = std::size_t{64} << 20;

// Carries a message from any depth of the parser up to Read, which turns it into a CodecError.
struct ReadFailure {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw ReadFailure{std::move(message)}; }

// The shape of a class, stored once and shared by the objects that name it through ClassWithId.
// The names and types run in parallel: entry i of both describes the object's slot first + i.
struct Metadata {
  std::string typeName;
  std::int32_t libraryId = 0;  // 0: a type of the core library
  std::vector<std::string> memberNames;
  std::vector<MemberTypeInfo> memberTypes;
};

// One member or element as parsed, before its value is built. A Reference keeps the id because its
// object may come later in the stream; an Object was parsed in place, so its table index is
// already known.
struct Slot {
  enum class Kind : std::uint8_t { Null, Primitive, Reference, Object };
  Kind kind = Kind::Null;
  PrimitiveType primitive = PrimitiveType::Int32;
  std::int32_t target = 0;  // Reference: the id; Object: the index in the object table
  std::uint64_t bits = 0;   // Primitive: the raw value (Decimal: index of its text)
};

// Arrays are kept sparse: null elements are not stored, and index gives the position of those that
// are. A long run of nulls thus costs no memory in the first pass.
struct ArrayItem {
  std::int32_t index;
  Slot slot;
};

// One entry of the object table. Which fields count depends on kind: first and count mark a
// contiguous range in slots_ or items_, while offset and size mark bytes of the input.
struct ParsedObject {
  enum class Kind : std::uint8_t { Class, String, Array, PrimitiveArray };
  Kind kind = Kind::Class;
  std::int32_t id = 0;
  std::uint32_t metadata = 0;  // Class
  std::uint32_t first = 0;     // Class: first slot; Array: first item
  std::uint32_t count = 0;     // Class: slots; Array: items that are not null
  std::int32_t length = 0;     // Array, PrimitiveArray
  MemberTypeInfo element;          // Array: element type; PrimitiveArray: element primitive
  std::size_t offset = 0;      // String, PrimitiveArray: bytes in the input
  std::size_t size = 0;
  // True only while the second pass is building this object, which is how a cycle is noticed.
  bool visiting = false;
};

// Holds the state of a single Read: the tables filled by the first pass stay in place for the
// second, so each stream needs a new reader. The input is viewed and not copied, and must outlive
// the reader.
class StreamReader {
 public:
  explicit StreamReader(std::span<const std::uint8_t> input) : input_(input) {}

  CodecResult<StoredValues> Read() {
    try {
      // A pair of the store's dictionary takes some twenty bytes at the least.
      objects_.reserve(input_.size() / 16);
      objectIndex_.reserve(input_.size() / 16);
      // These are starting sizes only, and the tables grow past them when needed. An input of
      // 1,600 bytes reserves room for 100 objects and 200 slots.
      slots_.reserve(input_.size() / 8);
      const std::int32_t rootId = ParseRecords();
      // Must come between the two passes: ObjectOf looks ids up with at(), whose exception for a
      // missing id is not among those caught below.
      CheckReferences();
      return BuildRoot(rootId);
    } catch (const ReadFailure& failure) {
      return CodecError{"damaged store stream: " + failure.message};
    } catch (const std::bad_alloc&) {
      return CodecError{"damaged store stream: out of memory"};
    }
  }

 private:
  // ---- bytes ----

  std::size_t Remaining() const { return input_.size() - position_; }

  // Compares with what remains instead of adding to position_, so a huge size cannot wrap around.
  // As each advance is checked first, position_ never passes the end and Remaining cannot
  // underflow.
  void Need(std::size_t size) const {
    if (size > Remaining()) Fail("the stream ends inside a record");
  }

  std::uint8_t ReadByte() {
    Need(1);
    return input_[position_++];
  }

  // Assembles the value by shifts, so the result does not depend on the host's byte order: the
  // bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234. The work is done unsigned and converted to a
  // signed type only at the end.
  template <class Integer>
  Integer ReadLittleEndian() {
    Need(sizeof(Integer));
    std::make_unsigned_t<Integer> bits = 0;
    for (std::size_t i = 0; i < sizeof(Integer); ++i) {
      bits = static_cast<decltype(bits)>(bits | (static_cast<decltype(bits)>(input_[position_ + i]) << (8 * i)));
    }
    position_ += sizeof(Integer);
    return static_cast<Integer>(bits);
  }

  std::int32_t ReadInt32() { return ReadLittleEndian<std::int32_t>(); }

  // A count that must be within [0, limit] and, with at least `bytesEach` bytes per element, fit in
  // what remains of the input.
  std::int32_t ReadCount(const char* what, std::int32_t limit, std::size_t bytesEach) {
    const std::int32_t count = ReadInt32();
    if (count < 0 || count > limit) Fail(std::string("a ") + what + " out of range");
    // Dividing avoids the overflow that count times bytesEach could cause: with 11 bytes left and
    // 2 for each element, at most 5 pass. A bytesEach of 0 skips the test, for arrays where few
    // bytes can stand for many nulls.
    if (bytesEach != 0 && static_cast<std::size_t>(count) > Remaining() / bytesEach) {
      Fail(std::string("a ") + what + " longer than the stream");
    }
    return count;
  }

  // The byte range of a length-prefixed UTF-8 string.
  std::pair<std::size_t, std::size_t> ReadStringRange() {
    std::uint32_t length = 0;
    // The length comes in groups of 7 bits, lowest first, and a set high bit announces another
    // byte. AC 02 gives 0x2C + (2 << 7) = 300. A sixth byte would start at shift 35 and is refused
    // before it is read.
    for (int shift = 0;; shift += 7) {
      if (shift == 35) Fail("a string length of more than five bytes");
      const std::uint8_t byte = ReadByte();
      length |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) break;
    }
    if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) Fail("a negative string length");
    Need(length);
    const std::size_t offset = position_;
    position_ += length;
    // Text is checked once, here. The second pass copies string objects straight from their range
    // without looking at the encoding again.
    if (!detail::IsValidUtf8(Text(offset, length))) Fail("text that is not UTF-8");
    return {offset, length};
  }

  std::string ReadString() {
    const auto [offset, size] = ReadStringRange();
    return std::string(Text(offset, size));
  }

  // A view into the input, without a bounds check: callers pass ranges that ReadStringRange has
  // already measured.
  std::string_view Text(std::size_t offset, std::size_t size) const {
    return {reinterpret_cast<const char*>(input_.data() + offset), size};
  }

  // One UTF-16 unit of a char written as UTF-8 (1 to 3 bytes).
  char16_t ReadChar() {
    const std::uint8_t lead = ReadByte();
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t value = 0;
    if ((lead & 0xe0) == 0xc0) {
      extra = 1;
      value = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      extra = 2;
      value = lead & 0x0f;
    } else {
      // Leads of four-byte sequences end here, since their characters need two UTF-16 units. Stray
      // continuation bytes do too.
      Fail("a Char that is no single UTF-16 unit");
    }
    for (std::size_t i = 0; i < extra; ++i) {
      const std::uint8_t next = ReadByte();
      if ((next & 0xc0) != 0x80) Fail("a Char that is not UTF-8");
      // Each continuation byte adds six bits: E2 82 AC becomes 2, then 0x82, then 0x20AC.
      value = (value << 6) | (next & 0x3f);
    }
    // Refuses encodings longer than the character needs, such as C1 81 for 0x41, and surrogate
    // units.
    if ((extra == 1 && value < 0x80) || (extra == 2 && value < 0x800) || (value >= 0xd800 && value <= 0xdfff)) {
      Fail("a Char that is not UTF-8");
    }
    return static_cast<char16_t>(value);
  }

  PrimitiveType ReadPrimitiveType() {
    const std::uint8_t code = ReadByte();
    // Checked before the cast, so the switches on PrimitiveType only meet codes the format
    // defines.
    if (!detail::IsPrimitiveTypeCode(code)) Fail("an unknown primitive type " + std::to_string(code));
    return static_cast<PrimitiveType>(code);
  }

  // Reads one raw value at position_ and advances past it. The first pass calls it for members,
  // boxed values and some arrays, and BuildList calls it again to decode an array's kept bytes.
  Slot ReadPrimitive(PrimitiveType type) {
    Slot slot;
    slot.kind = Slot::Kind::Primitive;
    slot.primitive = type;
    switch (type) {
      case PrimitiveType::Char:
        slot.bits = ReadChar();
        break;
      case PrimitiveType::Decimal: {
        std::string text = ReadString();
        if (!detail::IsValidDecimalText(text)) Fail("decimal text that is no number");
        // Decimal text does not fit into bits, so the slot holds its index in decimals_. The size
        // is taken before the push and is therefore the index of the new text.
        slot.bits = decimals_.size();
        decimals_.push_back(std::move(text));
        break;
      }
      case PrimitiveType::DateTime: {
        slot.bits = ReadLittleEndian<std::uint64_t>();
        // The top two bits hold the kind and the lower 62 the ticks. Masking the kind off first
        // keeps it from making a valid tick count look too large.
        if ((slot.bits & ~(std::uint64_t{3} << 62)) > static_cast<std::uint64_t>(DateTime::kMaxTicks)) {
          Fail("a date-time out of range");
        }
        break;
      }
      // The remaining types are kept as unsigned bits of their width, and PrimitiveValue restores
      // the sign or the floating-point form. An Int16 of -2 is stored as 0xFFFE.
      default:
        switch (detail::PrimitiveSize(type)) {
          case 1: slot.bits = ReadByte(); break;
          case 2: slot.bits = ReadLittleEndian<std::uint16_t>(); break;
          case 4: slot.bits = ReadLittleEndian<std::uint32_t>(); break;
          default: slot.bits = ReadLittleEndian<std::uint64_t>(); break;
        }
    }
    return slot;
  }

  // ---- records ----

  std::int32_t ParseRecords() {
    if (ReadByte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) Fail("no stream header");
    const std::int32_t rootId = ReadInt32();
    ReadInt32();  // header id
    const std::int32_t major = ReadInt32();
    const std::int32_t minor = ReadInt32();
    if (major != 1 || minor != 0) Fail("an unknown format version");
    if (rootId <= 0) Fail("a root id that is not positive");
    for (;;) {
      const auto type = static_cast<RecordType>(ReadByte());
      // The only way out of the loop besides a failure: a stream that stops without this record
      // runs out of bytes in ReadByte and is refused.
      if (type == RecordType::MessageEnd) break;
      if (type == RecordType::BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      const std::uint32_t index = ParseObjectRecord(type, 0);
      // Register refuses only 0, so objects nested in place may carry negative ids. At the top
      // level an id must be positive.
      if (objects_[index].id <= 0) Fail("a top-level object without a positive id");
    }
    return rootId;
  }

  // A library has to be read before a class or member type names it, as those places check
  // libraries_ at once. Library records may also stand before a member or array element, so
  // ParseMember and ParseArray call this too.
  void ReadLibrary() {
    const std::int32_t id = ReadInt32();
    std::string name = ReadString();
    // Id 0 is kept free because a libraryId of 0 means the core library.
    if (id == 0 || name.empty() || !libraries_.emplace(id, std::move(name)).second) Fail("a bad library record");
  }

  // Runs after an object's contents have been parsed, so nested objects get lower indexes than the
  // object around them. Ids are unique across classes, strings and arrays, and the index returned
  // is the position in objects_.
  std::uint32_t Register(ParsedObject object) {
    if (object.id == 0) Fail("an object id of 0");
    const auto index = static_cast<std::uint32_t>(objects_.size());
    if (!objectIndex_.emplace(object.id, index).second) Fail("two objects with the id " + std::to_string(object.id));
    objects_.push_back(std::move(object));
    return index;
  }

  // A class, string or array record whose type byte was read.
  std::uint32_t ParseObjectRecord(RecordType type, int depth) {
    // The parser recurses for each nested record, so this bounds the call stack. Top-level records
    // start at 0, and ParseValueRecord adds 1 for each level.
    if (depth > kMaxInlineDepth) Fail("records nested too deep");
    switch (type) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ParseClass(type, depth);
      case RecordType::BinaryObjectString: {
        ParsedObject object;
        object.kind = ParsedObject::Kind::String;
        object.id = ReadInt32();
        std::tie(object.offset, object.size) = ReadStringRange();
        return Register(std::move(object));
      }
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return ParseArray(type, depth);
      // Class records without member types end here, as do null runs and references in places that
      // do not take them.
      default:
        Fail("an unexpected record of type " + std::to_string(static_cast<int>(type)));
    }
  }

  // What follows a type code depends on the code: a primitive code, a class name, a class name
  // with a library, or nothing at all for strings, objects and their arrays.
  MemberTypeInfo ReadAdditionalInfo(BinaryType binaryType) {
    MemberTypeInfo member;
    member.binaryType = binaryType;
    switch (binaryType) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        member.primitive = ReadPrimitiveType();
        break;
      case BinaryType::SystemClass:
        member.className = ReadString();
        break;
      case BinaryType::Class:
        member.className = ReadString();
        member.libraryId = ReadInt32();
        if (!libraries_.contains(member.libraryId)) Fail("a member type of an unknown library");
        break;
      default:
        break;
    }
    return member;
  }

  BinaryType ReadBinaryType() {
    const std::uint8_t code = ReadByte();
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) Fail("an unknown member type");
    return static_cast<BinaryType>(code);
  }

  // ClassWithId borrows the shape of an earlier class record, while the other two forms bring
  // their own. All three then read one value for each member and store the slots as one block.
  std::uint32_t ParseClass(RecordType type, int depth) {
    ParsedObject object;
    object.kind = ParsedObject::Kind::Class;
    object.id = ReadInt32();
    if (type == RecordType::ClassWithId) {
      // Only records that carry a full description are entered in metadataById_, so this id must
      // name one of those and not another ClassWithId.
      const std::int32_t metadataId = ReadInt32();
      const auto found = metadataById_.find(metadataId);
      if (found == metadataById_.end()) Fail("a class record that refers to unknown metadata");
      object.metadata = found->second;
    } else {
      Metadata metadata;
      metadata.typeName = ReadString();
      // A member takes at least one byte for its name's length and one for its type code. With 100
      // bytes left at most 50 members pass, which also bounds the reserves below.
      const std::int32_t memberCount = ReadCount("member count", std::numeric_limits<std::int32_t>::max(), 2);
      metadata.memberNames.reserve(static_cast<std::size_t>(memberCount));
      std::set<std::string_view> seen;
      for (std::int32_t i = 0; i < memberCount; ++i) metadata.memberNames.push_back(ReadString());
      for (const std::string& name : metadata.memberNames) {
        // Later lookups go by name and take the first match, so a repeated name would hide a
        // member.
        if (!seen.insert(name).second) Fail("a class with two members named " + name);
      }
      std::vector<BinaryType> binaryTypes;
      binaryTypes.reserve(static_cast<std::size_t>(memberCount));
      for (std::int32_t i = 0; i < memberCount; ++i) binaryTypes.push_back(ReadBinaryType());
      // The stream lists all type codes first and their additional information afterwards, hence
      // the two loops.
      for (const BinaryType binaryType : binaryTypes) metadata.memberTypes.push_back(ReadAdditionalInfo(binaryType));
      if (type == RecordType::ClassWithMembersAndTypes) {
        metadata.libraryId = ReadInt32();
        if (!libraries_.contains(metadata.libraryId)) Fail("a class of an unknown library");
      }
      object.metadata = static_cast<std::uint32_t>(metadata_.size());
      metadata_.push_back(std::move(metadata));
      // Entered before the members are parsed, so a member can already be a ClassWithId of this
      // same class.
      if (!metadataById_.emplace(object.id, object.metadata).second) Fail("two class records with one id");
    }
    // Members may hold records that add metadata, so the member types are looked up afresh each time.
    const std::size_t memberCount = metadata_[object.metadata].memberTypes.size();
    // The slots are gathered locally because a member parsed in place appends its own to slots_
    // meanwhile. If the first of two members is a class with three, the inner slots take 0 to 2
    // and the outer ones 3 and 4, each as an unbroken block.
    std::vector<Slot> slots;
    slots.reserve(memberCount);
    for (std::size_t i = 0; i < memberCount; ++i) {
      const MemberTypeInfo& memberType = metadata_[object.metadata].memberTypes[i];
      // Both fields are passed by value, so nothing uses memberType after a nested record has made
      // metadata_ grow.
      slots.push_back(ParseMember(memberType.binaryType, memberType.primitive, depth));
    }
    object.first = static_cast<std::uint32_t>(slots_.size());
    object.count = static_cast<std::uint32_t>(slots.size());
    slots_.insert(slots_.end(), slots.begin(), slots.end());
    return Register(std::move(object));
  }

  Slot ParseMember(BinaryType declared, PrimitiveType primitive, int depth) {
    // A member declared primitive is written as its bare value; the other declarations put a
    // record type byte in front.
    if (declared == BinaryType::Primitive) return ReadPrimitive(primitive);
    for (;;) {
      const auto type = static_cast<RecordType>(ReadByte());
      if (type == RecordType::BinaryLibrary) {
        ReadLibrary();
        continue;
      }
      return ParseValueRecord(type, declared, depth);
    }
  }

  // A value in a member or array slot declared as `declared`, whose record type byte was read.
  Slot ParseValueRecord(RecordType type, BinaryType declared, int depth) {
    Slot slot;
    switch (type) {
      case RecordType::ObjectNull:
        return slot;
      case RecordType::MemberReference:
        slot.kind = Slot::Kind::Reference;
        slot.target = ReadInt32();
        // The target may appear later in the stream, so its existence is left to CheckReferences
        // and its type to the checks made while building.
        if (slot.target == 0) Fail("a reference to id 0");
        return slot;
      case RecordType::MemberPrimitiveTyped:
        if (declared != BinaryType::Object) Fail("a typed primitive where no object is declared");
        // A boxed value names its own primitive type, since the slot is declared only as an
        // object.
        return ReadPrimitive(ReadPrimitiveType());
      case RecordType::BinaryObjectString:
        if (declared != BinaryType::Object && declared != BinaryType::String) Fail("text where none is declared");
        break;
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        if (declared == BinaryType::String || declared == BinaryType::PrimitiveArray ||
            declared == BinaryType::StringArray || declared == BinaryType::ObjectArray) {
          Fail("a class record where none is declared");
        }
        break;
      default:
        // Array records and unknown ones arrive here. ParseObjectRecord sorts out the unknown
        // ones.
        if (declared == BinaryType::String) Fail("a record where text is declared");
        break;
    }
    slot.kind = Slot::Kind::Object;
    slot.target = static_cast<std::int32_t>(ParseObjectRecord(type, depth + 1));
    return slot;
  }

  std::uint32_t ParseArray(RecordType type, int depth) {
    ParsedObject object;
    object.kind = ParsedObject::Kind::Array;
    object.id = ReadInt32();
    if (type == RecordType::BinaryArray) {
      if (ReadByte() != static_cast<std::uint8_t>(detail::BinaryArrayType::Single)) Fail("an array of another shape");
      if (ReadInt32() != 1) Fail("an array of another rank");
      // No minimum of bytes can be asked for here, because a single record may stand for a long
      // run of nulls. The fixed limit of 16,777,216 elements bounds the length instead.
      object.length = ReadCount("array length", detail::kMaxArrayLength, 0);
      object.element = ReadAdditionalInfo(ReadBinaryType());
      if (object.element.binaryType == BinaryType::Primitive) return ParsePrimitiveItems(std::move(object));
    } else {
      object.length = ReadCount("array length", detail::kMaxArrayLength, 0);
      if (type == RecordType::ArraySinglePrimitive) {
        object.element.binaryType = BinaryType::Primitive;
        object.element.primitive = ReadPrimitiveType();
        return ParsePrimitiveItems(std::move(object));
      }
      object.element.binaryType = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    }
    std::vector<ArrayItem> items;
    // Counts elements, not records: a run of nulls advances it by its whole length, and a library
    // record not at all. The continue statements go on with this while loop, as the switch does
    // not catch them.
    std::int32_t index = 0;
    while (index < object.length) {
      const auto itemType = static_cast<RecordType>(ReadByte());
      switch (itemType) {
        case RecordType::BinaryLibrary:
          ReadLibrary();
          continue;
        case RecordType::ObjectNull:
          ++index;
          continue;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          const std::int32_t nulls =
              itemType == RecordType::ObjectNullMultiple256 ? ReadByte() : ReadInt32();
          // Subtracting index from the length cannot overflow, while adding nulls to index could.
          // In an array of 10 with 4 elements read, a run of 6 is accepted and one of 7 refused.
          if (nulls < 1 || nulls > object.length - index) Fail("a run of nulls past the array's end");
          index += nulls;
          continue;
        }
        default:
          break;
      }
      Slot slot = ParseValueRecord(itemType, object.element.binaryType, depth);
      if (slot.kind != Slot::Kind::Null) items.push_back({index, slot});
      ++index;
    }
    object.kind = ParsedObject::Kind::Array;
    // As with class slots, nested arrays may have added to items_ by now, so this array's items go
    // in together at the end.
    object.first = static_cast<std::uint32_t>(items_.size());
    object.count = static_cast<std::uint32_t>(items.size());
    items_.insert(items_.end(), items.begin(), items.end());
    return Register(std::move(object));
  }

  // Raw values one after another; kept as their byte range and decoded when built.
  std::uint32_t ParsePrimitiveItems(ParsedObject object) {
    object.kind = ParsedObject::Kind::PrimitiveArray;
    object.offset = position_;
    const PrimitiveType type = object.element.primitive;
    const std::size_t itemSize = detail::PrimitiveSize(type);
    // Types of fixed size are skipped in one step after a length check: ten Int32 values move
    // position_ by 40. Date-times have a fixed size too, but each needs its range checked, and
    // Char and Decimal vary in size, so those are read one by one.
    if (itemSize != 0 && type != PrimitiveType::DateTime) {
      if (static_cast<std::size_t>(object.length) > Remaining() / itemSize) Fail("an array longer than the stream");
      position_ += itemSize * static_cast<std::size_t>(object.length);
    } else {
      for (std::int32_t i = 0; i < object.length; ++i) {
        const Slot item = ReadPrimitive(type);
        if (type == PrimitiveType::Decimal) decimals_.pop_back();  // read again when built
        (void)item;
      }
    }
    object.size = position_ - object.offset;
    return Register(std::move(object));
  }

  // Waits until all records are parsed, because a reference may point forward to an object not yet
  // seen.
  void CheckReferences() const {
    auto check = [&](const Slot& slot) {
      if (slot.kind == Slot::Kind::Reference && !objectIndex_.contains(slot.target)) {
        Fail("a reference to the missing object " + std::to_string(slot.target));
      }
    };
    for (const Slot& slot : slots_) check(slot);
    for (const ArrayItem& item : items_) check(item.slot);
  }

  // ---- values ----

  void Spend(std::size_t values, std::size_t textBytes = 0) {
    // An object is built afresh for each reference to it, so the charge falls on each copy and not
    // once per object.
    builtValues_ += values;
    builtText_ += textBytes;
    if (builtValues_ > kMaxBuiltValues || builtText_ > kMaxBuiltTextBytes) Fail("more values than a store holds");
  }

  // Brings both ways of naming an object together: Object holds the index itself, while Reference
  // holds an id that goes through objectIndex_. Null and primitive slots fail, so callers that
  // allow null must test for it first.
  const ParsedObject& ObjectOf(const Slot& slot) {
    if (slot.kind == Slot::Kind::Object) return objects_[static_cast<std::size_t>(slot.target)];
    if (slot.kind == Slot::Kind::Reference) return objects_[objectIndex_.at(slot.target)];
    Fail("a value where an object belongs");
  }

  // The cast is allowed because objects_ itself is not const. Build needs it to set the visiting
  // flag.
  ParsedObject& MutableObjectOf(const Slot& slot) { return const_cast<ParsedObject&>(ObjectOf(slot)); }

  StoredValue PrimitiveValue(const Slot& slot) const {
    const std::uint64_t bits = slot.bits;
    switch (slot.primitive) {
      case PrimitiveType::Boolean: return bits != 0;
      // Casting to the exact width restores the sign for signed types: bits of 0xFF give 255 as a
      // Byte and -1 as an SByte.
      case PrimitiveType::Byte: return static_cast<std::uint8_t>(bits);
      case PrimitiveType::SByte: return static_cast<std::int8_t>(bits);
      case PrimitiveType::Char: return static_cast<char16_t>(bits);
      case PrimitiveType::Int16: return static_cast<std::int16_t>(bits);
      case PrimitiveType::UInt16: return static_cast<std::uint16_t>(bits);
      case PrimitiveType::Int32: return static_cast<std::int32_t>(bits);
      case PrimitiveType::UInt32: return static_cast<std::uint32_t>(bits);
      case PrimitiveType::Int64: return static_cast<std::int64_t>(bits);
      case PrimitiveType::UInt64: return bits;
      case PrimitiveType::Single: {
        float value;
        const auto raw = static_cast<std::uint32_t>(bits);
        // Copies the bit pattern; a plain cast would convert the integer's numeric value instead.
        std::memcpy(&value, &raw, sizeof(value));
        return value;
      }
      case PrimitiveType::Double: {
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
      }
      case PrimitiveType::Decimal: return Decimal{decimals_[bits]};
      case PrimitiveType::TimeSpan: return TimeSpan{static_cast<std::int64_t>(bits)};
      case PrimitiveType::DateTime: {
        // Kind 3 is the runtime's local time in an ambiguous daylight-saving hour: still local time.
        const auto kind = static_cast<unsigned>(bits >> 62);
        return DateTime{static_cast<std::int64_t>(bits & ~(std::uint64_t{3} << 62)),
                        kind == 0 ? DateTimeKind::Unspecified : kind == 1 ? DateTimeKind::Utc : DateTimeKind::Local};
      }
    }
    return Null{};
  }

  // Turns a slot into a value, recursing through whatever it contains. The tables that slots and
  // objects live in do not grow during this pass, so references into them stay valid throughout
  // the recursion.
  StoredValue Build(const Slot& slot, int depth) {
    Spend(1);
    if (slot.kind == Slot::Kind::Null) return Null{};
    if (slot.kind == Slot::Kind::Primitive) return PrimitiveValue(slot);
    ParsedObject& object = MutableObjectOf(slot);
    // Text contains nothing further, so it is allowed one level below the limit.
    if (object.kind != ParsedObject::Kind::String && depth > kMaxStoredValueDepth) Fail("values nested too deep");
    // The flag is set only on the path now being built. Two members may thus share an object, and
    // each gets its own copy, but an object reached again from inside itself fails instead of
    // recursing without end.
    if (object.visiting) Fail("an object that contains itself");
    object.visiting = true;
    StoredValue value = BuildObject(object, depth);
    object.visiting = false;
    return value;
  }

  StoredValue BuildObject(const ParsedObject& object, int depth) {
    switch (object.kind) {
      case ParsedObject::Kind::String:
        Spend(0, object.size);
        return std::string(Text(object.offset, object.size));
      case ParsedObject::Kind::Array:
      case ParsedObject::Kind::PrimitiveArray:
        // Lists and dictionaries fetch their arrays through ObjectOf and never through Build, so
        // an array that arrives here stands somewhere else.
        Fail("an array outside a list or dictionary");
      case ParsedObject::Kind::Class:
        break;
    }
    const Metadata& metadata = metadata_[object.metadata];
    // The prefix only picks the builder, because the generic arguments follow it in the name. The
    // builder then parses the whole name and refuses it if the rest does not fit.
    if (metadata.typeName.starts_with(detail::kDictionaryName)) return BuildDictionary(object, depth);
    if (metadata.typeName.starts_with(detail::kListName)) return BuildList(object, depth);
    // An enum is stored as a class with a single integer member named value__. All three
    // conditions must hold, otherwise the object is kept as a plain record.
    if (metadata.memberNames.size() == 1 && metadata.memberNames[0] == detail::kEnumValueMember &&
        metadata.memberTypes[0].binaryType == BinaryType::Primitive &&
        detail::IsIntegerType(metadata.memberTypes[0].primitive)) {
      return BuildEnum(object);
    }
    return BuildRecord(object, depth);
  }

  // The lookup cannot miss, since ids other than 0 were checked against libraries_ when the type
  // was parsed.
  std::string LibraryName(std::int32_t id) const { return id == 0 ? std::string() : libraries_.at(id); }

  const Slot* MemberSlot(const ParsedObject& object, std::string_view name) const {
    const Metadata& metadata = metadata_[object.metadata];
    for (std::size_t i = 0; i < metadata.memberNames.size(); ++i) {
      // Slots are stored in the order of the names, so the position of a name is also the offset
      // of its slot. A missing member gives nullptr, which callers must test unless
      // ExpectOnlyMembers has required it.
      if (metadata.memberNames[i] == name) return &slots_[object.first + i];
    }
    return nullptr;
  }

  // An Int32 member, as the runtime's collections keep their counters.
  std::int32_t CounterMember(const ParsedObject& object, std::string_view name) const {
    const Slot* slot = MemberSlot(object, name);
    // Another integer type is refused too, so the cast below loses nothing.
    if (slot == nullptr || slot->kind != Slot::Kind::Primitive || slot->primitive != PrimitiveType::Int32) {
      Fail("a collection without its " + std::string(name));
    }
    return static_cast<std::int32_t>(slot->bits);
  }

  // Checks both directions: required members must exist, and no others may be present apart from
  // the optional ones. Callers rely on it to dereference MemberSlot results without a test.
  void ExpectOnlyMembers(const ParsedObject& object, std::initializer_list<std::string_view> required,
                         std::initializer_list<std::string_view> optional = {}) const {
    const Metadata& metadata = metadata_[object.metadata];
    for (const std::string_view name : required) {
      if (MemberSlot(object, name) == nullptr) Fail(metadata.typeName + " without " + std::string(name));
    }
    for (const std::string& name : metadata.memberNames) {
      const bool known = std::find(required.begin(), required.end(), name) != required.end() ||
                         std::find(optional.begin(), optional.end(), name) != optional.end();
      if (!known) Fail(metadata.typeName + " with an unknown member " + name);
    }
  }

  // What the root and nested dictionaries have in common. BuildRoot turns it into StoredValues and
  // BuildDictionary into a Dictionary.
  struct DictionaryParts {
    TypeRef keyType;
    TypeRef valueType;
    std::int32_t version = 0;
    std::int32_t hashSize = 0;
    std::vector<DictionaryEntry> entries;
  };

  DictionaryParts ReadDictionary(const ParsedObject& object, int depth) {
    const Metadata& metadata = metadata_[object.metadata];
    auto arguments = detail::ParseGenericArguments(metadata.typeName, detail::kDictionaryName, 2);
    if (!arguments || metadata.libraryId != 0) Fail("a dictionary of an unknown type");
    // The comparer must be present, but its contents are not read.
    ExpectOnlyMembers(object, {"Version", "Comparer", "HashSize"}, {"KeyValuePairs"});
    DictionaryParts parts{(*arguments)[0], (*arguments)[1], CounterMember(object, "Version"),
                          CounterMember(object, "HashSize"), {}};
    if (parts.keyType.kind != TypeRef::Kind::String && parts.keyType.kind != TypeRef::Kind::Primitive) {
      Fail("a dictionary whose keys are neither primitive nor text");
    }
    if (parts.hashSize < 0) Fail("a dictionary with a negative size");
    const Slot* pairsSlot = MemberSlot(object, "KeyValuePairs");
    // A dictionary without pairs, or with a null in their place, is simply empty.
    if (pairsSlot == nullptr || pairsSlot->kind == Slot::Kind::Null) return parts;
    const ParsedObject& pairs = ObjectOf(*pairsSlot);
    if (pairs.kind != ParsedObject::Kind::Array) Fail("dictionary pairs that are no array");
    // count covers only the elements that are not null, so equality means there are no gaps and
    // item i is also element i.
    if (static_cast<std::int32_t>(pairs.count) != pairs.length) Fail("a dictionary pair that is null");
    // The pairs' type carries the dictionary's own generic arguments.
    const std::string pairName =
        std::string(detail::kKeyValuePairName) + metadata.typeName.substr(detail::kDictionaryName.size());
    std::unordered_set<std::string> seenKeys;
    parts.entries.reserve(pairs.count);
    // Every pair normally shares one class record; its shape is checked once.
    std::uint32_t checkedMetadata = std::numeric_limits<std::uint32_t>::max();
    std::size_t keyMember = 0;
    std::size_t valueMember = 0;
    for (std::uint32_t i = 0; i < pairs.count; ++i) {
      const ParsedObject& pair = ObjectOf(items_[pairs.first + i].slot);
      if (pair.kind != ParsedObject::Kind::Class) Fail("a dictionary pair of another type");
      if (pair.metadata != checkedMetadata) {
        if (metadata_[pair.metadata].typeName != pairName) Fail("a dictionary pair of another type");
        ExpectOnlyMembers(pair, {"key", "value"});
        // The pointer difference gives the member's place within the pair, as a class may declare
        // its two members in either order. The place is then reused for further pairs of the same
        // class.
        keyMember = static_cast<std::size_t>(MemberSlot(pair, "key") - &slots_[pair.first]);
        valueMember = static_cast<std::size_t>(MemberSlot(pair, "value") - &slots_[pair.first]);
        checkedMetadata = pair.metadata;
      }
      StoredValue key = Build(slots_[pair.first + keyMember], depth + 1);
      const bool keyFits = parts.keyType.kind == TypeRef::Kind::String
                               ? key.Is<std::string>()
                               : detail::IsPrimitiveValue(key) && detail::PrimitiveTypeOf(key) == parts.keyType.primitive;
      if (!keyFits) Fail("a dictionary key of another type");
      // Compared by type and content, before the value is built.
      if (!seenKeys.insert(detail::KeyFingerprint(key)).second) Fail("a dictionary key that appears twice");
      StoredValue value = Build(slots_[pair.first + valueMember], depth + 1);
      if (!detail::FitsDeclaredType(parts.valueType, value)) Fail("a dictionary value of another type");
      parts.entries.push_back({std::move(key), std::move(value)});
    }
    return parts;
  }

  StoredValue BuildDictionary(const ParsedObject& object, int depth) {
    DictionaryParts parts = ReadDictionary(object, depth);
    // The stored size may be smaller than the entries need. This computes what it would have grown
    // to if they had been added one at a time.
    const std::int32_t hashSize = detail::BucketCountAfterAdding(parts.hashSize, parts.entries.size());
    return Dictionary{std::move(parts.keyType), std::move(parts.valueType), std::move(parts.entries), parts.version,
                      hashSize};
  }

  CodecResult<StoredValues> BuildRoot(std::int32_t rootId) {
    const auto found = objectIndex_.find(rootId);
    if (found == objectIndex_.end()) Fail("no root object");
    // The root does not pass through Build, so its flag is set by hand. Without it, a value that
    // refers back to the root would not be recognised as a cycle at once.
    ParsedObject& root = objects_[found->second];
    if (root.kind != ParsedObject::Kind::Class || !metadata_[root.metadata].typeName.starts_with(detail::kDictionaryName)) {
      Fail("a root that is no dictionary");
    }
    root.visiting = true;
    DictionaryParts parts = ReadDictionary(root, 0);
    if (parts.keyType.kind != TypeRef::Kind::String || parts.valueType.kind != TypeRef::Kind::Object) {
      Fail("a root dictionary of another type than text to object");
    }
    StoredValues values;
    // The bucket count goes in before the entries, so that Set grows from the stored size. The
    // version follows after the last Set, so that the stored number is the one that remains.
    values.RestoreBucketCount(parts.hashSize);
    for (DictionaryEntry& entry : parts.entries) {
      // TryGet cannot return null here, because ReadDictionary has checked each key against the
      // declared text type. It has refused repeated keys too, so no entry replaces another.
      values.Set(std::move(*entry.key.TryGet<std::string>()), std::move(entry.value));
    }
    values.RestoreVersion(parts.version);
    return values;
  }

  // Builds a list from its backing array, of which only the first _size elements belong to the
  // list. Three elements in an array of four give three items and a capacity of 4.
  StoredValue BuildList(const ParsedObject& object, int depth) {
    const Metadata& metadata = metadata_[object.metadata];
    auto arguments = detail::ParseGenericArguments(metadata.typeName, detail::kListName, 1);
    if (!arguments || metadata.libraryId != 0) Fail("a list of an unknown type");
    ExpectOnlyMembers(object, {"_items", "_size", "_version"});
    List list;
    list.elementType = std::move((*arguments)[0]);
    const std::int32_t size = CounterMember(object, "_size");
    list.version = CounterMember(object, "_version");
    const Slot& itemsSlot = *MemberSlot(object, "_items");
    const ParsedObject& items = ObjectOf(itemsSlot);
    if (size < 0 || size > items.length) Fail("a list longer than its array");
    list.capacity = items.length;
    const bool primitiveList = list.elementType.kind == TypeRef::Kind::Primitive;
    // Primitive elements must come from a primitive array of exactly that type, and other elements
    // from an array of records. The last condition catches an _items that is text or a class.
    if (primitiveList != (items.kind == ParsedObject::Kind::PrimitiveArray) ||
        (primitiveList && items.element.primitive != list.elementType.primitive) ||
        (items.kind != ParsedObject::Kind::Array && items.kind != ParsedObject::Kind::PrimitiveArray)) {
      Fail("a list whose array holds another type");
    }
    // Charged for the whole size at once, before the reserve, so that elements which never reach
    // Build, primitives and nulls, count as well.
    Spend(static_cast<std::size_t>(size));
    list.items.reserve(static_cast<std::size_t>(size));
    if (primitiveList) {
      // Decoding uses the ordinary read methods, so position_ is moved to the array's bytes for a
      // while and put back afterwards. As size is at most the array's length, the reads stay
      // within bytes the first pass has checked.
      const std::size_t saved = position_;
      position_ = items.offset;
      for (std::int32_t i = 0; i < size; ++i) list.items.push_back(PrimitiveValue(ReadPrimitive(items.element.primitive)));
      position_ = saved;
      return list;
    }
    std::uint32_t next = 0;
    for (std::int32_t i = 0; i < size; ++i) {
      // Items are stored in rising order of index, so one cursor is enough. With items at 0 and 3
      // and a size of 4, the list becomes item, null, null, item.
      if (next < items.count && items_[items.first + next].index == i) {
        StoredValue item = Build(items_[items.first + next].slot, depth + 1);
        if (!detail::FitsDeclaredType(list.elementType, item)) Fail("a list element of another type");
        list.items.push_back(std::move(item));
        ++next;
      } else {
        // Needs no type check: primitive lists have returned above, and the other element types
        // accept null.
        list.items.emplace_back(Null{});
      }
    }
    return list;
  }

  StoredValue BuildEnum(const ParsedObject& object) {
    const Metadata& metadata = metadata_[object.metadata];
    const Slot& slot = slots_[object.first];
    EnumValue value{metadata.typeName, LibraryName(metadata.libraryId), slot.primitive, 0};
    switch (slot.primitive) {
      // Signed types narrower than 64 bits are cast to their own width first, so that a negative
      // value stays negative: an SByte of 0xFF becomes -1. The default branch leaves a Byte of
      // 0xFF at 255.
      case PrimitiveType::SByte: value.value = static_cast<std::int8_t>(slot.bits); break;
      case PrimitiveType::Int16: value.value = static_cast<std::int16_t>(slot.bits); break;
      case PrimitiveType::Int32: value.value = static_cast<std::int32_t>(slot.bits); break;
      default: value.value = static_cast<std::int64_t>(slot.bits); break;
    }
    return value;
  }

  std::optional<TypeRef> DeclaredType(const MemberTypeInfo& member) const {
    switch (member.binaryType) {
      case BinaryType::Primitive: return TypeRef::Of(member.primitive);
      case BinaryType::String: return TypeRef::String();
      case BinaryType::Object: return TypeRef::Object();
      case BinaryType::SystemClass: return TypeRef::Class(member.className);
      case BinaryType::Class: return TypeRef::Class(member.className, LibraryName(member.libraryId));
      // Array declarations have no counterpart among the TypeRef kinds, so the member is kept
      // without a declared type.
      default: return std::nullopt;
    }
  }

  StoredValue BuildRecord(const ParsedObject& object, int depth) {
    const Metadata& metadata = metadata_[object.metadata];
    Record record{metadata.typeName, LibraryName(metadata.libraryId), {}};
    record.members.reserve(metadata.memberNames.size());
    for (std::size_t i = 0; i < metadata.memberNames.size(); ++i) {
      // A member can be a reference, and the first pass did not compare a reference's target with
      // the declaration. The check that follows does so once the value is known.
      Member member{metadata.memberNames[i], Build(slots_[object.first + i], depth + 1),
                    DeclaredType(metadata.memberTypes[i])};
      if (member.type && !detail::FitsDeclaredType(*member.type, member.value)) {
        Fail("a member " + member.name + " holding another type than declared");
      }
      record.members.push_back(std::move(member));
    }
    return record;
  }

  std::span<const std::uint8_t> input_;
  // The next byte to read. BuildList also moves it in the second pass and restores it.
  std::size_t position_ = 0;
  std::vector<ParsedObject> objects_;
  // Leads from an object's id in the stream to its index in objects_.
  std::unordered_map<std::int32_t, std::uint32_t> objectIndex_;
  std::vector<Metadata> metadata_;
  std::unordered_map<std::int32_t, std::uint32_t> metadataById_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  // Holds the members of all class objects, each object's in one block. ParsedObject::first says
  // where a block starts.
  std::vector<Slot> slots_;
  std::vector<ArrayItem> items_;
  std::vector<std::string> decimals_;
  std::size_t builtValues_ = 0;
  std::size_t builtText_ = 0;
};

}  // namespace

CodecResult<StoredValues> DeserializeStore(std::span<const std::uint8_t> plaintext) {
  // The result holds its own copies of all text, so the input only has to last for the duration of
  // this call.
  return StreamReader{plaintext}.Read();
}

}  // namespace QuillmoorGames::KordinModule
