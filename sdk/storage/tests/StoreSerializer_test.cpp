/*
 * Checks SerializeStore and DeserializeStore against each other and against hand-built byte
 * layouts of .NET's binary serialization format. Stores are built in memory, written through
 * Serialized, and measured with StreamLength, since the output carries a zero tail after the
 * stream. StreamBytes assembles expected records and StreamEndsWith compares them with the end of
 * a stream. The tests of damaged input cut or patch a fixture or a freshly written stream, then
 * look at the result or its exact message. Several tests write a store again after reading it and
 * expect identical bytes, so order, versions and capacities must survive the reading.
 */
#include "sdk/storage/StoreSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sdk/storage/tests/TestSupport.h"

namespace QuillmoorGames::KordinModule {
namespace {

using testing::Bytes;
using namespace std::literals;

constexpr const char* kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The stream's length: the plaintext up to its end record, before the buffer's zero tail.
std::size_t StreamLength(const Bytes& plaintext) {
  // The end record is the non-zero byte 0x0b, so the backward scan stops there, and zeros inside
  // the stream do not matter. Input of nothing but zeros gives 0.
  std::size_t end = plaintext.size();
  while (end > 0 && plaintext[end - 1] == 0) --end;
  return end;
}

Bytes Serialized(const StoredValues& values) {
  auto written = SerializeStore(values);
  // A failed write is recorded here and yields empty bytes, since ASSERT cannot be used in a
  // function that returns a value.
  EXPECT_TRUE(written) << written.Error().message;
  return written ? std::move(written).Value() : Bytes{};
}

Record Notification(std::int32_t id, bool repeating, std::int64_t ticks) {
  // The empty third field of each member is its declared type, left for the serializer to take
  // from the value.
  return Record{"QuillmoorGames.WistaneModule.ScheduledNotification",
                kGameLibrary,
                {{"Id", id, {}}, {"Repeating", repeating, {}}, {"DeliveryDate", DateTime{ticks, DateTimeKind::Local}, {}}}};
}

EnumValue Preset(std::int32_t value) {
  return EnumValue{"QuillmoorGames.VibrationModule.VibrationPreset", kGameLibrary, PrimitiveType::Int32, value};
}

// Feeds both the round-trip test and the byte-mutation test, so a kind of value added here is
// covered by both. Many numbers sit at the limits of their type.
StoredValues EveryKindOfValue() {
  StoredValues values;
  values.Set("null", Null{});
  values.Set("true", true);
  values.Set("false", false);
  values.Set("byte", std::uint8_t{200});
  values.Set("sbyte", std::int8_t{-5});
  // This character takes two bytes in UTF-8, while the next one takes a single byte.
  values.Set("char", char16_t{u'Ж'});
  values.Set("ascii-char", char16_t{u'A'});
  values.Set("int16", std::int16_t{-300});
  values.Set("uint16", std::uint16_t{65000});
  values.Set("int32", std::int32_t{-2147483647 - 1});
  values.Set("uint32", std::uint32_t{4294967295u});
  // The minimum is written as a subtraction because 9223372036854775808, without its sign, fits no
  // signed 64-bit literal.
  values.Set("int64", std::int64_t{-9223372036854775807 - 1});
  values.Set("uint64", std::uint64_t{18446744073709551615u});
  values.Set("single", 1.5f);
  values.Set("double", -0.25);
  values.Set("decimal", Decimal{"-12.50"});
  values.Set("local-date", DateTime{DateTime::kMaxTicks, DateTimeKind::Local});
  values.Set("utc-date", DateTime{0, DateTimeKind::Utc});
  values.Set("timespan", TimeSpan{-1});
  values.Set("empty-text", "");
  std::string longText;
  // Each round adds 12 bytes of UTF-8 (2+2+2+1+4+1), 1440 in all, so the length prefix needs two
  // bytes.
  for (int i = 0; i < 120; ++i) longText += "Żółw😀-";  // multi-byte and surrogate pairs across chunks
  values.Set("long-text", longText);
  values.Set("enum", Preset(2));
  values.Set("record", Notification(7, true, 638000000000000000));
  // The third field is the capacity. Left unset, it is chosen on writing, and the round-trip test
  // expects 8 for these five items.
  List notifications{TypeRef::Class("QuillmoorGames.WistaneModule.ScheduledNotification", kGameLibrary), {}, {}, {}};
  for (int i = 0; i < 5; ++i) notifications.items.emplace_back(Notification(i, i % 2 == 0, 638000000000000000 + i));
  values.Set("list-of-records", notifications);
  values.Set("empty-list", List{TypeRef::Class("QuillmoorGames.WistaneModule.ScheduledNotification", kGameLibrary), {}, {}, {}});
  values.Set("list-of-int", List{TypeRef::Of(PrimitiveType::Int32), {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}}, {}, {}});
  values.Set("list-of-dates", List{TypeRef::Of(PrimitiveType::DateTime), {DateTime{5, DateTimeKind::Utc}}, {}, {}});
  values.Set("list-of-text", List{TypeRef::String(), {"a", Null{}, "c"}, {}, {}});
  // Under an Object element type the items differ in type, so each has to carry its own through
  // the stream.
  values.Set("list-of-objects", List{TypeRef::Object(), {std::int32_t{1}, "two", Null{}, Preset(3), 4.0}, {}, {}});
  Dictionary consent{TypeRef::String(), TypeRef::Of(PrimitiveType::Boolean), {}, {}, {}};
  consent.entries.push_back({"analytics", true});
  consent.entries.push_back({"ads", false});
  values.Set("string-to-bool", consent);
  values.Set("empty-dictionary", Dictionary{TypeRef::String(), TypeRef::Of(PrimitiveType::Boolean), {}, {}, {}});
  Dictionary byId{TypeRef::Of(PrimitiveType::Int32), TypeRef::String(), {}, {}, {}};
  byId.entries.push_back({std::int32_t{4}, "four"});
  values.Set("int-to-text", byId);
  Record payload{"QuillmoorGames.FendrelModule.InventoryPayload", kGameLibrary, {}};
  List entries{TypeRef::Class("QuillmoorGames.FendrelModule.FendrelModule+InventoryEntry", kGameLibrary), {}, {}, {}};
  // The plus sign is .NET's notation for a class nested in another.
  entries.items.emplace_back(Record{"QuillmoorGames.FendrelModule.FendrelModule+InventoryEntry",
                                    kGameLibrary,
                                    {{"itemId", "aa-Player-Coin", {}}, {"quantity", std::int32_t{12}, {}}}});
  payload.members.push_back({"items", entries, {}});
  payload.members.push_back({"preset", Preset(1), {}});
  // A null reveals no type, so the member declares one. The next member declares Object while
  // holding an Int32, so declared and actual type differ.
  payload.members.push_back({"note", Null{}, TypeRef::String()});
  payload.members.push_back({"anything", std::int32_t{9}, TypeRef::Object()});
  values.Set("nested-record", payload);
  return values;
}

// The value with the members' declared types dropped, as records are built before they are written.
StoredValue WithoutDeclaredTypes(StoredValue value) {
  // Works on its own copy and descends through record members and list items, moving each child
  // out and storing the result back. Dictionary entries are not entered, so a record inside a
  // dictionary would keep its declared types.
  if (auto* record = value.TryGet<Record>()) {
    for (Member& member : record->members) {
      member.type.reset();
      member.value = WithoutDeclaredTypes(std::move(member.value));
    }
  } else if (auto* list = value.TryGet<List>()) {
    for (StoredValue& item : list->items) item = WithoutDeclaredTypes(std::move(item));
  }
  return value;
}

TEST(StoreSerializerTest, EveryKindOfValueRoundTripsWithItsExactType) {
  const StoredValues values = EveryKindOfValue();
  const Bytes plaintext = Serialized(values);
  const auto read = DeserializeStore(plaintext);
  ASSERT_TRUE(read) << read.Error().message;
  ASSERT_EQ(read.Value().Size(), values.Size());
  for (const auto& entry : values) {
    SCOPED_TRACE(entry.key);
    const StoredValue* back = read.Value().Find(entry.key);
    ASSERT_NE(back, nullptr);
    // Comparing the variant's index first shows a changed type, such as an Int16 that came back as
    // an Int32, separately from a changed value.
    EXPECT_EQ(back->value.index(), entry.value.value.index());
    // Both sides are stripped because reading fills in declared types, and some of the built
    // members state theirs too.
    EXPECT_EQ(WithoutDeclaredTypes(*back), WithoutDeclaredTypes(entry.value));
  }
  // Records come back with their members' declared types filled in; written again they are the same bytes.
  EXPECT_EQ(Serialized(read.Value()), plaintext);
  // The lookups from here on are dereferenced directly, because the loop above asserted that each
  // key is found.
  const Record& record = *read.Value().Find("record")->TryGet<Record>();
  EXPECT_EQ(record.typeName, "QuillmoorGames.WistaneModule.ScheduledNotification");
  EXPECT_EQ(record.library, kGameLibrary);
  EXPECT_EQ(*record.Find("DeliveryDate"), (DateTime{638000000000000000, DateTimeKind::Local}));
  EXPECT_EQ(record.members[0].type, TypeRef::Of(PrimitiveType::Int32));
  const List& list = *read.Value().Find("list-of-records")->TryGet<List>();
  EXPECT_EQ(list.items.size(), 5u);
  // A .NET list starts with room for 4 items and doubles when full, so five items give 8.
  EXPECT_EQ(list.capacity, 8);
  EXPECT_EQ(*list.items[4].TryGet<Record>()->Find("Id"), StoredValue(std::int32_t{4}));
}

TEST(StoreSerializerTest, EntriesKeepTheRuntimeDictionaryOrder) {
  StoredValues values;
  values.Set("a", std::int32_t{1});
  values.Set("b", std::int32_t{2});
  values.Set("c", std::int32_t{3});
  values.Set("d", std::int32_t{4});
  // Three entries fill the first 3 buckets. The fourth makes the table grow to the first prime
  // that is at least twice as large, which is 7.
  EXPECT_EQ(values.BucketCount(), 7);
  values.Remove("b");
  values.Set("e", std::int32_t{5});  // takes the freed place of "b"
  values.Set("a", std::int32_t{6});  // replaced in place
  std::vector<std::string> order;
  for (const auto& entry : values) order.push_back(entry.key);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "e", "c", "d"}));
  // Each change counts once: four insertions, one removal, one more insertion and one replacement
  // make 7.
  EXPECT_EQ(values.Version(), 7);

  const auto read = DeserializeStore(Serialized(values));
  ASSERT_TRUE(read) << read.Error().message;
  order.clear();
  for (const auto& entry : read.Value()) order.push_back(entry.key);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "e", "c", "d"}));
  // The version comes from the stream. Counting the four entries as they are added again would
  // give 4.
  EXPECT_EQ(read.Value().Version(), 7);
  EXPECT_EQ(read.Value().BucketCount(), 7);
}

