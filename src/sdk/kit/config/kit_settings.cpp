#include "sdk/kit/config/kit_settings.h"

#include <optional>

#include "engine/assets/assets.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"

namespace sdk {
namespace {

std::optional<KitSettings>& Held() {
  static std::optional<KitSettings> held;
  return held;
}

KitSettings Parse(std::string_view text, std::string_view source) {
  return engine::FromJson<KitSettings>(text, {.source = std::string(source)});
}

}  // namespace

ENGINE_DESCRIBE(KitSettings) {
  ENGINE_FIELDS(distributionKey, initVector, projectPassword, httpDnsAccountId, httpDnsAccessKeyId,
                httpDnsAccessKeySecret, webviewCustomDataKey, realNameCacheKey);
}

const KitSettings& KitSettings::Get() {
  if (!Held()) Held() = Parse(engine::Assets::ReadPackagedFile(kPackagedFile), kPackagedFile);
  return *Held();
}

KitSettings KitSettings::ReadFrom(const engine::Path& contentDir) {
  const engine::Path file = contentDir / kPackagedFile;
  const std::optional<std::string> text = engine::ReadTextFile(file);
  if (!text) throw engine::DataError(fmt::format("{}: cannot be read", file.string()));
  return Parse(*text, file.string());
}

void KitSettings::Use(KitSettings settings) { Held() = std::move(settings); }

}  // namespace sdk
