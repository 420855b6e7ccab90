/*
 * Checks how described types travel through msgpack records, JSON and deep clones. The
 * ENGINE_DESCRIBE blocks give types their fields, keys, tags and labels, and the encoders,
 * decoders and cloning work from these. The tests pin exact bytes, feed in older, newer and
 * damaged records, then compare the three paths with each other by their JSON. Changing a key, tag
 * or field order in a description therefore changes the expected bytes or text below.
 */
#include "engine/reflect/record.h"

#include <gmock/gmock.h>

#include "engine/core/strings.h"
#include "engine/reflect/clone.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"

namespace engine {
namespace {

// The values are 0, 1, 2, 8 and 9, so names combine as bits: "Rare|Medium" is 10 and is written
// back as "Medium|Rare".
ENGINE_ENUM(Rating, None, Low, Medium, Rare = 1 << 3, Both = Rare | Low);

struct Entry : Described {
  ENGINE_CLASS(Entry)
  int weight = 1;
};

struct Monster : Entry {
  ENGINE_CLASS(Monster)
  int id = 0;
  Rating rating{};
  std::string nums;
  std::optional<std::string> name;
};

// Has no union tag of its own, so behind a pointer to Entry it is written as nil.
struct Unlisted : Entry {
  ENGINE_CLASS(Unlisted)
};

struct Room {
  ENGINE_RECORD(Room)
  Vec2 center;
  std::vector<std::shared_ptr<Entry>> entries;
  OrderedMap<Rating, Grid<bool>> masks;
  std::vector<Room> inner;
  DateTime made;
  // Not described, so it is in neither the bytes nor the JSON; it counts runs of the AfterRead
  // hook.
  int reads = 0;
};

// Written as its first member alone, or as all of them.
struct KeyPair {
  ENGINE_RECORD(KeyPair)
  Rating first{};
  Rating second{};
};

// Whose first member is itself a list.
struct Path {
  ENGINE_RECORD(Path)
  std::vector<int> steps;
  int loops = 0;
};

ENGINE_DESCRIBE(KeyPair) {
  type.Shorthand();
  ENGINE_FIELDS(first, second);
}
ENGINE_DESCRIBE(Path) {
  type.Shorthand();
  ENGINE_FIELDS(steps, loops);
}

struct Reach {
  int low = 0, high = 0;
};

// A base that does not start its object, so that whatever it describes is found at an offset.
struct Padding {
  double unused[3]{};
};
struct Wick {
  ENGINE_RECORD(Wick)
  int length = 3;
  void Trim() { --length; }
};
// The Wick part lies behind Padding's three doubles, so reaching `length` or calling Trim through
// a Lamp's address needs that address shifted first.
struct Lamp : Padding, Wick {
  ENGINE_RECORD(Lamp)
  bool lit = false;
};

ENGINE_DESCRIBE(Wick) {
  type.Label("Wick");
  ENGINE_FIELD(length).Label("Length in cells").Annotate(Reach{.low = 0, .high = 9});
  type.Function("Trim", &Wick::Trim).Label("Trim it");
}
ENGINE_DESCRIBE(Lamp) {
  type.Base<Wick>();
  ENGINE_FIELD(lit);
  type.Function("Light", [](Lamp& lamp) { lamp.lit = true; });
}

ENGINE_DESCRIBE(Entry) { type.Union("IEntry").Tag("IEntry", 0).Field("weight", &Entry::weight).Key(0); }
ENGINE_DESCRIBE(Unlisted) { type.Base<Entry>(); }

ENGINE_DESCRIBE(Monster) {
  // Tag 1 tells a Monster from a plain Entry, tag 0. Key 0 is the base's weight and key 1 is
  // unused, which leaves a nil in the record.
  type.Base<Entry>().Tag("IEntry", 1);
  ENGINE_FIELD(id).Key(2);
  ENGINE_FIELD(rating).Key(3);
  ENGINE_FIELD(nums).Key(4);
  ENGINE_FIELD(name).Key(5);
}

ENGINE_DESCRIBE(Room) {
  // Named keys make the record a map from field names to values instead of an array placed by key.
  type.NamedKeys().AfterRead([](Room& room) { ++room.reads; });
  ENGINE_FIELDS(center, entries, masks, inner, made);
}

Bytes FromHex(std::string_view text) {
  Bytes bytes;
  for (const std::string& byte : Split(text, ' ')) bytes.push_back(std::stoi(byte, nullptr, 16));
  return bytes;
}

template <class T>
std::string HexOf(const T& value) {
  return fmt::format("{:02X}", fmt::join(EncodeRecord(value), " "));
}

// Passes only if decoding throws a RecordError whose text contains `message`.
template <class T>
void ExpectRefusal(const Bytes& bytes, const char* message) {
  EXPECT_THAT([&] { DecodeRecord<T>(bytes); },
              testing::ThrowsMessage<RecordError>(testing::HasSubstr(message)));
}

TEST(Records, HaveTheirExactBytes) {
  const auto monster = FromJson<Monster>(R"({"weight": 5, "id": 12, "rating": "Medium", "nums": "1"})");
  // An array of six: weight 5, nil for the unused key 1, id 12, Medium as 2, the text "1", and nil
  // for the absent name.
  EXPECT_EQ(HexOf(monster), "96 05 C0 0C 02 A1 31 C0");
  // Integers take the shortest form that holds them: 128 is one past the single-byte positives,
  // -33 one past the single-byte negatives, and -32769 one past 16 bits.
  EXPECT_EQ(HexOf(std::vector{128, 65536, -1, -33, -32769}),
            "95 CC 80 CE 00 01 00 00 FF D0 DF D2 FF FF 7F FF");
  EXPECT_EQ(HexOf(1.0f), "CA 3F 80 00 00");
  // The two sizes come first, then the six cells as one flat array.
  EXPECT_EQ(HexOf(Grid<int>(2, 3, 7)), "93 02 03 96 07 07 07 07 07 07");
  EXPECT_EQ(HexOf(std::optional<std::vector<int>>()), "C0");
  EXPECT_EQ(HexOf(std::vector<int>()), "90");
  EXPECT_THAT(HexOf(std::string(32, 'a')), testing::StartsWith("D9 20 61"));
  EXPECT_EQ(HexOf(DateTime::FromUnixSeconds(1)), "D6 FF 00 00 00 01");
  // A union is a pair of tag and record; the tag is written as a full 32-bit integer although 0
  // would fit in one byte.
  EXPECT_EQ(HexOf(std::make_shared<Entry>()), "92 D2 00 00 00 00 91 01");
  EXPECT_EQ(HexOf(std::shared_ptr<Entry>(std::make_shared<Unlisted>())), "C0");
  EXPECT_THAT(HexOf(Room()), testing::StartsWith("85 A6 63 65 6E 74 65 72 92 CA"));
}

TEST(Records, OlderAndNewerOnesStillRead) {
  EXPECT_EQ(DecodeRecord<Monster>(FromHex("90")).weight, 1);
  // Seven items where six are known: the map at the unused key 1 and the extension value at the
  // end are skipped, and id is still found at key 2.
  EXPECT_EQ(DecodeRecord<Monster>(FromHex("97 05 81 01 91 C3 0C 02 C0 C0 C7 01 05 00")).id, 12);
  // Tag 13 belongs to no known type, so that entry becomes null and reading goes on; the next has
  // tag 1 and is a Monster.
  const auto entries =
      DecodeRecord<std::vector<std::shared_ptr<Entry>>>(FromHex("92 92 0D 91 01 92 01 91 09"));
  EXPECT_EQ(entries[0], nullptr);
  EXPECT_EQ(dynamic_cast<Monster&>(*entries[1]).weight, 9);
}

TEST(Records, DamagedOnesAreRefused) {
  ExpectRefusal<int>(FromHex("A1 31"), "Unexpected msgpack code 161 (str)");
  // 256, one more than a uint8_t holds.
  ExpectRefusal<uint8_t>(FromHex("CD 01 00"), "Unexpected msgpack code");
  ExpectRefusal<Vec2>(FromHex("C0"), "typecode is null, struct not supported");
  // Counts are weighed against the bytes left before anything is allocated for them.
  ExpectRefusal<std::vector<int>>(FromHex("DD 7F FF FF FF 01"), "ends inside");
  ExpectRefusal<std::map<int, int>>(FromHex("DF 7F FF FF FF 01 01"), "ends inside");
  ExpectRefusal<std::string>(FromHex("DB 7F FF FF FF 31"), "ends inside");
  ExpectRefusal<Bytes>(FromHex("C6 7F FF FF FF 31"), "ends inside");
  ExpectRefusal<Grid<int>>(FromHex("93 CD 7F FF CD 7F FF 91 01"), "Invalid T[,] format");
  // Sizes of -1 by -1 multiply to 1, which matches the single cell given, so checking the product
  // alone would let them through.
  ExpectRefusal<Grid<int>>(FromHex("93 FF FF 91 01"), "Invalid T[,] format");
  ExpectRefusal<std::shared_ptr<Entry>>(FromHex("93 00 90 00"), "Type:global::IEntry");
  // A fixed pair is a tuple: never nil and never of another length.
  EXPECT_EQ((DecodeRecord<std::array<int, 2>>(FromHex("92 07 03"))), (std::array<int, 2>{7, 3}));
  ExpectRefusal<std::array<int, 2>>(FromHex("C0"), "Data is Nil, ValueTuple can not be null.");
  ExpectRefusal<std::array<int, 2>>(FromHex("93 07 03 01"), "Invalid ValueTuple count");
  ExpectRefusal<std::array<int, 2>>(FromHex("91 07"), "Invalid ValueTuple count");
  // Weight 0, then arrays nested in an item that Entry does not know: skipping a value must obey
  // the depth limit as well.
  Bytes deep = FromHex("92 00");
  deep.resize(100'000, 0x91);
  ExpectRefusal<Entry>(deep, "too deeply");
  Bytes nested;
  for (int level = 0; level < RecordReader::kMaxDepth + 1; ++level) {
    nested.insert(nested.end(), {0x81, 0xA5, 'i', 'n', 'n', 'e', 'r', 0x91});
  }
  nested.push_back(0x80);
  ExpectRefusal<Room>(nested, "too deeply");
  // Each level is 8 bytes, so this removes two and leaves kMaxDepth - 1 around the empty innermost
  // room, which reads.
  nested.erase(nested.begin(), nested.begin() + 16);
  EXPECT_NO_THROW(DecodeRecord<Room>(nested));
}

TEST(Descriptions, DriveJsonRecordsAndClonesAlike) {
  const auto room = FromJson<Room>(R"({"center": [1, 0.1], "made": "2030-05-06 07:08:09.010", "inner": [{}],
      "entries": [null, {"type": "Monster", "rating": "Rare|Medium", "name": ""}], "masks": {"Both": [[true, false]]}})");
  const std::string json = ToJson(room);
  EXPECT_THAT(json, testing::HasSubstr(R"("rating":"Medium|Rare","nums":"","name":"")"));
  EXPECT_EQ(ToJson(FromJson<Room>(json)), json);

  const auto decoded = DecodeRecord<Room>(EncodeRecord(room));
  EXPECT_EQ(ToJson(decoded), json);
  // The hook ran for the nested room too, and once.
  EXPECT_EQ(decoded.inner[0].reads, 1);

  const Room clone = DeepClone(room);
  EXPECT_EQ(ToJson(clone), json);
  // The clone has an entry of its own instead of sharing the original's.
  EXPECT_NE(clone.entries[1], room.entries[1]);
}

TEST(Descriptions, CarryLabelsAnnotationsAndFunctionsByName) {
  const TypeInfo& type = Lamp::StaticType();
  EXPECT_EQ(type.base->label, "Wick");
  const FieldInfo* length = type.FindField("length");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->label, "Length in cells");
  ASSERT_NE(length->Annotation<Reach>(), nullptr);
  EXPECT_EQ(length->Annotation<Reach>()->high, 9);
  // Annotations are looked up by their type; one that was not attached gives null.
  EXPECT_EQ(length->Annotation<std::string>(), nullptr);

