#include "engine/reflect/formatter.h"

namespace engine {

FormatterOptions& FormatterOptions::Default() {
  static FormatterOptions options;
  return options;
}

void Formatter::SerializeValue(RecordWriter& writer, const void* value, const FormatterOptions&) const {
  if (!value) return writer.WriteNil();
  writer.WriteValue(value, info);
}

void Formatter::DeserializeValue(RecordReader& reader, void* value, const FormatterOptions&) const {
  reader.ReadValue(value, info);
}

const BuiltinResolver& BuiltinResolver::Instance() {
  static const BuiltinResolver resolver;
  return resolver;
}

const Formatter* BuiltinResolver::GetFormatter(const ValueInfo& info) const {
  const std::lock_guard lock(mutex);
  std::unique_ptr<Formatter>& formatter = made[&info];
  if (!formatter) formatter = std::make_unique<Formatter>(info);
  return formatter.get();
}

const Formatter* ResolverChain::GetFormatter(const ValueInfo& info) const {
  for (const FormatterResolver* resolver : resolvers) {
    if (const Formatter* formatter = resolver->GetFormatter(info)) return formatter;
  }
  return nullptr;
}

}  // namespace engine