TEST(StoreSerializerTest, PlaintextIsTheWholeGrowingBuffer) {
  struct Case {
    std::size_t textLength;
    std::size_t bufferSize;
  };
  // The empty store's stream is 604 bytes; one entry adds the pair metadata and the text.
  const Case cases[] = {{0, 2048}, {300, 2048}, {700, 4096}, {3000, 8192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textLength);
    StoredValues values;
    values.Set("text", std::string(c.textLength, 'x'));
    const Bytes plaintext = Serialized(values);
    EXPECT_EQ(plaintext.size(), c.bufferSize);
    const std::size_t length = StreamLength(plaintext);
    EXPECT_EQ(plaintext[length - 1], 0x0b) << "the end record";
    // Half the buffer would have been too small for the stream; otherwise the last doubling was
    // not needed.
    EXPECT_GT(length * 2, c.bufferSize) << "the buffer doubled only when needed";
  }
  // A byte array goes to the buffer in one write: the buffer grows to fit it exactly, then doubles.
  StoredValues bytes;
  bytes.Set("bytes", List{TypeRef::Of(PrimitiveType::Byte), std::vector<StoredValue>(5000, std::uint8_t{1}), {}, {}});
  const Bytes plaintext = Serialized(bytes);
  // The byte array is the last thing before the one-byte end record. Its write leaves the buffer
  // exactly full at StreamLength - 1 bytes, and the end record then doubles that size.
  EXPECT_EQ(plaintext.size(), 2 * (StreamLength(plaintext) - 1));
}

