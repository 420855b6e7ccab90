// The loaders of the files that need no module of their own: plain files, described assets and templates.
#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/assets/inheritance.h"
#include "engine/reflect/json.h"
#include "engine/scene/template.h"

namespace engine {
namespace {

std::unique_ptr<Asset> LoadText(const AssetEntry& entry) {
  auto asset = std::make_unique<TextAsset>();
  asset->text = Assets::ReadPackagedFile(entry.file);
  return asset;
}

// Handed from CreateDescribed to FillDescribed, which runs straight after it.
Json parsed;

std::unique_ptr<Asset> CreateDescribed(const AssetEntry& entry) {
  parsed = ExpandAssetBase(ParseJson(Assets::ReadPackagedFile(entry.file), entry.file), entry.file);
  const std::string typeName = TextIn(parsed, "type");
  const TypeInfo* type = TypeInfo::Find(typeName);
  std::unique_ptr<Asset> asset = type ? type->Create<Asset>() : nullptr;
  if (!asset) throw DataError(fmt::format("{}: type: unknown class of asset \"{}\"", entry.file, typeName));
  return asset;
}

void FillDescribed(Asset& asset, const AssetEntry& entry) {
  ReadJsonObject(std::exchange(parsed, nullptr), asset, {.source = entry.file});
}

std::unique_ptr<Asset> CreateTemplate(const AssetEntry&) { return std::make_unique<Template>(); }

void FillTemplate(Asset& asset, const AssetEntry& entry) {
  static_cast<Template&>(asset).Read(Assets::ReadPackagedFile(entry.file), entry.file);
}

const AssetLoader kTextLoader("Text", LoadText);
const AssetLoader kDescribedLoader("Described", CreateDescribed, FillDescribed);
const AssetLoader kTemplateLoader("Template", CreateTemplate, FillTemplate);

}  // namespace
}  // namespace engine
