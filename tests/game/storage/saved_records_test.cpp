// Records that only saves hold: an old-format skill inside a weapon, an enemy's status inside its drops, and
// the bug-trace data.
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/reflect/formatter.h"
#include "engine/reflect/record.h"
#include "game/ai/core/ai_status_data.h"
#include "game/data/records/effect_source.h"
#include "game/data/records/game_property_item.h"
#include "game/data/records/item_data.h"
#include "game/data/records/old_skill_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/settings/level_setting.h"
#include "game/flow/game.h"
#include "game/foundation/diagnostics/bug_tracing_data.h"
#include "game/foundation/int_pair.h"
#include "game/foundation/types/flow_types.h"
#include "game/foundation/types/map_types.h"
#include "game/foundation/types/meta_types.h"
#include "game/foundation/types/power_up_types.h"
#include "game/foundation/weight_object.h"
#include "game/level/generation/pipeline/item_group.h"
#include "game/roles/role/role_status_data.h"
#include "game/storage/generated_resolver.h"
#include "game/storage/records/save_data.h"
#include "game/world/entity/prefab_info.h"
#include "game/world/entity/render_object_status.h"
#include "game/world/sprite/sprite_status.h"

namespace game {
namespace {

// Pins the MessagePack bytes of saved records by encoding them, comparing with bytes written out
// by hand, decoding, and often encoding again to show that nothing was lost. Small helpers build
// and search those bytes; a key, for instance, is one byte of 0xa0 plus the length and then the
// text, so "id" gives a2 69 64, which holds for names of up to 31 bytes. Damaged input has to end
// in a RecordError, in many cases with an exact message. Most tests stand alone, but the one on
// default options changes state shared by the whole process and puts it back.
Bytes Key(std::string_view name) {
  Bytes bytes{static_cast<uint8_t>(0xa0 + name.size())};
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// A search without a match returns an empty range at the end, which is what the comparison looks
// for.
bool Contains(const Bytes& bytes, const Bytes& part) {
  return std::ranges::search(bytes, part).begin() != bytes.end();
}

// The size is clamped, so an encoding that came out too short fails the comparison instead of
// being read past its end.
Bytes Head(const Bytes& bytes, size_t size) {
  return {bytes.begin(), bytes.begin() + std::min(size, bytes.size())};
}

// T cannot be deduced from the arguments and has to be named. The whole message must match, and an
// exception of another type is not caught here, so it fails the test as well.
template <class T>
void ExpectRefusal(const Bytes& bytes, const std::string& message) {
  try {
    DecodeRecord<T>(bytes);
    ADD_FAILURE() << "read without complaint: " << message;
  } catch (const RecordError& error) {
    EXPECT_EQ(error.what(), message);
  }
}

// A hero's or a talent's id in a settings file is the integer itself, whatever its sign.
TEST(SmallRecords, TheIdWrappersHoldTheIntegerAsItIs) {
  for (const int value : {0, -7, 1001}) {
    const IntCharacterId hero = value;
    const IntTalentId talent = value;
    EXPECT_EQ(static_cast<int>(hero), value);
    EXPECT_EQ(static_cast<int>(talent), value);
    EXPECT_EQ(hero._value, value);
  }
}

TEST(SmallRecords, HaveTheirExactBytes) {
  WeightMonster monster;
  monster.weight = 5;
  monster.id = 12;
  monster.rating = MonsterRating::Medium;
  monster.nums = "1";
  // 0x96 opens an array of six: weight 5, nil, id 12, rating 2, the one-letter string "1" as a1
  // 31, and nil. Members are told apart by position alone, so moving one would change what old
  // saves mean.
  EXPECT_EQ(EncodeRecord(monster), (Bytes{0x96, 0x05, 0xc0, 0x0c, 0x02, 0xa1, 0x31, 0xc0}));

  // Its constructor takes the value first, but each element still reaches its own member.
  EXPECT_EQ(EncodeRecord(WeightInt(7, 3)), (Bytes{0x92, 0x03, 0x07}));
  const auto weighted = DecodeRecord<WeightInt>(Bytes{0x92, 0x03, 0x07});
  EXPECT_EQ(weighted.weight, 3);
  EXPECT_EQ(weighted.value, 7);

  EXPECT_EQ(Head(EncodeRecord(AttackStatus()), 1), Bytes{0x92});
  // A value type has no null state to stand for nil, so it refuses the byte, while a shared
  // pointer reads the same byte as null.
  ExpectRefusal<IntPair>({0xc0}, "typecode is null, struct not supported");
  ExpectRefusal<RandomState>({0xc0}, "typecode is null, struct not supported");
  // A generator never seeded has no bytes.
  EXPECT_EQ(EncodeRecord(RandomState()), (Bytes{0x91, 0xc0}));
  // The last word is picked to show the byte order: 0x04030201 stored with its low byte first ends
  // the state with 1, 2, 3, 4.
  const RandomGenerator::State words{1, 2, 3, 0x04030201};
  const RandomState seeded = EngineRandomExtensions::Save(words);
  const Bytes state = EncodeRecord(seeded);
  // An array of one element, then c4 10, a binary block of 16 bytes: four words of four bytes
  // each.
  EXPECT_EQ(Head(state, 3), (Bytes{0x91, 0xc4, 0x10}));
  EXPECT_EQ(Bytes(state.end() - 4, state.end()), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(EngineRandomExtensions::Load(DecodeRecord<RandomState>(state)), words);
  // The second element, 7, is one the record does not know. It is skipped, and the nil before it
  // reads as a generator that was never seeded.
  EXPECT_EQ(DecodeRecord<RandomState>(Bytes{0x92, 0xc0, 0x07}).State(), RandomState().State());
  // Bytes that hold no state are refused as they are read, and by Load.
  ExpectRefusal<RandomState>({0x91, 0xc4, 0x02, 1, 2}, "a random state has 16 bytes");
  EXPECT_THROW(EngineRandomExtensions::Load(RandomState({1, 2})), RecordError);
  // The generator goes on with the same sequence from what Save wrote.
  RandomGenerator generator(9);
  // One draw moves the state away from its seed, and the other generator starts from seed 1, so
  // equal draws afterwards can only come from the state carried over.
  generator.Range(0, 100);
  RandomGenerator resumed(1);
  resumed.SetState(EngineRandomExtensions::Load(EngineRandomExtensions::Save(generator.GetState())));
  EXPECT_EQ(resumed.Range(0, 1000000), generator.Range(0, 1000000));

  // A member with no setter of its own is written, and read past.
  RoleData role;
  role.FreezePointMax = 9;
  const Bytes bytes = EncodeRecord(role);
  RecordReader in(bytes);
  ASSERT_EQ(in.ReadArrayHeader(), 23u);
  // Passes keys 0 to 19, which leaves the reader at key 20, the freeze point maximum.
  for (int key = 0; key < 20; ++key) in.Skip();
  EXPECT_EQ(in.ReadInt(), 9);
  EXPECT_EQ(DecodeRecord<RoleData>(bytes).FreezePointMax, RoleData().FreezePointMax);
  // Yet it is read as what it is, and something else there is damage like any other.
  RecordReader walk(bytes);
  // The offset starts after the three-byte array header, whose 0x17 is the 23 elements, and grows
  // by the raw size of each of the first 20 values. It therefore ends on the byte of key 20
  // however long the earlier values are.
  size_t at = 3;  // DC 00 17
  walk.ReadArrayHeader();
  for (int key = 0; key < 20; ++key) at += walk.ReadRaw().size();
  ASSERT_EQ(bytes[at], 0x09);
  // Turns the number 9 into the string "x": its byte becomes 78 and a1 goes in front. The array
  // still has 23 whole elements, so only the type is wrong, and a1 is the 161 in the message.
  Bytes damaged = bytes;
  damaged[at] = 0x78;
  damaged.insert(damaged.begin() + at, 0xa1);
  ExpectRefusal<RoleData>(damaged, "Unexpected msgpack code 161 (str) encountered.");
}

// A short record from an older save: a source is read as its constructor takes it, so what is missing is 0;
// a small value is read into a new value, whatever the member held before.
// Each saved record is handed its own formatter by the game's resolver; the rest fall to the serializer's
// own.
TEST(Formatters, EachNamedRecordHasItsOwnAndWritesItsRecordsBytes) {
  const engine::Formatter& formatter = GeneratedResolver::FormatterOf<WeightMonster>();
  EXPECT_EQ(&formatter.Info(), &engine::kValueOf<WeightMonster>);
  const auto* attack = dynamic_cast<const engine::RecordFormatter<AttackStatus>*>(
      &GeneratedResolver::FormatterOf<AttackStatus>());
  ASSERT_NE(attack, nullptr);
  // The text of a type's name is up to the compiler, so the test looks for the class name inside
  // it instead of comparing the whole.
  EXPECT_NE(std::string_view(typeid(*attack).name()).find("AttackStatusFormatter"), std::string_view::npos);
  // The instance answers null for a type it leaves to others, although FormatterOf does find a
  // formatter for it; the enumeration is one it answers for itself.
  EXPECT_EQ(GeneratedResolver::Instance().GetFormatter(engine::kValueOf<WeightMonster>), nullptr);
  EXPECT_NE(GeneratedResolver::Instance().GetFormatter(engine::kValueOf<Usage>), nullptr);

  AttackStatus status;
  status.count = 3;
  Bytes written;
  engine::RecordWriter writer(written);
  attack->Serialize(writer, &status, GeneratedResolver::Options());
  // A null record is written as a single nil, so the buffer holds a record followed by c0. Reading
  // twice from one reader has to give the record, then null, and then stand exactly at the end.
  attack->Serialize(writer, nullptr, GeneratedResolver::Options());
  Bytes expected = EncodeRecord(status);
  expected.push_back(0xc0);
  EXPECT_EQ(written, expected);
  engine::RecordReader reader(written);
  const std::shared_ptr<AttackStatus> read = attack->Deserialize(reader, GeneratedResolver::Options());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->count, 3);
  EXPECT_EQ(attack->Deserialize(reader, GeneratedResolver::Options()), nullptr);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(ShortRecords, LeaveOutWhatTheirReaderStartsAtZero) {
  // Three elements, 6, 7 and 3, fill the type, the id and the role's id. Level and stack lie past
  // the end of the array and stay 0; the full record below shows that the stack is read when it is
  // there.
  const auto source = DecodeRecord<EffectSource>(Bytes{0x93, 0x06, 0x07, 0x03});
  EXPECT_EQ(source.sourceType, EffectSourceType::Skill);
  EXPECT_EQ(source.sourceId, 7);
  EXPECT_EQ(source.sourceRoleId, 3);
  EXPECT_EQ(source.level, 0);
  EXPECT_EQ(source.stack, 0);
  EXPECT_EQ(DecodeRecord<EffectSource>(EncodeRecord(EffectSource(EffectSourceType::Rune, 4, 2, 3, 5))).stack,
            5);

  IntVector2 point{3, 4};
  // The point held (3, 4) and the array brings only a 5. The result is (5, 0), not (5, 4): a
  // missing element does not keep the old value.
  RecordReader(Bytes{0x91, 0x05}).Read(point);
  EXPECT_EQ(point, IntVector2(5, 0));

  GamePropertyItem award = GamePropertyItem::FromRune(std::make_shared<RuneData>());
  award.intValue2 = 9;
  // The array brings type 10, a diamond, and the amount 4. Neither the rune nor the 9 held before
  // may show through in the result.
  RecordReader(Bytes{0x92, 0x0a, 0x04}).Read(award);
  EXPECT_EQ(award, (GamePropertyItem{GamePropertyType::Diamond, 4, 0}));
}

// A still sprite keeps nothing, so whatever stands in its place is passed over.
TEST(SpriteStatuses, AStillOneIsAnEmptyArrayAndReadsPastAnyValue) {
  // Held through the base type on purpose, because that is what makes the encoding a union: an
  // array of two with the tag, here 0 in its long form, and then the body.
  const std::shared_ptr<SpriteStatus> still = std::make_shared<StaticSpriteStatus>();
  EXPECT_EQ(EncodeRecord(still), (Bytes{0x92, 0xd2, 0, 0, 0, 0, 0x90}));
  for (const Bytes& body :
       {Bytes{0x90}, Bytes{0x81, 0xa1, 0x61, 0x01}, Bytes{0x07}, Bytes{0x92, 0xc3, 0x91, 0x02}}) {
    // The second sprite is the real check. Its tag 2 and body [5] are only found if the first
    // one's body was passed over by its exact length, be it an empty array, a map, a bare number
    // or nested arrays.
    const auto statuses = DecodeRecord<std::vector<std::shared_ptr<SpriteStatus>>>(
        Join({{0x92, 0x92, 0x00}, body, {0x92, 0x02, 0x91, 0x05}}));
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<StaticSpriteStatus>(statuses[0]), nullptr);
    const auto old = std::dynamic_pointer_cast<OldSpriteStatus>(statuses[1]);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->spriteId, 5);
  }
  // Nil is the exception among the bodies: it gives a null pointer, not a still sprite.
  EXPECT_EQ(DecodeRecord<std::shared_ptr<SpriteStatus>>(Bytes{0x92, 0x00, 0xc0}), nullptr);
}

// A value that no member stands for is damage however whole its file is; a set of flags also holds the unions
// of its members.
TEST(SavedEnumerations, HoldOnlyTheirMembersAndSetsOfFlagsTheirUnions) {
  EXPECT_EQ(DecodeRecord<GameMode>(Bytes{0x02}), GameMode::Intense);
  ExpectRefusal<GameMode>({0x04}, "GameMode holds no value 4");
  ExpectRefusal<GameMode>({0x03}, "GameMode holds no value 3");
  // ff is -1 as a single signed byte, and a member has that value; fe is -2, and none does.
  EXPECT_EQ(DecodeRecord<LevelType>(Bytes{0xff}), LevelType::Speical);
  ExpectRefusal<LevelType>({0xfe}, "LevelType holds no value -2");
  ExpectRefusal<SpecialLevelType>({0x0c}, "SpecialLevelType holds no value 12");
  EXPECT_EQ(DecodeRecord<EffectTheme>(Bytes{0x06}), EffectTheme::Fire | EffectTheme::Ice);
  EXPECT_EQ(DecodeRecord<ConnectDirection>(Bytes{0x0f}), ConnectDirection::All);
  // 5 is the union of up and down, and 15 is all directions together. 16 is a bit outside that
  // union, so it is refused even though the type is a set of flags.
  EXPECT_EQ(DecodeRecord<ConnectDirection>(Bytes{0x05}), ConnectDirection::Up | ConnectDirection::Down);
  ExpectRefusal<ConnectDirection>({0x10}, "ConnectDirection holds no value 16");
  // ce announces an unsigned number of four bytes, high byte first: 0x40000000 is 1073741824, a
  // single bit that belongs to no member.
  ExpectRefusal<EffectTheme>({0xce, 0x40, 0x00, 0x00, 0x00}, "EffectTheme holds no value 1073741824");
  // Inside a record the refusal ends the whole read, as any damage does.
  SaveData save;
  // Encoding does not check the value: the 4 is written as it stands, and the refusal comes from
  // the reader.
  save.gameMode = static_cast<GameMode>(4);
  ExpectRefusal<SaveData>(EncodeRecord(save), "GameMode holds no value 4");
}

TEST(Unions, AreATagInItsLongFormAndTheRecordOfThatTag) {
  // A null union is a lone nil, with no tag and no array around it.
  EXPECT_EQ(EncodeRecord(std::shared_ptr<RoleData>()), Bytes{0xc0});
  const Bytes role = EncodeRecord(std::shared_ptr<RoleData>(std::make_shared<RoleData>()));
  // An array of two, the tag as d2 and four bytes, then the record's own header: 0x17 is 23
  // elements. The player below has tag 1 and 0x32, 50 elements; the enemy has tag 2 and 0x27, 39.
  EXPECT_EQ(Head(role, 9), (Bytes{0x92, 0xd2, 0, 0, 0, 0, 0xdc, 0x00, 0x17}));
  const Bytes player = EncodeRecord(std::shared_ptr<RoleData>(std::make_shared<PlayerRoleData>()));
  EXPECT_EQ(Head(player, 9), (Bytes{0x92, 0xd2, 0, 0, 0, 1, 0xdc, 0x00, 0x32}));
  const Bytes enemy =
      EncodeRecord(std::shared_ptr<BattleObjectStatusData>(std::make_shared<EnemyStatusData>()));
  EXPECT_EQ(Head(enemy, 9), (Bytes{0x92, 0xd2, 0, 0, 0, 2, 0xdc, 0x00, 0x27}));

  // A short tag reads as well as the long one.
  Bytes shortTag = player;
  // Removes d2 and the three zero bytes after it. What is left of the tag is its last byte, 1,
  // which is the same number in its short form.
  shortTag.erase(shortTag.begin() + 1, shortTag.begin() + 5);
  shortTag[1] = 0x01;
  EXPECT_NE(std::dynamic_pointer_cast<PlayerRoleData>(DecodeRecord<std::shared_ptr<RoleData>>(shortTag)),
            nullptr);

  // An unknown tag reads as nothing, and the reading goes on.
  const auto statuses = DecodeRecord<std::vector<std::shared_ptr<RenderObjectStatus>>>(
      Bytes{0x92, 0x92, 0x0d, 0x92, 0xc3, 0xc0, 0x92, 0x00, 0x92, 0xc3, 0xc0});
  // The first entry has tag 13, which names no type, and a body of [true, nil]. That body has to
  // be skipped whole for the second entry, tag 0 with the same body, to be read as an active
  // status.
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[0], nullptr);
  ASSERT_NE(statuses[1], nullptr);
  EXPECT_TRUE(statuses[1]->active);

