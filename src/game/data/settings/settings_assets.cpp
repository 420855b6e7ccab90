#include "engine/reflect/type.h"
#include "game/data/settings/asset_reference_keys.h"
#include "game/data/settings/change_log.h"

namespace game {

ENGINE_DESCRIBE(AssetReferenceKeys::Bind) { ENGINE_FIELDS(assetGuid, key); }

ENGINE_DESCRIBE(AssetReferenceKeys) {
  type.Base<Asset>();
  ENGINE_FIELD(list);
}

void AssetReferenceKeys::Init() {
  dict.clear();
  for (const Bind& bind : list)
    if (!bind.assetGuid.empty() && !bind.key.empty()) dict[bind.assetGuid] = bind.key;
}

ENGINE_DESCRIBE(ChangeLogData::LocString) { ENGINE_FIELDS(platform, sc, en); }

ENGINE_DESCRIBE(ChangeLogData::UpdateInfo) {
  ENGINE_FIELDS(version, date, isMajorVersion, simpleFix, changes, fixes);
}

ENGINE_DESCRIBE(ChangeLogData) {
  type.Base<Asset>();
  ENGINE_FIELDS(versionFormat, majorVersionFormat, newUpdateSuffix, dateFormat, updateFormat, fixFormat,
                itemFormat, updateFormatCopy, fixFormatCopy, itemFormatCopy, platformPC, platformMobile,
                simpleFixString, othersFixString, visibleOldestVersion, visibleOldestDateTime, updates);
}

void ChangeLogData::Init() {
  if (std::exchange(inited, true)) return;
  for (UpdateInfo& update : updates) update.tVersion = Version(update.version);
}

}  // namespace game