  Lamp lamp;
  const FunctionInfo* trim = type.FindFunction("Trim");
  ASSERT_NE(trim, nullptr);
  EXPECT_EQ(trim->label, "Trim it");
  (*trim)(&lamp);
  // Down from the default 3, so the function found through Lamp reached the Wick part.
  EXPECT_EQ(lamp.length, 2);
  (*type.FindFunction("Light"))(&lamp);
  EXPECT_TRUE(lamp.lit);
  EXPECT_EQ(type.FindFunction("Snuff"), nullptr);
  EXPECT_EQ(ToJson(lamp), R"({"length":2,"lit":true})");
}

TEST(Descriptions, AShorthandRecordReadsAnArrayAsItsMembersUnlessItsFirstMemberIsAList) {
  const auto one = FromJson<KeyPair>(R"("Medium")");
  EXPECT_EQ(one.first, Rating::Medium);
  EXPECT_EQ(one.second, Rating::None);
  const auto both = FromJson<KeyPair>(R"(["Low", "Rare"])");
  EXPECT_EQ(both.first, Rating::Low);
  EXPECT_EQ(both.second, Rating::Rare);
  // The first member is a list and takes the whole array; spread over the members, 2 would have
  // gone to `loops`.
  EXPECT_EQ(FromJson<Path>("[1, 2, 3]").steps, (std::vector{1, 2, 3}));
}

}  // namespace
}  // namespace engine