  // The tag and the body are good here, but the array has three elements. A union has exactly two,
  // so a third is refused, as is the single one below.
  ExpectRefusal<std::shared_ptr<RenderObjectStatus>>(
      {0x93, 0x00, 0x92, 0xc3, 0xc0, 0xc0},
      "Invalid Union data was detected. Type:global::IRenderObjectStatus");
  ExpectRefusal<std::shared_ptr<RoleData>>({0x91, 0x00},
                                           "Invalid Union data was detected. Type:global::IRoleData");
}

TEST(OldSkills, AreMapsOfSixtyLedByTheComputedPower) {
  SkillData skill;
  skill.id = 7;
  skill.powerAttackMult = 0.5f;
  const Bytes bytes = EncodeRecord(skill);
  // Unlike the array records, this one is a map with its names written out: de 00 3c opens 60
  // pairs. The power comes first and is true because the attack multiplier is 0.5; a name or
  // description that was never set is written as nil.
  const Bytes head = Join({{0xde, 0x00, 0x3c},
                           Key("HavePower"),
                           {0xc3},
                           Key("id"),
                           {0x07},
                           Key("disable"),
                           {0x00},
                           Key("name"),
                           {0xc0},
                           Key("desc"),
                           {0xc0}});
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);
  EXPECT_TRUE(Contains(bytes, Join({Key("powerAttackMult"), {0xca, 0x3f, 0x00, 0x00, 0x00}})));
  EXPECT_TRUE(Contains(bytes, Join({Key("linkSkill"), {0xc0}, Key("sourceSkill"), {0xc0}})));
  const Bytes tail = Join({Key("moreStep"), {0xc0}});
  EXPECT_TRUE(std::ranges::equal(std::span(bytes).last(tail.size()), tail));