TEST(StoreSerializerTest, ContentsTheFormatCannotHoldAreErrors) {
  auto withValue = [](StoredValue value) {
    StoredValues values;
    values.Set("key", std::move(value));
    return values;
  };
  Record deep{"Node", kGameLibrary, {}};
  // Each round wraps the record so far in a new one. With the innermost record that makes
  // kMaxStoredValueDepth + 1 levels, one too many.
  for (int i = 0; i < kMaxStoredValueDepth; ++i) deep = Record{"Node", kGameLibrary, {{"next", deep, {}}}};
  // The entries are given directly as a list, which lets the same key appear twice;
  // StoredValues::Set would replace the first value.
  Dictionary duplicated{TypeRef::String(), TypeRef::Object(), {{"x", std::int32_t{1}}, {"x", std::int32_t{2}}}, {}, {}};
  struct Case {
    const char* name;
    StoredValues values;
    const char* message;
  };
  StoredValues badKey;
  // The byte 0xff occurs nowhere in valid UTF-8. The text in the second case fails differently:
  // 0xc3 announces a continuation byte, and 0x28 is not one.
  badKey.Set("\xff", std::int32_t{1});
  const Case cases[] = {
      {"key that is not UTF-8", badKey, "text that is not UTF-8"},
      {"text that is not UTF-8", withValue(std::string("\xc3\x28")), "text that is not UTF-8"},
      {"lone surrogate", withValue(char16_t{0xd800}), "a Char that is a lone surrogate"},
      {"date out of range", withValue(DateTime{DateTime::kMaxTicks + 1, DateTimeKind::Utc}), "a date-time out of range"},
      {"decimal text", withValue(Decimal{"1e5"}), "decimal text that is no number"},
      {"list element", withValue(List{TypeRef::Of(PrimitiveType::Int32), {"one"}, {}, {}}),
       "a text in a list of System.Int32"},
      {"class list element", withValue(List{TypeRef::Class("Entry", kGameLibrary), {std::int32_t{1}}, {}, {}}),
       "a System.Int32 where Entry is declared"},
      {"object keys", withValue(Dictionary{TypeRef::Object(), TypeRef::Object(), {}, {}, {}}),
       "a dictionary whose keys are neither primitive nor text"},
      {"duplicate keys", withValue(duplicated), "a dictionary key that appears twice"},
      {"member type", withValue(Record{"R", kGameLibrary, {{"n", "text", TypeRef::Of(PrimitiveType::Int32)}}}),
       "a text where System.Int32 is declared"},
      {"too deep", withValue(deep), "values nested deeper than 48"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto written = SerializeStore(c.values);
    ASSERT_FALSE(written);
    // The writer's messages are compared whole and carry no prefix, unlike those of the reader,
    // which begin with "damaged store stream: ".
    EXPECT_EQ(written.Error().message, c.message);
  }
  Record deepest{"Node", kGameLibrary, {}};
  // One round fewer gives exactly kMaxStoredValueDepth levels, which must pass both the writer and
  // the reader.
  for (int i = 0; i < kMaxStoredValueDepth - 1; ++i) deepest = Record{"Node", kGameLibrary, {{"next", deepest, {}}}};
  const auto read = DeserializeStore(Serialized(withValue(deepest)));
  ASSERT_TRUE(read) << read.Error().message;
}

// ---- shapes of the runtime's writer, from the format's record layouts ----

// Bytes of a stream built record by record: little-endian integers, 7-bit-length-prefixed text.
class StreamBytes {
 public:
  StreamBytes& Byte(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  // Negative ids go through their two's complement form: -4 becomes fc ff ff ff.
  StreamBytes& Int32(std::int32_t value) { return LittleEndian(static_cast<std::uint32_t>(value), 4); }
  StreamBytes& UInt64(std::uint64_t value) { return LittleEndian(value, 8); }
  StreamBytes& Text(std::string_view text) {
    // Writes the byte length seven bits at a time, lowest first, with 0x80 set while more follow:
    // 200 becomes c8 01. The loop has no end condition in its header because an empty text still
    // needs its single zero byte.
    for (std::size_t length = text.size();; length >>= 7) {
      if (length < 0x80) {
        Byte(static_cast<std::uint8_t>(length));
        break;
      }
      Byte(static_cast<std::uint8_t>((length & 0x7f) | 0x80));
    }
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // Refers to this object's own buffer, so the bytes of a temporary StreamBytes must be copied
  // before the full expression ends, as the Case initialisers do.
  const Bytes& bytes() const { return bytes_; }

 private:
  StreamBytes& LittleEndian(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  Bytes bytes_;
};

// Record and member-type codes of the format.
constexpr std::uint8_t kClassWithId = 1, kSystemClassWithMembersAndTypes = 4, kBinaryObjectString = 6,
                       kBinaryArray = 7, kMemberReference = 9, kMessageEnd = 11, kArraySinglePrimitive = 15;
// The code decides what follows in the class metadata: nothing for text and objects, a class name
// for a system class, and a primitive's code for primitives and their arrays.
constexpr std::uint8_t kPrimitiveMember = 0, kStringMember = 1, kObjectMember = 2, kSystemClassMember = 3,
                       kPrimitiveArrayMember = 7;
constexpr std::string_view kCore = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string CoreName(std::string_view type) { return std::string(type) + ", " + std::string(kCore); }

// Whether the written stream, up to its end record, ends with `tail`.
::testing::AssertionResult StreamEndsWith(const Bytes& plaintext, const Bytes& tail) {
  const std::size_t length = StreamLength(plaintext);
  // The size is checked first because the unsigned subtraction would wrap around for a stream
  // shorter than the tail.
  if (length >= tail.size() && std::equal(tail.begin(), tail.end(), plaintext.begin() + (length - tail.size()))) {
    return ::testing::AssertionSuccess();
  }
  // The failure message shows as many final bytes as the tail has, or the whole stream if it is
  // shorter, so the two lines of hex can be compared.
  const std::size_t from = length > tail.size() ? length - tail.size() : 0;
  return ::testing::AssertionFailure() << "stream ends with\n  " << testing::ToHex(Bytes(plaintext.begin() + from, plaintext.begin() + length))
                                       << "\nexpected\n  " << testing::ToHex(tail);
}

// The store's pairs array: ids 1 and 2 are the dictionary and its comparer, so the array is 3 and
// the first pair -4.
StreamBytes PairsArrayHeader(std::int32_t count) {
  StreamBytes bytes;
  const std::string pairName =
      "System.Collections.Generic.KeyValuePair`2[[" + CoreName("System.String") + "],[" + CoreName("System.Object") + "]]";
  // After the record code come the id, a zero for the plain one-dimensional shape, the rank, the
  // length and the element type. The shape is thus at offset 5 and the length at 10, where the
  // damaged streams below are patched.
  bytes.Byte(kBinaryArray).Int32(3).Byte(0).Int32(1).Int32(count).Byte(kSystemClassMember).Text(pairName);
  // Only the first pair spells out its class and member names. Later pairs name -4 as the source
  // of their metadata.
  bytes.Byte(kSystemClassWithMembersAndTypes).Int32(-4).Text(pairName).Int32(2).Text("key").Text("value");
  bytes.Byte(kStringMember).Byte(kObjectMember);
  return bytes;
}

// The runtime keeps one empty string: met again, it is a reference to the first one. A reference
// still uses up an id, except right after the object itself.
TEST(StoreSerializerTest, EveryEmptyTextAfterTheFirstRefersToIt) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    Bytes tail;
  };
  std::vector<Case> cases;
  {
    StreamBytes tail = PairsArrayHeader(3);
    tail.Byte(kBinaryObjectString).Int32(5).Text("a").Byte(kBinaryObjectString).Int32(6).Text("");
    // Pairs draw on the same count as the texts but write their id negated, so -7 follows 5 and 6.
    tail.Byte(kClassWithId).Int32(-7).Int32(-4);
    tail.Byte(kBinaryObjectString).Int32(8).Text("b").Byte(kMemberReference).Int32(6);  // id 9 used up
    tail.Byte(kClassWithId).Int32(-10).Int32(-4);
    tail.Byte(kBinaryObjectString).Int32(11).Text("c").Byte(kBinaryObjectString).Int32(12).Text("x");
    tail.Byte(kMessageEnd);
    cases.push_back({"two empty values", {{"a", ""}, {"b", ""}, {"c", "x"}}, tail.bytes()});
  }
  {
    StreamBytes tail = PairsArrayHeader(2);
    tail.Byte(kBinaryObjectString).Int32(5).Text("").Byte(kMemberReference).Int32(5);  // no id used
    // The reference came right after object 5 itself and used no id, so this pair is -6 and not
    // -7.
    tail.Byte(kClassWithId).Int32(-6).Int32(-4);
    tail.Byte(kBinaryObjectString).Int32(7).Text("z").Byte(kMemberReference).Int32(5);
    tail.Byte(kMessageEnd);
    cases.push_back({"an empty key and its empty value", {{"", ""}, {"z", ""}}, tail.bytes()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoredValues values;
    for (const auto& [key, text] : c.entries) values.Set(key, text);
    const Bytes plaintext = Serialized(values);
    EXPECT_TRUE(StreamEndsWith(plaintext, c.tail));
    const auto read = DeserializeStore(plaintext);
    ASSERT_TRUE(read) << read.Error().message;
    for (const auto& [key, text] : c.entries) {
      ASSERT_NE(read.Value().Find(key), nullptr) << key;
      EXPECT_EQ(*read.Value().Find(key), StoredValue(text)) << key;
    }
    // Reading must restore the empty texts so that the writer turns them into the same references
    // with the same ids.
    EXPECT_EQ(Serialized(read.Value()), plaintext);
  }
}

// A list's _items member names the arrays of the fixed-size primitives as primitive arrays, and
// those of date-times, time spans and decimals by their class; the array itself is primitive.
TEST(StoreSerializerTest, AListDeclaresItsArrayAsTheRuntimeDoes) {
  struct Case {
    PrimitiveType element;
    StoredValue item;
    Bytes itemsDeclared;  // the member type code and its additional information
    Bytes itemBytes;      // the item, then the three default items of a capacity of 4
  };
  // Takes the first item by value and appends the default three times, filling an array of
  // capacity 4 that holds one item.
  auto repeated = [](Bytes first, const Bytes& rest) {
    for (int i = 0; i < 3; ++i) first.insert(first.end(), rest.begin(), rest.end());
    return first;
  };
  // A date-time keeps its kind in the two highest bits, so 5 ticks in UTC are 5 with bit 62 set. A
  // time span of -1 is eight bytes of 0xff, and a decimal is written as text, with "0" for the
  // unused places.
  const Case cases[] = {
      {PrimitiveType::DateTime, DateTime{5, DateTimeKind::Utc},
       StreamBytes().Byte(kSystemClassMember).Text("System.DateTime[]").bytes(),
       repeated(StreamBytes().UInt64(5 | (std::uint64_t{1} << 62)).bytes(), StreamBytes().UInt64(0).bytes())},
      {PrimitiveType::TimeSpan, TimeSpan{-1}, StreamBytes().Byte(kSystemClassMember).Text("System.TimeSpan[]").bytes(),
       repeated(StreamBytes().UInt64(~std::uint64_t{0}).bytes(), StreamBytes().UInt64(0).bytes())},
      {PrimitiveType::Decimal, Decimal{"1.5"}, StreamBytes().Byte(kSystemClassMember).Text("System.Decimal[]").bytes(),
       repeated(StreamBytes().Text("1.5").bytes(), StreamBytes().Text("0").bytes())},
      {PrimitiveType::Int32, std::int32_t{7}, StreamBytes().Byte(kPrimitiveArrayMember).Byte(8).bytes(),
       repeated(StreamBytes().Int32(7).bytes(), StreamBytes().Int32(0).bytes())},
  };
  for (const Case& c : cases) {
    const TypeRef element = TypeRef::Of(c.element);
    SCOPED_TRACE(element.AssemblyQualifiedName());
    StoredValues values;
    values.Set("list", List{element, {c.item}, {}, {}});
    // Ids: 5 is the key, 6 the list and 7 its array.
    StreamBytes tail;
    tail.Byte(kSystemClassWithMembersAndTypes).Int32(6);
    tail.Text("System.Collections.Generic.List`1[[" + element.AssemblyQualifiedName() + "]]");
    tail.Int32(3).Text("_items").Text("_size").Text("_version");
    // The format lists the type codes of all members first and their additional information
    // afterwards. The expected bytes are therefore split: the code goes in front of the two codes
    // for _size and _version, and the rest follows them.
    const std::uint8_t itemsCode = c.itemsDeclared.front();
    tail.Byte(itemsCode).Byte(kPrimitiveMember).Byte(kPrimitiveMember);
    Bytes expected = tail.bytes();
    expected.insert(expected.end(), c.itemsDeclared.begin() + 1, c.itemsDeclared.end());
    StreamBytes rest;
    rest.Byte(8).Byte(8);  // _size and _version are Int32
    // The _items member is only a reference to object 7, followed by a size of 1 and a version of
    // 1 for the single item added. The array itself comes after the list.
    rest.Byte(kMemberReference).Int32(7).Int32(1).Int32(1);
    // The numeric value of PrimitiveType is used directly as the format's type code, so
    // renumbering that enum would change the stream.
    rest.Byte(kArraySinglePrimitive).Int32(7).Int32(4).Byte(static_cast<std::uint8_t>(c.element));
    expected.insert(expected.end(), rest.bytes().begin(), rest.bytes().end());
    expected.insert(expected.end(), c.itemBytes.begin(), c.itemBytes.end());
    expected.push_back(kMessageEnd);

    const Bytes plaintext = Serialized(values);
    EXPECT_TRUE(StreamEndsWith(plaintext, expected));
    const auto read = DeserializeStore(plaintext);
    ASSERT_TRUE(read) << read.Error().message;
    // The expected list leaves its capacity unset, so it has to compare equal to one whose
    // capacity was filled in from the stream.
    EXPECT_EQ(*read.Value().Find("list"), StoredValue(List{element, {c.item}, {}, {}}));
    EXPECT_EQ(Serialized(read.Value()), plaintext);
  }
}

// ---- damaged streams ----

Bytes Patched(Bytes bytes, std::size_t offset, const Bytes& replacement) {
  // Overwrites bytes in a copy and never changes the length. The replacement has to end within the
  // buffer, as std::copy does not check this.
  std::copy(replacement.begin(), replacement.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return bytes;
}

// Gives the offset of the first match at or after the starting point. A miss fails the test and
// returns the buffer's size.
std::size_t Find(const Bytes& bytes, std::string_view text, std::size_t from = 0) {
  const Bytes pattern(text.begin(), text.end());
  const auto at =
      std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), pattern.begin(), pattern.end());
  EXPECT_NE(at, bytes.end()) << text;
  return static_cast<std::size_t>(at - bytes.begin());
}

TEST(StoreSerializerTest, EveryTruncationIsAnError) {
  const Bytes plaintext = testing::ReadFixture("mixed.nrbf");
  const std::size_t length = StreamLength(plaintext);
  // Each proper prefix of the stream is tried, from no bytes up to all but the end record.
  for (std::size_t cut = 0; cut < length; ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(DeserializeStore(std::span(plaintext).first(cut)));
  }
  // The complete stream reads without the zero tail, so the failures above come from the cut
  // alone.
  EXPECT_TRUE(DeserializeStore(std::span(plaintext).first(length)));
}

TEST(StoreSerializerTest, DamagedStreamsAreErrors) {
  const Bytes mixed = testing::ReadFixture("mixed.nrbf");
  // Record code 9 with id 2. The sv suffix keeps the zero bytes, since a plain literal would end
  // at the first of them.
  const std::size_t comparerReference = Find(mixed, "\x09\x02\x00\x00\x00"sv, 0x100);
  // The match starts at the length prefix. The key has five letters, as does the "count" written
  // over it, so everything after it stays in place.
  const std::size_t ratioKey = Find(mixed, "\x05ratio");
  // The match starts at the length prefix, 18, so patches at this offset change the length and
  // patches one byte later change the text.
  const std::size_t nameText = Find(mixed, "\x12\xc5\xbb");
  // Skips the eight letters of the key and the two bytes that stand before the date's eight-byte
  // value.
  const std::size_t utcDate = Find(mixed, "when-utc") + 8 + 2;
  const std::size_t pairsArray = Find(mixed, "\x07\x03\x00\x00\x00"sv);
  // Matches the member count 2 and the first member name. The type codes start 14 bytes on: 4 for
  // the count, 4 for "key" and 6 for "value", each with its length byte.
  const std::size_t firstPairMembers = Find(mixed, "\x02\x00\x00\x00\x03key"sv);
  struct Case {
    const char* name;
    Bytes stream;
    const char* message;
  };
  // Each patch breaks a single rule. For instance, 0x63 is 99, the missing id named in the
  // message. The five length bytes ending in 07 decode to 2147483647, while six bytes exceed the
  // prefix's limit. The date sets the lower 62 bits, far more ticks than a date-time can hold.
  const Case cases[] = {
      {"no header", Patched(mixed, 0, {0x01}), "no stream header"},
      {"another version", Patched(mixed, 13, {0x02}), "an unknown format version"},
      {"missing root", Patched(mixed, 1, {0x63}), "no root object"},
      {"unknown record", Patched(mixed, 0x2b5, {0x15}), "an unexpected record of type 21"},
      {"reference to nothing", Patched(mixed, comparerReference + 1, {0x63}), "a reference to the missing object 99"},
      {"duplicate key", Patched(mixed, ratioKey + 1, {'c', 'o', 'u', 'n', 't'}), "a dictionary key that appears twice"},
      {"string length past the end", Patched(mixed, nameText, {0xff, 0xff, 0xff, 0xff, 0x07}),
       "the stream ends inside a record"},
      {"string length of six bytes", Patched(mixed, nameText, {0xff, 0xff, 0xff, 0xff, 0xff, 0x01}),
       "a string length of more than five bytes"},
      {"text not UTF-8", Patched(mixed, nameText + 1, {0xc5, 0x28}), "text that is not UTF-8"},
      {"date past the last tick", Patched(mixed, utcDate, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x3f}),
       "a date-time out of range"},
      {"negative array length", Patched(mixed, pairsArray + 10, {0xff, 0xff, 0xff, 0xff}), "a array length out of range"},
      {"huge array length", Patched(mixed, pairsArray + 10, {0x00, 0x00, 0x00, 0x40}), "a array length out of range"},
      {"jagged array", Patched(mixed, pairsArray + 5, {0x01}), "an array of another shape"},
      {"huge member count", Patched(mixed, firstPairMembers, {0xff, 0xff, 0xff, 0x7f}),
       "a member count longer than the stream"},
      {"unknown member type", Patched(mixed, firstPairMembers + 14, {0x09}), "an unknown member type"},
      {"stream without end", Bytes(mixed.begin(), mixed.begin() + static_cast<std::ptrdiff_t>(StreamLength(mixed) - 1)),
       "the stream ends inside a record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = DeserializeStore(c.stream);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Error().message, std::string("damaged store stream: ") + c.message);
  }
}

TEST(StoreSerializerTest, ShapesTheStoreNeverWritesAreErrors) {
  // A list whose array is long but empty, then told it holds every slot: refused before building
  // millions of values.
  StoredValues sparse;
  sparse.Set("list", List{TypeRef::Class("Entry", kGameLibrary), {}, 1 << 24, {}});
  Bytes stream = Serialized(sparse);
  const std::size_t size = Find(stream, "_version") + 8 + 3 + 1 + 5;  // member types, then _items' reference
  // The search begins four bytes after the text "_version" and stops at the reference's code 9.
  // Code and id take five bytes, then _size begins. The patch 00 00 00 01 is little-endian for
  // 16777216, which equals the capacity, so the size still fits the array and only the limit on
  // values can refuse it.
  stream = Patched(stream, Find(stream, "\x09", size - 5) + 5, {0x00, 0x00, 0x00, 0x01});
  const auto read = DeserializeStore(stream);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.Error().message, "damaged store stream: more values than a store holds");

  // An object that holds itself.
  StoredValues looped;
  looped.Set("record", Record{"Loop", kGameLibrary, {{"self", Record{"Inner", kGameLibrary, {}}, TypeRef::Object()}}});
  Bytes loop = Serialized(looped);
  // "self" refers to the next object id; point it back at the record itself.
  const std::size_t selfReference = Find(loop, "\x09", Find(loop, "self") + 4);
  // Only the lowest byte of the id is read and written back, which is enough because the ids in
  // this small stream stay below 256.
  const std::int32_t recordId = loop[selfReference + 1] - 1;
  loop = Patched(loop, selfReference + 1, {static_cast<std::uint8_t>(recordId)});
  const auto readLoop = DeserializeStore(loop);
  ASSERT_FALSE(readLoop);
  EXPECT_EQ(readLoop.Error().message, "damaged store stream: an object that contains itself");
}

TEST(StoreSerializerTest, ByteMutationsNeverBreakTheReader) {
  const Bytes plaintext = Serialized(EveryKindOfValue());
  const std::size_t length = StreamLength(plaintext);
  std::size_t rejected = 0;
  constexpr std::uint8_t kFlips[] = {0x01, 0x80, 0xff};
  for (std::size_t offset = 0; offset < length; ++offset) {
    Bytes mutated(plaintext.begin(), plaintext.begin() + static_cast<std::ptrdiff_t>(length));
    // The mask depends on the offset: the lowest bit, the highest bit or the whole byte. None of
    // the masks is zero, so the byte really changes.
    mutated[offset] ^= kFlips[offset % 3];
    const auto read = DeserializeStore(mutated);
    if (!read) {
      ++rejected;
      continue;
    }
    // Whatever still reads is a store the writer can write again.
    EXPECT_TRUE(SerializeStore(read.Value())) << "offset " << offset;
  }
  // Guards against a reader that lets nearly everything through; more than half of the mutations
  // have to be refused.
  EXPECT_GT(rejected, length / 2);
}

}  // namespace
}  // namespace QuillmoorGames::KordinModule
