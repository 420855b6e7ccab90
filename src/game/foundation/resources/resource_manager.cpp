#include "game/foundation/resources/resource_manager.h"

#include <unistd.h>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/template.h"
#include "engine/video/video_clip.h"
#include "game/flow/game.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/input/options/options.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/multi_language.h"
#include "game/ui/subtitles/subtitle.h"
#include "game/world/entity/prefab_info.h"

namespace game::ResourceManager {
namespace {

constexpr int64_t kSystemMemoryLowMegabytes = 3136;
constexpr std::string_view kSubtitlePathFormat = "{0}_sub/{1}_ass_{2}";
constexpr std::string_view kMovieEnding = ".mp4";
constexpr std::string_view kMobileSuffix = "_Mobile";

struct LookupState {
  bool isInited = false;
  bool isSystemRamLow = false;
  std::unordered_map<std::string, std::string> variantToAddress;  // Template address + suffix.
  std::unordered_map<std::string, std::shared_ptr<RenderTexture>> tempTextures;
};

LookupState& State() {
  static LookupState state;
  return state;
}

std::string_view Folder(ResType type) {
  switch (type) {
    case ResType::PrefabUndefined: return "Other/";
    case ResType::PrefabSkillEffect: return "SkillEffect/";
    case ResType::PrefabOtherEffect: return "OtherEffect/";
    case ResType::PrefabUI: return "Prefabs/UI/";
    case ResType::PrefabUIScaleL: return "Prefabs/UI/ScaleL/";
    case ResType::Icon: return "Sprites/Icons/";
    case ResType::IconUnpack: return "Sprites/IconsUnpack/";
    case ResType::ControllerIcon: return "Sprites/ControllerIcons/";
    case ResType::SettingsAsset: return "Settings/";
    case ResType::PrefabDecorate: return "Decorate/";
    case ResType::Root: return "";
    case ResType::CharacterFace: return "Sprites2/Face/";
    case ResType::CharacterImage: return "Sprites/Role/";
    case ResType::CharacterSkeleton: return "Role/";
    case ResType::CharacterSkeletonExtra: return "RoleExtra/";
    case ResType::Monster: return "Monster/";
    case ResType::PrefabMap: return "MapPrefab/";
    case ResType::PrefabInteractable: return "InteractObj/";
    case ResType::Material: return "Material/";
    case ResType::PrefabBullet: return "Bullet/";
    case ResType::IapImage: return "Sprites/UI/Shop/";
    case ResType::MapLight: return "Objects/Dung/";
    case ResType::KeyboardIcon: return "Sprites/ControllerIcons/Keyboard/";
    case ResType::UI: return "Sprites/UI/";
    case ResType::HelpImage: return "Sprites/HelpImage/";
    case ResType::Video: return "Videos/";
    case ResType::PrefabObjects: return "Objects/";
  }
  return "";
}

// The folder of a built-in template: its id's range says which.
std::optional<ResType> DefineType(ResDefine res) {
  if (EnumName(res).empty() || res == ResDefine::ResType_Other || res == ResDefine::ResType_OtherEffect)
    return std::nullopt;
  return res >= ResDefine::ResType_OtherEffect ? ResType::PrefabOtherEffect : ResType::PrefabUndefined;
}

bool UsesLargeText() {
  return Game::HaveInit1 && UserDataManager::Options().GetEnum<Options::UITextSize>(
                                Options::Item::UITextSize) == Options::UITextSize::Large;
}

// The address with the suffix put before its ending: "Bullet/Arrow.prefab" and "_Fire" give
// "Bullet/Arrow_Fire.prefab".
std::string VariantAddress(std::string_view address, std::string_view suffix) {
  const size_t dot = address.rfind('.');
  if (dot == address.npos) return std::string(address);
  return fmt::format("{}{}{}", address.substr(0, dot), suffix, address.substr(dot));
}

std::string LastComponent(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == path.npos ? path : path.substr(slash + 1));
}

}  // namespace

void Init() {
  LookupState& state = State();
  if (std::exchange(state.isInited, true)) return;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  const int64_t megabytes = pages > 0 && pageSize > 0 ? int64_t{pages} * pageSize / (1024 * 1024) : 0;
  state.isSystemRamLow = megabytes >= 1 && megabytes < kSystemMemoryLowMegabytes;
}

bool IsSystemRamLow() { return State().isSystemRamLow; }

std::string GetPath(ResType type, std::string_view name) { return fmt::format("{}{}", Folder(type), name); }

std::string GetPrefabKeyForPath(ResType type, std::string_view name) {
  return fmt::format("{}{}.prefab", Folder(type), name);
}

Template* GetTemplate(ResType type, std::string_view name) {
  fmt::memory_buffer key;
  fmt::format_to(std::back_inserter(key), "{}{}.prefab", Folder(type), name);
  return Assets::Load<Template>(std::string_view(key.data(), key.size()));
}

std::string GetSpriteKeyForPath(ResType type, std::string_view name, std::string_view subName) {
  std::string key = fmt::format("{}{}.png", Folder(type), name);
  if (!subName.empty()) key += fmt::format("[{}]", subName);
  return key;
}

std::string GetSoKeyForPath(ResType type, std::string_view name) {
  return fmt::format("{}{}.asset", Folder(type), name);
}

std::string GetSimpleKeyForPath(ResType type, std::string_view name, std::string_view subName) {
  std::string key = GetPath(type, name);
  if (!subName.empty()) key += fmt::format("_{}", subName);
  return key;
}