  // The power is written but never read back, and the bytes survive a round trip unchanged.
  const SkillData loaded = DecodeRecord<SkillData>(bytes);
  EXPECT_EQ(loaded.id, 7);
  EXPECT_TRUE(loaded.HavePower());
  EXPECT_EQ(EncodeRecord(loaded), bytes);
  // With the multiplier back at 0 the computed power turns false, c2.
  skill.powerAttackMult = 0;
  EXPECT_TRUE(Contains(EncodeRecord(skill), Join({Key("HavePower"), {0xc2}})));
}

TEST(OldSkills, ReadKeysInAnyOrderByTheirExactBytes) {
  const SkillData loaded = DecodeRecord<SkillData>(Join({{0x85},
                                                         Key("cd"),
                                                         {0xca, 0x40, 0x00, 0x00, 0x00},
                                                         Key("HavePower"),
                                                         {0xc2},
                                                         Key("id"),
                                                         {0x09},
                                                         Key("ID"),
                                                         {0x05},
                                                         Key("later"),
                                                         {0x92, 0x01, 0x02}}));
  // "ID" comes later with a 5 but differs in case, so it does not overwrite the 9. It and "later"
  // are unknown keys whose values are skipped whole, the array included.
  EXPECT_EQ(loaded.id, 9);
  EXPECT_EQ(loaded.cd, 2.0f);
  // Keys that the map leaves out keep the member's starting value.
  EXPECT_EQ(loaded.name, std::nullopt);
  EXPECT_EQ(loaded.moreStep, std::nullopt);
  EXPECT_EQ(loaded.type, SkillData::SkillType::None);

  // "HavePower" names no member that can be set, so it changes nothing.
  EXPECT_EQ(DecodeRecord<SkillData>(Join({{0x81}, Key("HavePower"), {0xc3}})).HavePower(), false);
}

