#pragma once

#include "engine/reflect/formatter.h"

namespace game {

// Hands out the formatters of the game's saved records and enumerations. Every save and load asks the chain
// that starts with it, and the serializer's own formatters answer for the rest.
class GeneratedResolver final : public engine::FormatterResolver {
 public:
  static const GeneratedResolver& Instance();
  // This resolver, then the serializer's own formatters.
  static const engine::FormatterOptions& Options();

  const engine::Formatter* GetFormatter(const engine::ValueInfo& info) const override;

  // The formatter that the chain answers for T.
  template <class T>
  static const engine::Formatter& FormatterOf() {
    return *Options().resolver->GetFormatter(engine::kValueOf<T>);
  }
  // A value's bytes as its formatter writes them, with the serializer's default options.
  template <class T>
  static engine::Bytes Serialize(const T& value) {
    engine::Bytes bytes;
    engine::RecordWriter writer(bytes);
    FormatterOf<T>().SerializeValue(writer, &value, engine::FormatterOptions::Default());
    return bytes;
  }
  // Into a new value, so that what the data does not reach is as a new one has it.
  template <class T>
  static T Deserialize(engine::RecordReader& reader) {
    T value{};
    FormatterOf<T>().DeserializeValue(reader, &value, engine::FormatterOptions::Default());
    return value;
  }

 private:
  GeneratedResolver();

  std::map<const engine::ValueInfo*, std::unique_ptr<engine::Formatter>> formatters;
};

}  // namespace game
