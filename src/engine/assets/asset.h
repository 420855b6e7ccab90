#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/reflect/described.h"

namespace engine {

// The base of all that is loaded by address: sprites, skeletons, materials, settings, templates. An address
// gives one shared object, which lasts as long as the engine, so a plain pointer to it may be kept.
class Asset : public Described {
  ENGINE_CLASS(Asset)

  std::string address;  // Empty for one made in code.
  std::string name;     // The address without its folder and ending.
};

// An asset named in data, and loaded when first used.
class AnyAssetRef {
 public:
  AnyAssetRef() = default;
  explicit AnyAssetRef(std::string address) : address(std::move(address)) {}

  // Whether it names anything; it does not load.
  bool IsSet() const { return !address.empty(); }
  explicit operator bool() const { return IsSet(); }
  const std::string& Address() const { return address; }

  bool operator==(const AnyAssetRef& other) const { return address == other.address; }

 protected:
  Asset* Resolve(const TypeInfo& type) const;

 private:
  std::string address;
  mutable Asset* loaded = nullptr;
};

template <class T>
class AssetRef : public AnyAssetRef {
 public:
  using Target = T;

  AssetRef() = default;
  explicit AssetRef(std::string address) : AnyAssetRef(std::move(address)) {}
  AssetRef(const T* asset) : AnyAssetRef(asset ? asset->address : std::string()) {}

  // Null when it names nothing, or nothing of that class.
  T* Get() const { return IsSet() ? static_cast<T*>(Resolve(T::StaticType())) : nullptr; }
  T& operator*() const { return Deref(Get()); }
  T* operator->() const { return &**this; }
};

// A file that the game reads for itself: a table, a shader, a language file.
class TextAsset final : public Asset {
  ENGINE_CLASS(TextAsset)

  std::string text;  // Its bytes, which need not be text.
};

}  // namespace engine
