// The service reward records on their own: an identifier's number, which saved read marks depend on, a
// rune's passives, and a gift's attachment as the service writes it.
#include "game/services/rewards/service_items.h"

#include <gmock/gmock.h>

#include "game/data/records/rune_data.h"
#include "game/foundation/game_functions.h"
#include "support/engine_test.h"

namespace game {
namespace {

using ServiceItems = EngineTest;

TEST_F(ServiceItems, AnIdentifiersNumberIsItsFourWordsCombinedInAnyCase) {
  // The words of the identifier's sixteen bytes in the usual field layout, combined by exclusive or.
  EXPECT_EQ(AnnouncementInfo::HashGuid("00000001-0002-0003-0405-060708090a0b"), 202312719);
  EXPECT_EQ(AnnouncementInfo::HashGuid("6f9619ff-8b86-d011-b42d-00cf4fc964ff"), -1880918398);
  EXPECT_EQ(AnnouncementInfo::HashGuid("6F9619FF-8B86-D011-B42D-00CF4FC964FF"), -1880918398);
  EXPECT_THROW(AnnouncementInfo::HashGuid("not-an-identifier"), std::invalid_argument);
}

TEST_F(ServiceItems, ARuneKeepsItsSecondPassiveOnlyAboveTheOrdinaryRarity) {
  const int first = GameFunctions::GetPowerUpIdFromPassiveId(30001);
  const int second = GameFunctions::GetPowerUpIdFromPassiveId(30002);
  struct Case {
    int rare, secondId;
    size_t passives;
  };
  for (const Case& each : {Case{4, second, 2}, Case{3, second, 1}, Case{4, 0, 1}}) {
    const GameItemExtra_Rune extra{.type = RuneType::Triangle,
                                   .rare = each.rare,
                                   .powerUpId1 = first,
                                   .powerUpLv1 = 1,
                                   .powerUpId2 = each.secondId,
                                   .powerUpLv2 = 2};
    EXPECT_EQ(extra.BuildRune()->powerUps.size(), each.passives) << each.rare << " " << each.secondId;
  }
}

TEST_F(ServiceItems, AGiftsAttachmentReadsItsDetailsFromItsExtraObject) {
  const GiftCodeAttachment shard = GiftCodeAttachment::FromJsonText(
      R"({"id":"char_shard","count":3,"extra":{"char_id":7},"minVersion":null})");
  ASSERT_TRUE(shard.Extra_CharShard);
  EXPECT_EQ(shard.Extra_CharShard->char_id, 7);
  EXPECT_EQ(shard.Count, 3);
  EXPECT_FALSE(shard.MinVersion);

  const GiftCodeAttachment bare = GiftCodeAttachment::FromJsonText(R"({"id":"rune"})");
  EXPECT_FALSE(bare.Extra_Rune) << "no details without other members";
  EXPECT_EQ(bare.Count, 0);
  for (const char* unreadable : {R"({"id":"diamond","count":null})", R"({"id":"rune","other":1})", "[1]"}) {
    EXPECT_THROW(GiftCodeAttachment::FromJsonText(unreadable), std::exception) << unreadable;
  }
}

}  // namespace
}  // namespace game
