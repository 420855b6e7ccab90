/*
 * Resolves text handles to the current language and converts them to and from their stored forms.
 * A handle carries a key, a development text or both; Value looks the key up on first use and
 * remembers the slot in itemIndex, where -1 means not found yet. Records carry the bare key, while
 * the described property uses the text from Stored. The MLConnect and MLWrap functions pass texts
 * on to the current Language.
 */
#include "game/foundation/types/ml_string.h"

#include "engine/reflect/json.h"
#include "engine/reflect/record.h"
#include "engine/reflect/type.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/ml_key_extension.h"

namespace game {

// Construction only stores the key; the table is first searched when a value is read, so these can
// be built before it is available.
const MLString MLString::Confirm("#ctrl/confirm");
const MLString MLString::Cancel("#ctrl/cancel");
const MLString MLString::Return("#ctrl/return");
const MLString MLString::NextPage("#ctrl/next page");
const MLString MLString::LastPage("#ctrl/last page");

ENGINE_DESCRIBE(MLString) {
  // Assigning a whole new handle also resets itemIndex, so the slot of the previous key cannot
  // linger.
  type.Property("text", &MLString::Stored, [](MLString& self, std::string text) { self = std::move(text); });
  type.Shorthand();
  type.CustomRecord(&MLStringMessagePackFormatter::Serialize, [](MLString& self, RecordReader& in) {
    self = MLStringMessagePackFormatter::Deserialize(in);
  });
}

void MLStringMessagePackFormatter::Serialize(const MLString& value, RecordWriter& out) {
  value.Key().empty() ? out.WriteNil() : out.WriteString(value.Key());
}

MLString MLStringMessagePackFormatter::Deserialize(RecordReader& in) {
  return in.TryReadNil() ? MLString() : MLString::FromKey(std::string(in.ReadString()));
}

MLString::MLString(MLKey mlKey) { MLKeyExtension::GetKeyAndIndex(mlKey, key, itemIndex); }

// A text with a leading "#" goes into key, which keeps the "#"; other text goes into devText.
MLString::MLString(std::string keyOrText) { (keyOrText.starts_with('#') ? key : devText).swap(keyOrText); }

bool MLString::TryCache() const {
  // While the index is still -1, every read searches again, so a key missed once can be found
  // later.
  if (!key.empty()) itemIndex = MultiLanguage::Instance()->FindItemIndexByKey(key);
  return itemIndex != -1;
}

const std::string& MLString::Value() const {
  if (itemIndex != -1 || TryCache()) return MultiLanguage::Instance()->GetValue(itemIndex);
  return devText.empty() ? key : devText;
}

std::string MLString::Stored() const {
  if (key.empty()) return devText;
  // Adding the missing "#" makes handles for "ctrl/confirm" and "#ctrl/confirm" compare equal.
  return key.starts_with('#') ? key : '#' + key;
}

namespace MultiLanguageExtension {
namespace {

const Language& Current() { return *MultiLanguage::Instance()->CurrentLanguage(); }

}  // namespace

using MLKeyExtension::GetValue;

std::string MLConnect(const std::string& first, const std::string& second) {
  return Current().Connect(first, second);
}
std::string MLConnect(MLKey first, MLKey second) { return MLConnect(GetValue(first), GetValue(second)); }
std::string MLConnect(MLKey first, const std::string& second) { return MLConnect(GetValue(first), second); }
std::string MLConnect(const std::string& first, MLKey second) { return MLConnect(first, GetValue(second)); }
std::string MLWrapP(const std::string& text) { return Current().WrapP(text); }
std::string MLWrapDQ(const std::string& text) { return Current().WrapDQ(text); }
std::string MLWrapSB(const std::string& text) { return Current().WrapSB(text); }

}  // namespace MultiLanguageExtension
}  // namespace game