TEST(OldSkills, KeepTheirNestedStepsAndLinks) {
  SkillData skill;
  skill.name = "whirl";
  skill.weaponArray = {WeaponType::Bow, WeaponType::Katana};
  skill.type = SkillData::SkillType::WeaponParry;
  auto first = std::make_shared<SkillData>();
  first->id = 1;
  auto second = std::make_shared<SkillData>();
  second->id = 2;
  second->linkSkill = std::make_shared<SkillData>();
  second->linkSkill->id = 3;
  second->linkSkill->animationArray = std::vector<std::string>{"a", "b"};
  // Two steps, of which only the second has a link, so a link attached to the wrong step, or to
  // both, would show.
  skill.moreStep = {{first, second}};

  const Bytes bytes = EncodeRecord(skill);
  const SkillData loaded = DecodeRecord<SkillData>(bytes);
  ASSERT_TRUE(loaded.moreStep && loaded.moreStep->size() == 2);
  EXPECT_EQ(loaded.moreStep->at(0)->id, 1);
  EXPECT_EQ(loaded.moreStep->at(0)->linkSkill, nullptr);
  ASSERT_NE(loaded.moreStep->at(1)->linkSkill, nullptr);
  EXPECT_EQ(loaded.moreStep->at(1)->linkSkill->id, 3);
  EXPECT_EQ(loaded.moreStep->at(1)->linkSkill->animationArray, second->linkSkill->animationArray);
  EXPECT_EQ(loaded.weaponArray, skill.weaponArray);
  EXPECT_EQ(loaded.type, SkillData::SkillType::WeaponParry);
  // Comparing the bytes again also covers the members that are not checked by name above.
  EXPECT_EQ(EncodeRecord(loaded), bytes);
}

