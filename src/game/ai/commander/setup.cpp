// Set-up and saving of an AI: the settings tables that its template's lists become, the run-time state that
// it saves with its role, and how it comes back from a save.

#include "engine/reflect/type.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/ai/core/ai_graph.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/foundation/game_functions.h"
#include "game/level/generation/path/path_finder.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/object_sprite.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

// Turns a template's settings into tables keyed by state and gives the commander its run-time
// status, either new or taken from a save. InitStatuses drives this: the tables come first,
// because the cooldown histories are filled from them. The status object holds the state machine,
// the histories and the attack counters together. OnSavingData writes bullets as pairs of id and
// attack index that RestoreBullets reads back, so a save depends on the order of attackSettings.
int serialNumber = 0;

// What a role gets for a state that its template lists without a setting of its own.
constexpr float kSimpleMinDuration = 1;
constexpr float kSimpleMaxDuration = 2;
// Every role can attack, at most once in this many seconds unless its settings say otherwise.
constexpr float kDefaultAttackInterval = 1.5f;

AiSettingPtr NewSetting(AIState state, float interval, int count, float minDuration, float maxDuration) {
  auto setting = std::make_shared<AiSetting>();
  setting->state = state;
  setting->interval = interval;
  setting->count = count;
  setting->minDuration = minDuration;
  setting->maxDuration = maxDuration;
  return setting;
}

}  // namespace

ENGINE_DESCRIBE(AiCommander) {
  ENGINE_FIELDS(initAi, aiSimpleSettingList, aiSettingList, awareRange, awareAngle, keepAwared, avoidTrap,
                team, faceToWalkingDirection, dontFindTarget, moveCurveKeepDistance);
}

AiCommander::AiCommander() : id(serialNumber++) {}

AiCommander::~AiCommander() = default;

// The clone takes a new id from the constructor and otherwise gets just what CopySettingsFrom
// names; a setting added to the class has to be added there too, or clones keep its default.
std::shared_ptr<AiCommander> AiCommander::Clone() const {
  auto clone = std::make_shared<AiCommander>();
  clone->CopySettingsFrom(*this);
  return clone;
}

// The designer's settings are shared with the template; every container that fills during play is the
// clone's own, so that one enemy's bullets or summons never end with another's attack.
void AiCommander::CopySettingsFrom(const AiCommander& source) {
  initAi = source.initAi;
  aiSimpleSettingList = source.aiSimpleSettingList;
  aiSettingList = source.aiSettingList;
  awareRange = source.awareRange;
  awareAngle = source.awareAngle;
  keepAwared = source.keepAwared;
  avoidTrap = source.avoidTrap;
  faceToWalkingDirection = source.faceToWalkingDirection;
  dontFindTarget = source.dontFindTarget;
  team = source.team;
  moveCurveKeepDistance = source.moveCurveKeepDistance;
  attackSettings = source.attackSettings;
  aiSetting = source.aiSetting;
  aiMultiSetting = source.aiMultiSetting;
  // From here on the values refer to the source's own role and object. Init later replaces
  // gameObject and transform, and SetCallbacks replaces callbacks and sprite; neither of them sets
  // role or enemy.
  role = source.role;
  enemy = source.enemy;
  sprite = source.sprite;
  callbacks = source.callbacks;
  gameObject = source.gameObject;
  transform = source.transform;
  GetMasterPlayer = source.GetMasterPlayer;
  BeHurt = source.BeHurt;
}

void AiCommander::SetCallbacks(RoleCallbacks roleCallbacks) {
  callbacks = std::move(roleCallbacks);
  callbacks.FaceDirection = nullptr;  // The AI turns the role itself.
  GetAttackRangeCallBack = std::exchange(callbacks.GetAttackRange, nullptr);
  sprite = callbacks.sprite;
}

void AiCommander::ResetSprite(ObjectSprite* newSprite) {
  sprite = newSprite;
  // The sprite is held twice, here and in callbacks, and both must change together.
  callbacks.sprite = newSprite;
}

void AiCommander::Init(SceneObject* object, Team side) {
  gameObject = object;
  transform = object ? &object->GetTransform() : nullptr;
  team = side;
  // Room for the bullets that end between two of its thoughts, in place of growing into it in a fight.
  if (toBeRemovedBullets.capacity() == 0) toBeRemovedBullets.reserve(kEndedBulletsRoom);
  // role must be set before Init, or this skin step is passed over.
  if (role && role->HaveProperty(ObjectPropertyKey::PrefabDieExplode)) {
    if (SkeletonSprite* skeleton = role->GetSkeletonSprite()) skeleton->SetSkinName("normal");
  }
}

// Appends to the settings already there. It must run before InitStatuses, since BuildSettingTables
// does not read the list again once aiSetting has entries.
void AiCommander::InitAi(const AiSettingList& settings) {
  aiSettingList.insert(aiSettingList.end(), settings.list.begin(), settings.list.end());
  std::erase_if(aiSettingList, [](const AiSettingPtr& setting) { return !setting || !setting->enable; });
}

