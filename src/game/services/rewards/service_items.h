// What the services hand the player, in the game's terms: a reward from a mail, a server grant or a gift
// code, and the readable items (announcements and mails) that the service pages list.
#pragma once

#include <optional>

#include "engine/core/clock.h"
#include "game/data/records/game_property_item.h"
#include "game/foundation/types/power_up_types.h"
#include "game/foundation/types/version.h"

namespace game {

// The latest moment a date can name: an announcement or a mail without an end lasts until then.
inline constexpr engine::DateTime kLatestDateTime{3'155'378'975'999'999'999};

// One service reward as the account's own reward item.
class DistributeItem {
 public:
  explicit DistributeItem(GamePropertyItem award) : award(std::move(award)) {}

  void ApplyToLocal(CurrencyChangeSource source) const { award.AddToPlayer(source); }

  GamePropertyItem award;
};

// The details of an attachment of character shards.
struct GameItemExtra_CharShard {
  ENGINE_RECORD(GameItemExtra_CharShard)
  int char_id = 0;
};

// The details of a rune attachment: its kind, its rarity and the passives it carries.
struct GameItemExtra_Rune {
  ENGINE_RECORD(GameItemExtra_Rune)
  RuneType type = RuneType::None;
  int rare = 0;
  int powerUpId1 = 0;
  int powerUpLv1 = 0;
  int powerUpId2 = 0;
  int powerUpLv2 = 0;

  // The second passive counts only on a rune above the ordinary rarity.
  std::shared_ptr<RuneData> BuildRune() const;
};

// One element of a gift's content. Unlike a mail's, its "extra" is an object inside the attachment.
struct GiftCodeAttachment {
  std::optional<std::string> Id;
  int64_t Count = 0;
  std::optional<std::string> MinVersion;
  engine::OrderedMap<std::string, std::string> extensionMembers;  // Every other member, as JSON text.

  // Filled once read, for the kinds that have details.
  std::optional<GameItemExtra_CharShard> Extra_CharShard;
  std::optional<GameItemExtra_Rune> Extra_Rune;

  // Reads one element; throws when it is not an object, its "count" is null, or a rune or shard has other
  // members but no "extra".
  static GiftCodeAttachment FromJsonText(std::string_view json);
  void OnDeserialized();
};

// The attachment ids that name the game's rewards; any other id is skipped.
namespace attachment_ids {
inline constexpr std::string_view kDiamond = "diamond";
inline constexpr std::string_view kPremiumDiamond = "premium_diamond";
inline constexpr std::string_view kTalentPoint = "talent_point";
inline constexpr std::string_view kRune = "rune";
inline constexpr std::string_view kCharShard = "char_shard";
}  // namespace attachment_ids

// Something that a tab of a list stands for.
struct IndexableObject {
  virtual ~IndexableObject() = default;
  int id = 0;
};

struct AnnouncementInfo : IndexableObject {
  // The same identifier always gives the same number: read marks stored earlier depend on it.
  static int HashGuid(std::string_view guid);

  std::string guid;            // Hyphenated lower-case text.
  engine::DateTime timeStart;  // UTC, as is the end.
  engine::DateTime timeEnd = kLatestDateTime;
  Version versionStart;
  Version VersionEnd;
  std::string title;
  std::string content;
};

struct MailInfo : AnnouncementInfo {
  bool HaveAttachments() const { return attachments && !attachments->empty(); }
  bool CanAccept() const { return HaveAttachments() && !haveAccepted; }
  // Wants the player's attention: unclaimed rewards, or, without rewards, not yet read.
  bool NeedNotice() const { return HaveAttachments() ? !haveAccepted : !haveRead; }

  std::string sender;
  bool haveRead = false;
  bool haveAccepted = false;
  std::optional<std::vector<DistributeItem>> attachments;
};

}  // namespace game