TEST(OldSkills, DamagedOrEndlesslyNestedDataIsRefused) {
  SkillData root;
  SkillData* last = &root;
  // Each link nests one map deeper, so the chain goes to twice the reader's depth limit. It has to
  // end in an error and not in recursion down to the last link.
  for (int depth = 0; depth < 2 * RecordReader::kMaxDepth; ++depth) {
    last->linkSkill = std::make_shared<SkillData>();
    last = last->linkSkill.get();
  }
  EXPECT_THROW(DecodeRecord<SkillData>(EncodeRecord(root)), RecordError);

  SkillData skill;
  skill.name = "cut short";
  const Bytes bytes = EncodeRecord(skill);
  // One byte cuts the three-byte map header. Twenty end inside the key "disable": 3 for the
  // header, 11 for the power and its key, 4 for the id with its key, then a7 and the d. The last
  // size lacks only the closing nil.
  for (size_t size : {size_t{1}, size_t{20}, bytes.size() - 1}) {
    EXPECT_THROW(DecodeRecord<SkillData>(std::span(bytes).first(size)), RecordError) << size;
  }
  // A key that is not a string.
  EXPECT_THROW(DecodeRecord<SkillData>(Bytes{0x81, 0x01, 0x02}), RecordError);
}

TEST(OldSkills, TravelWithTheirWeaponAtKey11) {
  EquipData equip;
  equip.skillLevel = 0x21;
  equip.passiveLevel = 0x22;
  const Bytes plain = EncodeRecord(equip);
  // 0x21 and 0x22 are single-byte numbers chosen to be easy to find, and the nil after them is the
  // place of the skill.
  const auto found = std::ranges::search(plain, Bytes{0x21, 0x22, 0xc0});
  ASSERT_FALSE(found.empty());  // Keys 9, 10 and an empty 11.

  SkillData skill;
  skill.id = 41;
  skill.linkSkill = std::make_shared<SkillData>();
  skill.linkSkill->id = 42;
  // Keeps both levels and drops the nil. The skill's map then takes its place, and the rest
  // follows unchanged. One value replaces one value, so the element count in the weapon's header
  // stays right.
  Bytes withSkill(plain.begin(), found.begin() + 2);
  const Bytes skillBytes = EncodeRecord(skill);
  withSkill.insert(withSkill.end(), skillBytes.begin(), skillBytes.end());
  withSkill.insert(withSkill.end(), found.end(), plain.end());

  const EquipData loaded = DecodeRecord<EquipData>(withSkill);
  EXPECT_EQ(loaded.skillLevel, 0x21);
  // Equal bytes show that the skill with id 41 and its link with id 42 were both read and written
  // back.
  EXPECT_EQ(EncodeRecord(loaded), withSkill);
}

