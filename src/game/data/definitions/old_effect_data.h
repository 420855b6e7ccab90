#pragma once

#include "game/data/definitions/effect_data.h"

// The effect record that came before effect definitions. No list of the game is read into it any more; it
// keeps the shape that older designer files were written in.
namespace game {

ENGINE_ENUM(EffectType, None = 0, Shield = 11, AddAttribute = 12, SkillDamageUp = 14, SkillReduceMp = 15,
            ResistPhysics = 16, Stealth = 31);

struct EffectData {
  ENGINE_RECORD(EffectData)
  int id = 0;
  std::string name;
  std::string desc;  // Fields are named in braces, such as "{time}".
  EffectType type = EffectType::None;
  int subValue = 0;
  float time = 0;
  int count = 0;
  AttributeType attribute = AttributeType::None;
  float powerValue = 0;
  float powerRatio = 0;
  float effectValue = 0;
  float effectRatio = 0;
  int stack = 0;
  AssetRef<Template> prefab;
  std::string prefabLink;
  std::string endPrefabLink;
  bool setMaterialAtEnd = false;
  bool materialUnsetHint = false;
  std::vector<EffectMaterialChange> materialChanges;
  int materialPriority = 0;
  std::string reserve;
  std::string reserveFloat;
  AssetRef<Shader> replaceShader;
  std::string icon;
  bool showIcon = false;
  std::vector<int> subEffectId;

  // Derived by Init.
  bool hasEffectMaterialAfterEnd = false;

  void Init();
  // The name in the colour of its kind, then the description with each field named in braces filled in.
  std::string GetDesc() const;
};

// The list asset that held the older effects.
struct EffectDataList : Asset {
  ENGINE_CLASS(EffectDataList)
  std::vector<EffectData> list;
};

}  // namespace game
