/*
 * Takes a small family of lamp classes through the table of subclass storage and through the
 * holders that keep a subclass as a number plus plain values. The descriptions below give each
 * class its base, its optional id and its field list. The table built from them settles which slot
 * of which array each field uses; a holder writes an object into those slots and later builds one
 * from them. The expected ids and slot numbers therefore depend on the class names, the declared
 * ids and the order of the fields, and a change to any lamp reaches several tests.
 */
#include "game/foundation/subclass_serialize.h"

#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "engine/reflect/type.h"

namespace game {
namespace {

// The order matters: the tests store and expect the plain numbers, Short 0, Long 1 and Braided 2.
ENGINE_ENUM(Wick, Short, Long, Braided);

// A lamp of the workshop, as designer data holds one: a base and the kinds that derive from it.
class WorkLamp : public engine::Described {
  ENGINE_CLASS(WorkLamp)
 public:
  int fuel = 0;
};

class WorkLamp_Oil final : public WorkLamp {
  ENGINE_CLASS(WorkLamp_Oil)
 public:
  int flames = 0;
  float glow = 0;
  Wick wick = Wick::Short;
};

class WorkLamp_SendCmd final : public WorkLamp {
  ENGINE_CLASS(WorkLamp_SendCmd)
 public:
  std::string command;
  bool lit = false;
};

class WorkLamp_Tallow final : public WorkLamp {
  ENGINE_CLASS(WorkLamp_Tallow)
 public:
  Vec2 smoke{0};  // no array holds it
};

class WorkLamp_Wax final : public WorkLamp {
  ENGINE_CLASS(WorkLamp_Wax)
};

ENGINE_DESCRIBE(WorkLamp) { ENGINE_FIELDS(fuel); }
ENGINE_DESCRIBE(WorkLamp_Oil) {
  type.Base<WorkLamp>().Annotate(SubClassIDAttribute{1});
  // This order fixes the slots. After the inherited fuel in int slot 0, flames takes int 1, glow
  // float 0 and wick int 2.
  ENGINE_FIELDS(flames, glow, wick);
}
ENGINE_DESCRIBE(WorkLamp_SendCmd) {
  // Far above the other ids, so the table must accept gaps and look subclasses up by id rather
  // than by position.
  type.Base<WorkLamp>().Annotate(SubClassIDAttribute{100});
  ENGINE_FIELDS(command, lit);
}
ENGINE_DESCRIBE(WorkLamp_Tallow) {
  type.Base<WorkLamp>().Annotate(SubClassIDAttribute{1});  // taken by the oil lamp, which comes first
  ENGINE_FIELDS(smoke);
}
// Declares no id on purpose. By the time its turn comes, 0 and 1 are taken, so it ends up with 2.
ENGINE_DESCRIBE(WorkLamp_Wax) { type.Base<WorkLamp>(); }

// Returns the warnings logged while the callback runs, in order, and drops other levels. The
// listener writes into a local vector, so it must be unsubscribed before this returns; that is
// reached only if the callback returns normally.
std::vector<std::string> Warnings(const std::function<void()>& doing) {
  std::vector<std::string> warnings;
  const ListenerId listening = OnLog().Subscribe([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) warnings.emplace_back(message);
  });
  doing();
  OnLog().Unsubscribe(listening);
  return warnings;
}

TEST(SubClassSerialize, DeclaredIdsHoldAndTheRestTakeTheLowestFreeOnes) {
  // Warnings hands back only the messages, so the lambda passes the table out through this
  // pointer, which is read long after the call.
  const SubClassInfos* infos = nullptr;
  const std::vector<std::string> warnings =
      Warnings([&] { infos = &SubClassSerializeHelperPro<WorkLamp>::GetSubClassInfos(); });
  // By name: Oil (1), SendCmd (100), Tallow (1 taken), Wax (none).
  std::map<std::string_view, int> ids;
  // Keyed by name, so the comparison does not depend on the order in which the table lists its
  // entries.
  for (const auto& [id, info] : *infos) ids[info.type->name] = id;
  EXPECT_EQ(
      ids, (std::map<std::string_view, int>{
               {"WorkLamp_Oil", 1}, {"WorkLamp_SendCmd", 100}, {"WorkLamp_Tallow", 0}, {"WorkLamp_Wax", 2}}));
  EXPECT_THAT(warnings, testing::Contains("SubClass 'WorkLamp_Tallow' 未定义ID或ID冲突."));
  EXPECT_THAT(warnings, testing::Contains("SubClass 'WorkLamp_Wax' 未定义ID或ID冲突."));
  EXPECT_THAT(warnings,
              testing::Contains("SubClassSerializeHelperPro的StoreClass'DefaultSubClassSerializeStoreClass'"
                                "不包含'Vec2'类型的可序列化数组"));
  // Each subclass numbers its members from 0 again within the array of their kind.
  const SubClassInfo& oil = *infos->Find(1);
  // The inherited fuel plus the three fields of the oil lamp. It has to be an assertion, since the
  // lines below index into the list.
  ASSERT_EQ(oil.fields.size(), 4u);
  EXPECT_EQ(oil.fields[0].storeName, "intArray");  // fuel
  EXPECT_EQ(oil.fields[0].storeIndex, 0);
  EXPECT_EQ(oil.fields[1].storeIndex, 1);  // flames
  EXPECT_EQ(oil.fields[2].storeName, "floatArray");
  EXPECT_EQ(oil.fields[2].storeIndex, 0);
  EXPECT_EQ(oil.fields[3].storeName, "intArray") << "an enumeration is kept as an int";
  EXPECT_EQ(oil.fields[3].storeIndex, 2);
  EXPECT_EQ(infos->Find(100)->fields[0].storeIndex, 0) << "another subclass's int starts from 0";
}

TEST(SubClassSerialize, AnObjectComesBackFromTheStoreAsItWent) {
  WorkLamp_Oil oil;
  oil.fuel = 7;
  oil.flames = 3;
  oil.glow = 0.5f;
  oil.wick = Wick::Braided;
  auto holder = SubClassSerializeHelperPro<WorkLamp>::Create(oil);
  EXPECT_EQ(holder.typeID, 1);
  WorkLamp_SendCmd command;
  command.command = "open";
  command.lit = true;
  holder.SetValue(command);
  EXPECT_EQ(holder.typeID, 100);
  // Slot 0 held fuel 7 and now holds the command lamp's fuel, 0. That lamp has no further int, so
  // flames 3 and wick 2 remain in slots 1 and 2.
  EXPECT_EQ(holder.storeClass->intArray, (std::vector<int>{0, 3, 2})) << "the oil lamp's values stay";
  const std::unique_ptr<WorkLamp> made = holder.GenerateSubClass();
  const auto* back = dynamic_cast<const WorkLamp_SendCmd*>(made.get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->command, "open");
  EXPECT_TRUE(back->lit);

  // Changing the id alone is enough to read the oil lamp again from the values left behind. Its
  // fuel is not compared, because slot 0 was overwritten.
  holder.typeID = 1;
  const std::unique_ptr<WorkLamp> again = holder.GenerateSubClass();
  const auto* lamp = dynamic_cast<const WorkLamp_Oil*>(again.get());
  ASSERT_TRUE(lamp);
  EXPECT_EQ(lamp->flames, 3);
  EXPECT_FLOAT_EQ(lamp->glow, 0.5f);
  EXPECT_EQ(lamp->wick, Wick::Braided);

  // An id outside the table makes nothing, with a warning.
  holder.typeID = 12345;
  // The null result is checked inside the callback, so that it and the warning belong to the same
  // call; ElementsAre also rules out a second warning.
  EXPECT_THAT(Warnings([&] { EXPECT_FALSE(holder.GenerateSubClass()); }),
              testing::ElementsAre("未选择有效的子类因此无法创建实例"));
}

TEST(SubClassSerialize, TheOwnArraysHolderAndTheOlderOneMakeTheirObjects) {
  SubClassSerializeHelperEx<WorkLamp> ex;
  ex.typeID = 1;
  ex.intArray = {4};  // fuel; flames lies beyond and keeps its default
  // This holder reads enumerations from an array of their own, so wick is slot 0 here, not int
  // slot 2 as in the default store.
  ex.enumArray = {1};
  ex.floatArray = {2.5f};
  const std::unique_ptr<WorkLamp> made = ex.GenerateSubClass();
  const auto* oil = dynamic_cast<const WorkLamp_Oil*>(made.get());
  ASSERT_TRUE(oil);
  EXPECT_EQ(oil->fuel, 4);
  EXPECT_EQ(oil->flames, 0);
  EXPECT_EQ(oil->wick, Wick::Long);
  EXPECT_FLOAT_EQ(oil->glow, 2.5f);

  SubClassSerializeHelper<WorkLamp> older;
  const auto& types = SubClassSerializeHelper<WorkLamp>::GetSubClassTypes();
  // The older holder selects by position in the type list, not by declared id, so the position is
  // looked up instead of written as a number.
  older.typeIndex = static_cast<int>(std::ranges::find(types, &WorkLamp_Oil::StaticType()) - types.begin());
  older.int_1 = 9;
  older.enum_1 = 2;
  const std::unique_ptr<WorkLamp> slotted = older.GenerateSubClass();
  const auto* filled = dynamic_cast<const WorkLamp_Oil*>(slotted.get());
  ASSERT_TRUE(filled);
  EXPECT_EQ(filled->fuel, 9) << "every int member takes the one int";
  EXPECT_EQ(filled->flames, 9);
  EXPECT_EQ(filled->wick, Wick::Braided);
  // One past the last position is the first invalid index.
  older.typeIndex = static_cast<int>(types.size());
  EXPECT_FALSE(older.GenerateSubClass());
}

TEST(SubClassSerialize, SubclassesAreNamedFoundAndCloned) {
  const engine::TypeInfo& base = WorkLamp::StaticType();
  // The base's name and the underscore are dropped, and the rest is split before each capital.
  EXPECT_EQ(SubClassUtility::ExtractSubClassName(&base, &WorkLamp_SendCmd::StaticType()), "Send Cmd");
  EXPECT_EQ(SubClassUtility::ExtractSubClassName(nullptr, &WorkLamp_SendCmd::StaticType()), "");
  EXPECT_EQ(SubClassUtility::GetSubClassTypes(base).size(), 4u);
  // The lookup takes the short name without regard to case.
  const std::unique_ptr<engine::Described> made = SubClassUtility::CreateSubClassInstance(base, "sendcmd");
  EXPECT_TRUE(dynamic_cast<const WorkLamp_SendCmd*>(made.get()));
  EXPECT_FALSE(SubClassUtility::CreateSubClassInstance(base, "Candle"));

  auto command = std::make_shared<WorkLamp_SendCmd>();
  command->command = "close";
  const auto held = SubClassSerializeHelperRef<WorkLamp>::Create(command);
  const auto copy = held.Clone();
  ASSERT_TRUE(copy.GetSubClass());
  EXPECT_NE(copy.GetSubClass(), held.GetSubClass());
  EXPECT_EQ(dynamic_cast<const WorkLamp_SendCmd&>(*copy.GetSubClass()).command, "close");

  RefObject<const WorkLamp*> first{.obj = command.get()};
  RefObject<const WorkLamp*> second{.obj = copy.GetSubClass().get()};
  first.OnBeforeSerialize();
  second.OnBeforeSerialize();
  first.OnBeforeSerialize();
  // Preparing the first object again must not renumber it. With ids n and n + 1, a fresh number on
  // the third call would make it n + 2 and break the equality.
  EXPECT_EQ(second.id, first.id + 1) << "ids grow and an object keeps its own";

  // Pure red has no green, which tells the parsed colour from a white or grey one.
  EXPECT_FALSE(SubClassSelectableAttribute(true, "#ff0000").color.g > 0);
  EXPECT_TRUE(SubClassSelectableAttribute(true, "#ff0000").nullable);
}

}  // namespace
}  // namespace game