TEST(ItemGroups, SaveTheirEnemyAsABareStatusThatComesBackAsBytes) {
  ItemGroup group(ItemGroupType::Enemy, {}, 1001, 0);
  EXPECT_TRUE(Contains(EncodeRecord(group), Join({Key("source"), {0xc0}})));

  auto status = std::make_shared<EnemyStatusData>();
  status->monsterId = 12;
  status->noDrop = true;
  group.source = status;
  // Encoding the record itself, not a pointer to its base, gives no tag: it starts with the header
  // of its 39 elements where a union would start with 92 d2.
  const Bytes statusBytes = EncodeRecord(*status);
  ASSERT_EQ(Bytes(statusBytes.begin(), statusBytes.begin() + 3), (Bytes{0xdc, 0x00, 0x27}));
  const Bytes bytes = EncodeRecord(group);
  EXPECT_TRUE(Contains(bytes, Join({Key("source"), statusBytes, Key("extraValue")})));

  const ItemGroup loaded = DecodeRecord<ItemGroup>(bytes);
  // Loading does not build an enemy from the bytes. They are held as they were found and written
  // out again unchanged, which is why the group encodes to the same bytes.
  EXPECT_EQ(loaded.SourceEnemy(), nullptr);
  EXPECT_EQ(loaded.SavedSource().bytes, statusBytes);
  EXPECT_EQ(loaded.dropId, 1001);
  EXPECT_EQ(EncodeRecord(loaded), bytes);

  // Whatever stands there is kept whole, and a value cut short is refused.
  const Bytes other = Join({{0x81}, Key("source"), {0x82, 0x01, 0xa1, 0x78, 0xc0, 0x93, 0x01, 0x02, 0x03}});
  // The value starts at offset 8: one byte for the map header and seven for the key "source". It
  // is a map of 1 to "x" and nil to [1, 2, 3], so dropping the last byte leaves that array one
  // element short.
  EXPECT_EQ(DecodeRecord<ItemGroup>(other).SavedSource().bytes, Bytes(other.begin() + 8, other.end()));
  EXPECT_THROW(DecodeRecord<ItemGroup>(std::span(other).first(other.size() - 1)), RecordError);
}