// Asked for every frame by the interface, so the key is written into kept room rather than a new string. A
// load that asks for another sprite meanwhile finds the room taken and makes its own.
const Sprite* GetSprite(ResType type, std::string_view name) {
  thread_local std::string room;
  std::string key = std::move(room);
  key.clear();
  fmt::format_to(std::back_inserter(key), "{}{}.png", Folder(type), name);
  const Sprite* sprite = Assets::Load<Sprite>(key);
  room = std::move(key);
  return sprite;
}

const Template* GetResourceGO(ResType type, std::string_view name, bool dontUseUIVariant) {
  if (type == ResType::PrefabUI && !dontUseUIVariant) {
    if (CommonFunctions::IsIOSorAndroid()) {
      if (const Template* mobile =
              GetResourceGO(ResType::PrefabUIScaleL, fmt::format("{}{}", name, kMobileSuffix), true))
        return mobile;
      if (const Template* large = GetResourceGO(ResType::PrefabUIScaleL, name, true)) return large;
    } else if (UsesLargeText()) {
      if (const Template* large = GetResourceGO(ResType::PrefabUIScaleL, name, true)) return large;
    }
  }
  return GetResource<Template>(type, name);
}

const Template* GetResourceGO(const PrefabInfo& info, bool dontUseMobileVariant) {
  if (info.prefab) return GetRefResourceGO(info.prefab, info.suffix);
  if (info.res == ResDefine::None) return GetResourceGO(info.resType, info.resName, dontUseMobileVariant);
  const std::optional<ResType> type = DefineType(info.res);
  return type ? GetResourceGO(*type, ResDefineExtensions::GetFileName(info.res)) : nullptr;
}

const Template* GetRefResourceGO(const AssetRef<Template>& assetRef, std::string_view suffix) {
  const std::string& address = assetRef.Address();
  // The address itself, or the variant's in the table: a look-up copies no name.
  const std::string* key = nullptr;
  if (!suffix.empty()) {
    LookupState& state = State();
    const std::string variantKey = address + std::string(suffix);
    if (const std::string* known = FindValue(state.variantToAddress, variantKey)) {
      key = known;
    } else if (const std::string variant = VariantAddress(address, suffix); Assets::Exists(variant)) {
      key = &state.variantToAddress.emplace(variantKey, variant).first->second;
    } else {
      LogWarning("Cant find asset for <<{}>>{}", variant, address);
    }
  }
  if (!key && Assets::Exists(address)) key = &address;
  if (key) {
    if (const Template* found = Assets::Load<Template>(*key)) return found;
  }
  LogError("{}{}>>{} {}", key ? "GetResource null from <<" : "Cant find id for <<", address,
           Assets::IdOf(address), suffix);
  return nullptr;
}

std::string GetPrefabName(const AssetRef<Template>& assetRef) {
  const Template* prefab = GetRefResourceGO(assetRef);
  return prefab ? prefab->name : std::string();
}

SceneObject* CreateFromPrefab(const PrefabInfo& info, Vec3 position, std::optional<Quat> rotation,
                              Transform* parent) {
  const Template* prefab = GetResourceGO(info, false);
  return prefab ? CreateFromPrefab(prefab, position, rotation, parent) : nullptr;
}

SceneObject* CreateFromPrefab(const Template* prefab, Vec3 position, std::optional<Quat> rotation,
                              Transform* parent) {
  if (!prefab) return nullptr;
  // The heaviest hero template: how long it takes to build shows in the log.
  const bool isTimed = prefab->name == "Samurai";
  if (isTimed) LogInfo("{:.3f} Instantiate begin {}", Clock::RealTime(), prefab->name);
  SceneObject& created = Instantiate(*prefab, {.parent = parent, .position = position, .rotation = rotation});
  if (isTimed) LogInfo("{:.3f} Instantiate end {}", Clock::RealTime(), prefab->name);
  return &created;
}

std::shared_ptr<RenderTexture> GetTempRenderTexture(const std::string& key, int width, int height) {
  constexpr int kDefaultSize = 512;
  std::shared_ptr<RenderTexture>& texture = State().tempTextures[key];
  if (!texture)
    texture = std::make_shared<RenderTexture>(width == 0 ? kDefaultSize : width,
                                              height == 0 ? kDefaultSize : height);
  return texture;
}

const TextAsset* GetSubtitle(std::string_view filePath) {
  const std::string name = LastComponent(filePath);
  const auto subtitleIn = [&](const Language* language) -> const TextAsset* {
    if (!language) return nullptr;
    return GetResource<TextAsset>(ResType::Video,
                                  FormatText(kSubtitlePathFormat, filePath, name, language->shortKey));
  };
  const MultiLanguage* tables = MultiLanguage::ExistingInstance();
  if (const TextAsset* current = subtitleIn(tables ? tables->CurrentLanguage() : nullptr)) return current;
  return subtitleIn(MultiLanguage::FallbackLanguage());
}

const VideoClip* GetMovieAndSubtitle(std::string_view filePath, std::shared_ptr<const Subtitle>& subtitle) {
  subtitle.reset();
  const auto* clip =
      Assets::Load<VideoClip>(fmt::format("{}{}{}", Folder(ResType::Video), filePath, kMovieEnding));
  if (!clip) return nullptr;
  if (const TextAsset* text = GetSubtitle(filePath))
    subtitle = std::make_shared<const Subtitle>(SubtitleParser::LoadAssFile(text->text));
  return clip;
}

}  // namespace game::ResourceManager