// The setting must not be null. The first setting of a state goes to aiSetting, and a later one
// replaces it unless the state supports several. In that case adding A, B and C leaves A in
// aiSetting and A, B, C in aiMultiSetting.
void AiCommander::AddAi(const AiSettingPtr& setting) {
  const AIState state = setting->state;
  auto giveHistory = [this](const AiSettingPtr& one) {
    if (one->interval > 0 && aiStatusData && !aiStatusData->aiSettingLastUse.contains(one)) {
      // Subscripting alone creates a blank history. Before the status exists nothing is recorded
      // here, and InitAiCDs fills the gap.
      aiStatusData->aiSettingLastUse[one];
    }
  };
  const AiSettingPtr* existing = aiSetting.Find(state);
  if (!existing || *existing == setting || !GameFunctions::IsAiSupportMulti(state)) {
    aiSetting[state] = setting;
    if (setting->interval > 0 && aiStatusData && !aiStatusData->aiLastUse.contains(state)) {
      aiStatusData->aiLastUse[state];
    }
    return;
  }
  auto& several = aiMultiSetting[state];
  if (several.empty()) {
    several.push_back(*existing);
    giveHistory(*existing);
  }
  several.push_back(setting);
  giveHistory(setting);
}

void AiCommander::BuildSettingTables() {
  // Entries here mean that the tables were built before or copied by Clone; building again could
  // add settings twice.
  if (!aiSetting.empty()) return;
  for (const AiSettingPtr& setting : aiSettingList) {
    if (setting && setting->enable) AddAi(setting);
  }
  // Simple states come second, so a state in both lists ends with this setting, or with both if it
  // supports several.
  for (AIState state : aiSimpleSettingList) {
    AiSettingPtr fallback = ai::DefaultAiSetting(state);
    AddAi(fallback ? fallback : NewSetting(state, 0, 0, kSimpleMinDuration, kSimpleMaxDuration));
  }
  if (!aiSetting.contains(AIState::Attack)) {
    AddAi(NewSetting(AIState::Attack, kDefaultAttackInterval, 1, 0, 0));
  }
}

void AiCommander::InitStatuses(std::shared_ptr<AiStatusData> statusData) {
  BuildSettingTables();
  if (statusData) {
    aiStatusData = std::move(statusData);
    if (!aiStatusData->stateMachine) aiStatusData->stateMachine = std::make_shared<AiStateMachine>();
    stateMachine = aiStatusData->stateMachine;
    // The callbacks capture a commander, so a restored state machine has to be bound to this one.
    // The call also serves a machine just made above without callbacks.
    ConnectStateMachine();
    RestoreBullets();
    // The saved histories of several-setting states were keyed by copies of those settings; the live ones
    // start afresh, so that they cool down again.
    InitAiCDs();
  } else {
    CreateAiStatusData();
    InitAiCDs();
    if (initAi == AIState::Idle) initAi = AIState::Awake;
    if (initAi != stateMachine->State) aiStatusData->todoInitAI = true;
    // A saved status keeps the counters it came with, so starting cooldowns are set on a fresh one
    // only.
    InitAttackStatuses();
  }
  InitJumpingWalk();
}

void AiCommander::CreateAiStatusData() {
  aiStatusData = std::make_shared<AiStatusData>();
  // The lambdas hold a plain this, so the machine must not call them once this commander is gone.
  // A status handed to another commander is rebound by ConnectStateMachine.
  aiStatusData->stateMachine = std::make_shared<AiStateMachine>(
      AIState::Idle, [this](AIState state) { return OnCheckAiAvailable(state); },
      [this](AIState from, AIState to) { return OnAiTransationing(from, to); });
  stateMachine = aiStatusData->stateMachine;
  stateMachine->SetValue(AICondition::None, 1);
}

void AiCommander::ConnectStateMachine() {
  stateMachine->ResetCallBacks([this](AIState state) { return OnCheckAiAvailable(state); },
                               [this](AIState from, AIState to) { return OnAiTransationing(from, to); });
  stateMachine->SetValue(AICondition::None, 1);
}

void AiCommander::InitAiCDs() {
  for (const auto& [state, setting] : aiSetting) {
    // Entries that exist are kept, so a restored cooldown of a state goes on.
    if (setting->interval > 0 && !aiStatusData->aiLastUse.contains(state)) aiStatusData->aiLastUse[state];
  }
  for (const auto& [state, several] : aiMultiSetting) {
    for (const AiSettingPtr& setting : several) {
      if (setting->interval > 0 && !aiStatusData->aiSettingLastUse.contains(setting)) {
        aiStatusData->aiSettingLastUse[setting];
      }
    }
  }
}

