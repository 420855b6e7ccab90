#pragma once

#include "engine/reflect/described.h"

namespace engine {
class RecordReader;
class RecordWriter;
}  // namespace engine

namespace game {

// The members are generated from the table of texts: include "generated/ml_key.h" to name them.
enum class MLKey : int;

// Names a text by its key, and answers it in whatever language is current when it is read. A handle made from
// a text without a leading "#" is that text itself; a handle made from nothing stands for "none".
class MLString {
  ENGINE_RECORD(MLString)

  MLString() = default;
  MLString(MLKey mlKey);
  MLString(std::string keyOrText);
  MLString(const char* keyOrText) : MLString(std::string(keyOrText ? keyOrText : "")) {}
  MLString(std::string key, std::string devText) : key(std::move(key)), devText(std::move(devText)) {}

  // Takes the text as a key, with or without its "#".
  static MLString FromKey(std::string key) { return {std::move(key), {}}; }
  // A text that is not in the table yet.
  static MLString Temp(std::string key, std::string scValue, std::string_view /*enValue*/ = {}) {
    return {std::move(key), std::move(scValue)};
  }

  static const MLString Confirm, Cancel, Return, NextPage, LastPage;

  const std::string& Key() const { return key; }
  // The text of the key; failing that the development text, else the key itself, so that a gap shows.
  const std::string& Value() const;
  bool TryCache() const;
  void ClearCache() { itemIndex = -1; }

  bool IsSet() const { return !key.empty() || !devText.empty(); }
  bool IsEmpty() const { return Value().empty(); }
  bool IsFake() const { return key.empty() && !devText.empty(); }
  bool IsDev() const { return !key.empty() && !devText.empty(); }

  // The form that content and saves hold: "#" and the key, or the plain text.
  std::string Stored() const;
  bool operator==(const MLString& other) const { return Stored() == other.Stored(); }

  std::string key;
  mutable int itemIndex = -1;
  std::string devText;
};

// A handle in a record is its key alone: nil for a handle without one. Neither the found slot nor a plain
// text travels.
struct MLStringMessagePackFormatter {
  static void Serialize(const MLString& value, engine::RecordWriter& out);
  static MLString Deserialize(engine::RecordReader& in);
};

// Joining and bracketing by the rules of the current language.
namespace MultiLanguageExtension {
std::string MLConnect(const std::string& first, const std::string& second);
std::string MLConnect(MLKey first, MLKey second);
std::string MLConnect(MLKey first, const std::string& second);
std::string MLConnect(const std::string& first, MLKey second);
std::string MLWrapP(const std::string& text);
std::string MLWrapDQ(const std::string& text);
std::string MLWrapSB(const std::string& text);
}  // namespace MultiLanguageExtension

}  // namespace game