TEST(BugTraceRecords, SurviveARoundTripAsArraysByKey) {
  BugTracing::BugTracingData data;
  data.gameVersion = Version(0, 9, 3);
  data.countTotal = 3;
  data.messageInfosList = {{.message = "lost", .stackTrace = "at A", .countPersistent = 2, .countApp = 1},
                           {.message = "odd", .stackTrace = "", .countPersistent = 1}};
  data.eventInfosList = {{.itemInfoIndex = 1, .time = DateTime::FromUnixSeconds(1'700'000'000)},
                         {.itemInfoIndex = 0, .time = DateTime::FromUnixSeconds(1'700'000'005)}};
  const Bytes bytes = EncodeRecord(data);
  EXPECT_EQ(bytes.at(0), 0x94);
  // Three elements, the message, the trace and the saved count 2. The count of this session, 1, is
  // not among them.
  EXPECT_TRUE(Contains(bytes, Join({{0x93}, Key("lost"), Key("at A"), {0x02}})));

  const auto loaded = DecodeRecord<BugTracing::BugTracingData>(bytes);
  EXPECT_EQ(loaded.gameVersion, data.gameVersion);
  EXPECT_EQ(loaded.countTotal, 3);
  ASSERT_EQ(loaded.messageInfosList.size(), 2u);
  EXPECT_EQ(loaded.messageInfosList[0].stackTrace, "at A");
  EXPECT_EQ(loaded.messageInfosList[0].countApp, 0);  // This session's count is not saved.
  ASSERT_EQ(loaded.eventInfosList.size(), 2u);
  EXPECT_EQ(loaded.eventInfosList[1].itemInfoIndex, 0);
  EXPECT_EQ(loaded.eventInfosList[1].time, data.eventInfosList[1].time);
  EXPECT_EQ(EncodeRecord(loaded), bytes);

  // After a load, data of another version of the game starts again; that of this version is looked up.
  auto current = DecodeRecord<BugTracing::BugTracingData>(bytes);
  // The bytes carry version 0.9.3, so the version is set to the running one before the call;
  // otherwise the messages would be dropped, as happens to the older data below.
  current.gameVersion = Version::applicationVersion();
  current.InitAfterLoad();
  ASSERT_EQ(current.messageInfos.size(), 2u);
  // The lookup is keyed by message and trace together and points into the list itself, so its
  // pointers hold only as long as the list's elements do not move.
  EXPECT_EQ((current.messageInfos.at({"lost", "at A"})), &current.messageInfosList[0]);
  auto older = DecodeRecord<BugTracing::BugTracingData>(bytes);
  older.InitAfterLoad();
  EXPECT_EQ(older.gameVersion, Version::applicationVersion());
  EXPECT_TRUE(older.messageInfosList.empty());
  EXPECT_EQ(older.countTotal, 0);
}

// Once registered, a save that brings no options of its own is answered by the game's formatters first.
TEST(Formatters, TheGamesResolversBecomeTheSerializersDefaultOnce) {
  Game::InitializeMessagePackResolvers();
  // A reference, not a copy, so it follows the assignments to the shared default further down.
  const engine::FormatterOptions& defaults = engine::FormatterOptions::Default();
  ASSERT_EQ(defaults.resolver, GeneratedResolver::Options().resolver);
  EXPECT_EQ(defaults.resolver->GetFormatter(kValueOf<WeightMonster>),
            &GeneratedResolver::FormatterOf<WeightMonster>());
  // Emptying the default makes a second registration visible: had the next call registered again,
  // the resolver would not be null.
  engine::FormatterOptions::Default() = {};
  Game::InitializeMessagePackResolvers();
  EXPECT_EQ(engine::FormatterOptions::Default().resolver, nullptr) << "registered only the once";
  // The call above will not do this a second time, so the default has to be restored by hand, or
  // later code in the same process would go without the game's formatters.
  engine::FormatterOptions::Default() = GeneratedResolver::Options();
}

// A template's name is six elements; what a pool filed it under stays with the pool.
TEST(TemplateNames, LeaveThePoolsKeyOutOfTheirRecord) {
  PrefabInfo named(ResType::PrefabUndefined, "m101");
  const Bytes plain = EncodeRecord(named);
  // The same object is encoded before and after, so the pool's key is the one difference that
  // could show in the bytes.
  named._poolKey = "views/m101";
  const Bytes filed = EncodeRecord(named);
  EXPECT_EQ(filed, plain);
  EXPECT_EQ(Head(filed, 1), Bytes{0x96});
  const auto read = DecodeRecord<PrefabInfo>(filed);
  EXPECT_EQ(read.resName, "m101");
  EXPECT_TRUE(read._poolKey.empty());
}

}  // namespace
}  // namespace game
