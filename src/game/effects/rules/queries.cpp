// What the rest of the game asks about an entity's effects.

#include "game/effects/obj_passive_controller.h"
#include "game/effects/rules/surroundings.h"
#include "game/foundation/collection_extension.h"

namespace game {
namespace {

using enum EffectParameter;

// Applies to each Speed modifier by itself, not to the product: a ratio of -1.5 gives 0.1 instead
// of a negative factor, while two such modifiers give 0.01.
constexpr float kSlowestSpeedFactor = 0.1f;

// Each discount is taken off what the others have left.
float CombineDiscounts(float discount, const EffectList& effects) {
  // Works on the part still to be paid. A discount of 0.2 joined by an effect of 0.5 leaves 0.8 *
  // 0.5 = 0.4, so the result is 0.6 and not 0.7. With ratios from 0 to 1 the total cannot pass 1,
  // and the order does not matter.
  for (const EffectStatus* status : effects)
    if (status) discount = 1 - (1 - discount) * (1 - status->GetFloat(EffectRatio));
  return discount;
}

}  // namespace

// Scans the full list of effects, for questions that no index answers. The result is a list of its
// own, so callers may go on to add or remove effects while walking it.
EffectList ObjPassiveController::Select(FunctionRef<bool(const EffectStatus&)> test) const {
  EffectList found;
  for (EffectStatus* status : effectStatuses) {
    if (status && test(*status)) found.emplace_back(status);
  }
  return found;
}

// Returns a reference in either case, with a shared empty list standing in for a missing type. The
// list is the live index and may hold null entries, so callers must test each one and must not
// keep the reference across changes to the effects.
const EffectList& ObjPassiveController::OfType(EffectTypeNew type) const {
  static const EffectList kNone;
  const auto found = effectByType.find(type);
  return found == effectByType.end() ? kNone : found->second;
}

bool ObjPassiveController::IsActive(const EffectStatus* status) const {
  // Compares pointers, not ids: another effect with the same data does not count.
  return status && CommonFunctions::ArrayContains(effectStatuses, status);
}

bool ObjPassiveController::HaveEffectTag(EffectTag tag) const { return !FindEffectsByTag(tag).empty(); }

bool ObjPassiveController::HaveEffectsByTiming(EffectTiming timing) const {
  const auto found = effectByTiming.find(timing);
  // A timing can keep its map entry with an empty list, so finding the key is not enough.
  return found != effectByTiming.end() && !found->second.empty();
}

EffectStatus* ObjPassiveController::FindEffect(int id) const {
  const auto found = effectById.find(id);
  return found == effectById.end() ? nullptr : found->second.Get();
}

EffectStatus* ObjPassiveController::FindOneEffectByType(EffectTypeNew type) const {
  const EffectList& list = OfType(type);
  return list.empty() ? nullptr : list.front().Get();
}

// Null stands for both a missing type and an empty list, so a caller that gets a pointer can rely
// on at least one entry. It points into the live index.
const EffectList* ObjPassiveController::FindEffectsByType(EffectTypeNew type) const {
  const auto found = effectByType.find(type);
  return found == effectByType.end() || found->second.empty() ? nullptr : &found->second;
}

// Fills the caller's list with the non-null entries. Methods that trigger effects use this copy,
// so that the index may change while they loop.
void ObjPassiveController::FindEffectsByType(EffectTypeNew type, EffectList& into) const {
  into.clear();
  for (const Ref<EffectStatus>& status : OfType(type)) {
    if (status) into.push_back(status);
  }
}

// Lets an effect ask whether another of its type is present. Passing null for besides gives the
// first live one.
EffectStatus* ObjPassiveController::FindOtherEffectByType(EffectTypeNew type,
                                                          const EffectStatus* besides) const {
  for (EffectStatus* status : OfType(type)) {
    if (status && status != besides) return status;
  }
  return nullptr;
}

EffectList ObjPassiveController::FindEffectsBySource(EffectSourceType sourceType, int sourceId) const {
  return Select([&](const EffectStatus& status) { return status.HasSource(sourceType, sourceId); });
}

EffectList ObjPassiveController::FindEffectsByTag(EffectTag tag, bool mustContainsAll) const {
  return Select([&](const EffectStatus& status) {
    // For a tag made of several flags: all of them must be set, or one is enough. Asking for two
    // flags finds an effect that has just one of them only when mustContainsAll is false.
    return mustContainsAll ? HasAllFlags(status.data->tags, tag) : HasAnyFlag(status.data->tags, tag);
  });
}

// Multiplies the plain ratios and tests no triggers. Starting from 1 with two effects of 0.5 this
// gives 0.25, where GetEffectRatioAdd gives 2.
float ObjPassiveController::GetEffectRatioMult(EffectTypeNew type, float startValue) const {
  for (const EffectStatus* status : OfType(type))
    if (status) startValue *= status->GetFloat(EffectRatio);
  return startValue;
}

float ObjPassiveController::GetEffectRatioAdd(EffectTypeNew type, float startValue) const {
  for (const EffectStatus* status : OfType(type))
    if (status) startValue += status->GetFloat(EffectRatio);
  return startValue;
}

// Collects the three parts of (input + addBefore) * mult + addAfter from the modifiers whose
// conditions hold. True means only that the index has an entry for AddAttribute. If no modifier
// applied, the parts are 0, 1 and 0, which leave the input as it is.
bool ObjPassiveController::GetAttributeAddAndMult(AttributeType type, float& addBefore, float& mult,
                                                  float& addAfter) {
  addBefore = addAfter = 0;
  mult = 1;
  // By index and without a copy: stats are read many times a frame.
  const EffectList& modifiers = OfType(EffectTypeNew::AddAttribute);
  for (size_t i = 0; i < modifiers.size(); ++i) {
    EffectStatus* status = modifiers[i];
    if (!status || status->data->attribute != type || !TriggersAsModifier(*status)) continue;
    if (status->data->HasParam(EffectRatio)) {
      // The ratio is a change, not a factor: 0.2 means 20 percent more. Modifiers multiply, so two
      // of 0.5 give 2.25.
      const float factor = 1 + status->GetFloat(EffectRatio);
      mult *= type == AttributeType::Speed ? std::max(factor, kSlowestSpeedFactor) : factor;
    }
    if (status->data->HasParam(EffectValue)) addBefore += status->GetFloat(EffectValue);
    if (status->data->HasParam(EffectValueAddAfter)) addAfter += status->GetFloat(EffectValueAddAfter);
  }
  return effectByType.contains(EffectTypeNew::AddAttribute);
}

// A modifier's condition may read the very attribute that it changes; that reading leaves it out.
bool ObjPassiveController::TriggersAsModifier(EffectStatus& status) {
  // Reached when the condition under test reads the attribute again. Answering false ends what
  // would otherwise be endless recursion, and the inner reading is worked out from the other
  // modifiers.
  if (status.isBeingTested) return false;
  const effects::ScopedValue testing(status.isBeingTested, true);
  return TryTriggerEffect(status) > 0;
}

float ObjPassiveController::GetAttribute(float input, AttributeType type) {
  float addBefore = 0;
  float mult = 1;
  float addAfter = 0;
  // With an input of 100, addBefore 20, mult 1.5 and addAfter 5 the result is 120 * 1.5 + 5 = 185.
  // What is added after escapes the factor.
  return GetAttributeAddAndMult(type, addBefore, mult, addAfter) ? (input + addBefore) * mult + addAfter
                                                                 : input;
}

int ObjPassiveController::GetAttribute(int input, AttributeType type) {
  // Drops the fraction instead of rounding: 7 with a factor of 1.1 stays 7, so a small bonus on a
  // small number may have no effect.
  return TruncateToInt(GetAttribute(static_cast<float>(input), type));
}

float ObjPassiveController::ParryEnhanceTime(float originTime) const {
  for (const EffectStatus* status : OfType(EffectTypeNew::ParryEnhance))
    if (status) originTime += status->GetFloat(EffectValue);
  return originTime;
}

float ObjPassiveController::ParryEnhanceReturnDamage(float damage, float attack) const {
  for (const EffectStatus* status : OfType(EffectTypeNew::ParryEnhance)) {
    if (!status) continue;
    // Each effect returns a share of the attack plus a fixed amount, on top of the damage passed
    // in. With damage 10, attack 20, PowerRatio 0.5 and PowerValue 3 the result is 23.
    damage += status->GetFloat(PowerRatio) * attack + status->GetFloat(PowerValue);
  }
  return damage;
}

// Asks whether such an effect is present; no condition or chance is tested and no trigger is used
// up.
bool ObjPassiveController::CanRevive() const {
  return HaveEffect(EffectTypeNew::Revive) || HaveEffect(EffectTypeNew::WaitRevive);
}

float ObjPassiveController::GetShopDiscount(float discount) const {
  return CombineDiscounts(discount, OfType(EffectTypeNew::ShopDiscount));
}

float ObjPassiveController::GetShopPostionDiscount(float discount) const {
  return CombineDiscounts(discount, OfType(EffectTypeNew::ShopPotionDiscount));
}

// Each effect that triggers rolls its own bonus between 0 and its ratio, and perhaps a fixed
// extra. The factors multiply, while the extras are added afterwards and are not multiplied. For
// 100 money, rolls of 0.1 and 0.2 and an extra of 2.5 give 132 + 2.5 = 134.5, rounded up to 135.
int ObjPassiveController::GetLuckyMoney(int money, ItemSource source) {
  float factor = 1;
  float extra = 0;
  EffectList lucky;
  FindEffectsByType(EffectTypeNew::LuckyMoney, lucky);
  for (EffectStatus* status : lucky) {
    // The money's source travels in the reserved field, where the trigger test can read it.
    if (TryTriggerEffect(*status, EffectTiming::None, {.reserved = static_cast<int>(source)}) <= 0) continue;
    factor *= 1 + Random::Range(0.0f, status->GetFloat(EffectRatio));
    if (status->HasParam(EffectValue)) extra += Random::Range(0.0f, status->GetFloat(EffectValue));
  }
  return CeilToInt(extra + factor * static_cast<float>(money));
}

}  // namespace game