// Reads the list that OnSavingData wrote: {41, 0, 57, -1} means bullet 41 from attackSettings[0]
// and bullet 57 from no known attack. attackSettings must be filled by then.
void AiCommander::RestoreBullets() {
  if (!aiStatusData->bulletsFromAttacks) return;
  const std::vector<int>& pairs = *aiStatusData->bulletsFromAttacks;
  ObjectsManager* objects = ObjectsManager::Instance();
  for (size_t index = 0; index + 1 < pairs.size(); index += 2) {
    auto* bullet = objects ? objects->GetActiveObject<BulletEntity>(pairs[index]) : nullptr;
    if (!bullet) continue;
    // Connected before the index is checked, so that a bullet of no known attack is connected too.
    ConnectBullet(*bullet);
    const int attackIndex = pairs[index + 1];
    if (attackIndex < 0 || attackIndex >= std::ssize(attackSettings)) continue;
    const AttackSettingPtr& attack = attackSettings[attackIndex];
    bulletFromAttack[bullet] = attack;
    // A held bullet has to follow the role again, so it gets back its parent and its place in
    // holdingBullets.
    if (attack && attack->holdBullet && transform) {
      bullet->SetParent(transform);
      holdingBullets.emplace_back(bullet);
    }
  }
}

void AiCommander::InitJumpingWalk() {
  const AiSetting* walk = FindAiSetting(AIState::WalkToTarget);
  if (!walk || walk->context1 != 1 || !role) return;
  const float interval =
      sprite ? sprite->GetAnimationEventInterval(ObjectAnimation::Walk, AnimationEvent::WalkJump,
                                                 AnimationEvent::WalkJumpLand)
             : 0;
  role->SetAsJumpMove(walk->speed, interval);
}

// The table owns the result; the pointer can end when the state's entry is replaced, as SetAsElite
// does for Attack.
const AiSetting* AiCommander::FindAiSetting(AIState state) const {
  const AiSettingPtr* found = aiSetting.Find(state);
  return found ? found->get() : nullptr;
}

void AiCommander::InitAttackStatuses() {
  if (attackSettings.empty() || !aiStatusData) return;
  auto& counters = aiStatusData->attackStatuses;
  if (counters.empty()) counters.resize(attackSettings.size());
  // The counters run parallel to attackSettings by index. They are sized only when empty, so the
  // lengths can differ and both bounds are tested.
  for (size_t index = 0; index < attackSettings.size() && index < counters.size(); ++index) {
    const AttackSetting* attack = attackSettings[index].get();
    if (!attack || attack->startCd <= 0) continue;
    // A startCd of 3 and a count of 2 give a counter of 3 and 2; attacks without a startCd are
    // left as they were.
    counters[index] = {.time = attack->startCd, .count = attack->count};
  }
}

void AiCommander::ResetAttackStatuses() {
  // Without clearing, attacks that have no startCd would keep their old counters.
  if (aiStatusData) aiStatusData->attackStatuses.clear();
  InitAttackStatuses();
}

// The Attack setting may be the template's or the design data's, so this commander takes a copy of its own.
void AiCommander::SetAsElite() {
  AiSettingPtr* attack = aiSetting.Find(AIState::Attack);
  // Before the tables are built there is no entry, and the call does nothing.
  if (!attack || !*attack) return;
  auto copy = std::make_shared<AiSetting>(**attack);
  copy->interval = 0;
  *attack = std::move(copy);
}

void AiCommander::SetTeam(Team side) {
  if (side == team) return;
  // The old target may now be on this side.
  if (aiStatusData) aiStatusData->Target = nullptr;
  team = side;
}

void AiCommander::OnSavingData() {
  if (!aiStatusData) return;
  std::vector<int> pairs;
  for (const auto& [bullet, attack] : bulletFromAttack) {
    if (!bullet || bullet->IsDead() || bullet->IsTrash()) continue;
    // Id and index are pushed together; leaving one out would shift the pairs after it.
    pairs.push_back(bullet->id);
    // Matched by pointer, not by content; an attack that is not in the list is saved as -1.
    const auto found = std::ranges::find(attackSettings, attack);
    pairs.push_back(attack && found != attackSettings.end() ? static_cast<int>(found - attackSettings.begin())
                                                            : -1);
  }
  aiStatusData->bulletsFromAttacks = std::move(pairs);
}

// Moves histories saved under old copies of settings to the live settings of the same state with
// equal context1 and context2. aiMultiSetting must be built by then.
void AiCommander::FixAiUsedOnLoad() {
  if (!aiStatusData) return;
  auto& histories = aiStatusData->aiSettingLastUse;
  std::vector<AiSettingPtr> saved;
  // The keys are gathered first, because the loop below may insert into histories while it runs.
  for (const auto& [setting, history] : histories) saved.push_back(setting);
  for (const AiSettingPtr& old : saved) {
    const auto* several = aiMultiSetting.Find(old->state);
    if (!several) continue;
    for (const AiSettingPtr& live : *several) {
      if (live == old || live->context1 != old->context1 || live->context2 != old->context2) continue;
      histories[live] = std::exchange(histories[old], {});
    }
  }
}

}  // namespace game
