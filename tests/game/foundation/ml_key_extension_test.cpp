/*
 * Checks how localisation keys are spelled, what can be asked of them before any tables are
 * loaded, and how a text handle is stored in a record. Keys are built from the names of enum
 * members, so they need no tables, while indices and texts do.
 */
#include "game/foundation/ml_key_extension.h"

#include <gtest/gtest.h>

#include "engine/reflect/record.h"
#include "game/foundation/types/ml_string.h"
#include "generated/ml_key.h"

namespace game::MLKeyExtension {
namespace {

TEST(MLKeys, KeysAreSpelledFromMemberNames) {
  // An underscore becomes a slash, a capital becomes a space and its small letter, and the flag
  // puts # in front.
  EXPECT_EQ(ConvertMLKeyEnumToKeyString("game_powerUp_type", true), "#game/power up/type");
  EXPECT_EQ(ConvertMLKeyEnumToKeyString("ctrl_back", false), "ctrl/back");
  EXPECT_EQ(GetMLKey_guidance_book_x_cx("intro", 3), "#guidance/book/intro/c3");
  EXPECT_EQ(GetMLKey_skill_name_x(12), "#skill/name/12");
  // Arguments are inserted as given: the capital in Samurai is not split or lowered like one in a
  // member name.
  EXPECT_EQ(GetMLKey_data_character_x_story("Samurai"), "#data/character/Samurai/story");
  EXPECT_EQ(GetMLKey_ui_iap_item_x_desc(4), "#ui/iap/item/4/desc");
}

TEST(MLKeys, BeforeTheTablesLoadKeysStillAnswerAndTextsDoNot) {
  EXPECT_EQ(GetIndex(MLKey::ctrl_back), kTablesNotLoaded);
  EXPECT_EQ(GetKey(MLKey::ctrl_back), "#ctrl/back");
  EXPECT_EQ(GetKey(MLKey::ctrl_nextPage, false), "ctrl/next page");
  EXPECT_EQ(GetValue(MLKey::ctrl_back), "");
  // This handle carries its key without the leading #, unlike the handles below that are built
  // from a string with one.
  EXPECT_EQ(ToMLString(MLKey::ctrl_back).Key(), "ctrl/back");
  // Having no key at all is reported as such even now, and not as tables that are not loaded.
  EXPECT_EQ(GetIndex(MLKey::none), kNoSuchKey);
  EXPECT_EQ(GetKey(MLKey::none), "");
  EXPECT_EQ(TextOr("#ctrl/back", "fallback"), "fallback");
}

// A handle travels in a record as its key alone, and nil comes back as a handle without one.
TEST(MLKeys, AHandleInARecordIsItsKey) {
  Bytes bytes;
  RecordWriter out(bytes);
  MLStringMessagePackFormatter::Serialize(MLString("#ctrl/back"), out);
  MLStringMessagePackFormatter::Serialize(MLString(), out);
  RecordReader in(bytes);
  EXPECT_EQ(in.ReadString(), "#ctrl/back") << "a string of the key itself";
  // A second reader starts again from the first byte, so the same record is read once as a plain
  // string and once as a handle.
  RecordReader again(bytes);
  const MLString read = MLStringMessagePackFormatter::Deserialize(again);
  EXPECT_EQ(read.Key(), "#ctrl/back");
  EXPECT_TRUE(MLStringMessagePackFormatter::Deserialize(again).Key().empty());
  EXPECT_EQ(DecodeRecord<MLString>(EncodeRecord(MLString("#ui/iap/buy"))).Key(), "#ui/iap/buy");
}

}  // namespace
}  // namespace game::MLKeyExtension
