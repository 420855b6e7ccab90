/*
 * Reads one element of a gift's content from JSON text, turns rune details into game rune data,
 * and reduces a mail's or announcement's identifier to an int. Reading takes two passes:
 * FromJsonText sorts the members into fields and leftover JSON text, then OnDeserialized parses
 * the leftover "extra" once the id is known. Malformed input throws instead of yielding a partial
 * result.
 */
#include "game/services/rewards/service_items.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/json.h"
#include "engine/reflect/outside_json.h"
#include "engine/reflect/type.h"
#include "game/data/records/rune_data.h"

namespace game {

ENGINE_DESCRIBE(GameItemExtra_CharShard) { ENGINE_FIELDS(char_id); }
ENGINE_DESCRIBE(GameItemExtra_Rune) {
  ENGINE_FIELDS(type, rare, powerUpId1, powerUpLv1, powerUpId2, powerUpLv2);
}

std::shared_ptr<RuneData> GameItemExtra_Rune::BuildRune() const {
  std::vector<RuneData::Entry> powerUps{{powerUpId1, powerUpLv1}};
  // A rune at exactly kPassiveRare keeps one passive, even if a second id is set. The first
  // passive is added unchecked, even with id 0.
  if (powerUpId2 != 0 && rare > RuneData::kPassiveRare) powerUps.push_back({powerUpId2, powerUpLv2});
  return std::make_shared<RuneData>(type, rare, std::move(powerUps));
}

namespace {

const engine::JsonOptions& ExtraOptions() {
  static const engine::JsonOptions options = engine::ServiceJsonOptions("an attachment's extra");
  return options;
}

template <class T>
T ReadExtra(const nlohmann::json& json) {
  T extra;
  engine::ReadJsonText(json.dump(), &extra, engine::kValueOf<T>, ExtraOptions());
  return extra;
}

}  // namespace

GiftCodeAttachment GiftCodeAttachment::FromJsonText(std::string_view text) {
  const nlohmann::json json = engine::ReadOutsideJson(text);
  if (!json.is_object()) throw std::invalid_argument("a gift's attachment is an object");
  GiftCodeAttachment attachment;
  for (const auto& [name, value] : json.items()) {
    if (name == "id") {
      if (!value.is_null()) attachment.Id = value.get<std::string>();
    } else if (name == "count") {
      // An absent count, unlike a null one, passes and leaves Count at 0.
      if (value.is_null()) throw std::invalid_argument("a gift's attachment has a count, never null");
      // Read as it stands: a fraction, or a count past the widest integer, is no count at all.
      if (!value.is_number_integer() ||
          (value.is_number_unsigned() && value.get<uint64_t>() > std::numeric_limits<int64_t>::max()))
        throw std::out_of_range("a gift's attachment has a count that no wallet holds");
      attachment.Count = value.get<int64_t>();
    } else if (name == "minVersion") {
      if (!value.is_null()) attachment.MinVersion = value.get<std::string>();
    } else {
      // Kept as text, so an "extra" object is parsed again in OnDeserialized.
      attachment.extensionMembers.insert_or_assign(name, value.dump());
    }
  }
  // Must follow the loop: "extra" may come before "id", which decides how it is read.
  attachment.OnDeserialized();
  return attachment;
}

void GiftCodeAttachment::OnDeserialized() {
  if (extensionMembers.empty() || !Id) return;
  const bool shard = *Id == attachment_ids::kCharShard;
  const bool rune = *Id == attachment_ids::kRune;
  if (!shard && !rune) return;
  const std::string* extra = extensionMembers.Find("extra");
  if (!extra) throw std::invalid_argument("a gift's " + *Id + " has no extra");
  const nlohmann::json json = engine::ReadOutsideJson(*extra);
  if (shard) {
    Extra_CharShard = ReadExtra<GameItemExtra_CharShard>(json);
  } else {
    Extra_Rune = ReadExtra<GameItemExtra_Rune>(json);
  }
}

int AnnouncementInfo::HashGuid(std::string_view guid) {
  std::string hex;
  for (const char c : guid) {
    if (c == '-' || c == '{' || c == '}') continue;
    // Checked here because stoul would stop quietly at a bad character and return the digits
    // before it.
    if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("not an identifier");
    hex += c;
  }
  if (hex.size() != 32) throw std::invalid_argument("not an identifier");
  const auto number = [&hex](size_t at, size_t digits) {
    return static_cast<uint32_t>(std::stoul(hex.substr(at, digits), nullptr, 16));
  };
  // The last eight bytes are taken in the order written, as two little-endian words.
  const auto bytesWord = [&hex](size_t at) {
    // Going from the last byte down puts it highest: "00000005" gives 0x05000000.
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i)
      word = word << 8 | static_cast<uint32_t>(std::stoul(hex.substr(at + 2 * i, 2), nullptr, 16));
    return word;
  };
  const uint32_t first = number(0, 8);
  const uint32_t middle = number(12, 4) << 16 | number(8, 4);
  // For 00000001-0002-0003-0400-000000000005 the words are 0x1, 0x00030002, 0x4 and 0x05000000,
  // giving 0x05030007. The result can be negative, and different identifiers can share it.
  return static_cast<int>(first ^ middle ^ bytesWord(16) ^ bytesWord(24));
}

}  // namespace game
