// Formatters write and read the saved records of one type, and a resolver hands them out by type. Every
// record is written from its description (record.h), so a formatter adds nothing to the bytes: it is where a
// caller asks for them.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/reflect/record.h"

namespace engine {

class FormatterResolver;

struct FormatterOptions {
  // What a write or read that brings no options of its own uses: the serializer's own formatters alone,
  // until the program registers its resolvers.
  static FormatterOptions& Default();

  // Null for the serializer's own formatters alone.
  const FormatterResolver* resolver = nullptr;
};

// One type's records. Its values are passed as untyped pointers to the type that it was made for.
class Formatter {
 public:
  explicit Formatter(const ValueInfo& info) : info(info) {}
  virtual ~Formatter() = default;

  const ValueInfo& Info() const { return info; }
  // A null value writes nil.
  void SerializeValue(RecordWriter& writer, const void* value, const FormatterOptions& options) const;
  void DeserializeValue(RecordReader& reader, void* value, const FormatterOptions& options) const;

 private:
  const ValueInfo& info;
};

// The formatter of the records of type T.
template <class T>
class RecordFormatter : public Formatter {
 public:
  RecordFormatter() : Formatter(kValueOf<T>) {}

  // A null record writes nil.
  void Serialize(RecordWriter& writer, const T* value, const FormatterOptions& options) const {
    SerializeValue(writer, value, options);
  }
  // Null for nil.
  std::shared_ptr<T> Deserialize(RecordReader& reader, const FormatterOptions& options) const {
    if (reader.TryReadNil()) return nullptr;
    auto value = std::make_shared<T>();
    DeserializeValue(reader, value.get(), options);
    return value;
  }
};

// An enumeration, which has no null form.
template <class T>
class EnumFormatter : public Formatter {
 public:
  EnumFormatter() : Formatter(kValueOf<T>) {}

  void Serialize(RecordWriter& writer, T value, const FormatterOptions& options) const {
    SerializeValue(writer, &value, options);
  }
  T Deserialize(RecordReader& reader, const FormatterOptions& options) const {
    T value{};
    DeserializeValue(reader, &value, options);
    return value;
  }
};

class FormatterResolver {
 public:
  virtual ~FormatterResolver() = default;
  // Null when it has none for the type.
  virtual const Formatter* GetFormatter(const ValueInfo& info) const = 0;
};

// The serializer's own formatters: one for any described type.
class BuiltinResolver final : public FormatterResolver {
 public:
  static const BuiltinResolver& Instance();
  const Formatter* GetFormatter(const ValueInfo& info) const override;

 private:
  mutable std::mutex mutex;
  mutable std::map<const ValueInfo*, std::unique_ptr<Formatter>> made;
};

// Asks each resolver in turn.
class ResolverChain final : public FormatterResolver {
 public:
  explicit ResolverChain(std::vector<const FormatterResolver*> resolvers) : resolvers(std::move(resolvers)) {}
  const Formatter* GetFormatter(const ValueInfo& info) const override;

 private:
  std::vector<const FormatterResolver*> resolvers;
};

}  // namespace engine
