#include "game/ui/localisation/text_currency.h"

#include "engine/reflect/type.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/data/records/inventory.h"
#include "game/flow/game.h"
#include "game/foundation/collection_extension.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

constexpr float kFadeSeconds = 1;
constexpr int kFramesPerBar = 10;
constexpr int kFramesPerRow = 100;

}  // namespace

ENGINE_DESCRIBE(TextCurrency) {
  type.Base<Component>();
  ENGINE_FIELDS(text, icon, usage, prefix, suffix, exceedSuffix, maxLength);
}

// The first frame shows the figure already, where it is known: a counter made while a run comes back shows
// the gold it has, not a nought that then jumps.
void TextCurrency::OnStart() {
  OnFrame();
  if (showingNumber1 < 0) SetString(0);
}

void TextCurrency::OnEnable() {
  if (text) OnFrame();
}

void TextCurrency::OnFrame() {
  // A run's own currencies come from its backpack, which a continued run has back before the game has
  // finished starting: the countdown shows them already.
  if (usage != Usage::Diamond && usage != Usage::PremiumDiamond && usage != Usage::TalentPoint)
    return ShowBackpackAmount();
  if (!Game::HaveInited()) return;
  if (usage == Usage::Diamond) return SetString(UserDataManager::UserData().m_diamond);
  if (usage == Usage::PremiumDiamond) return SetString(UserDataManager::IAP().m_premiumDiamond);
  SetString(UserDataManager::UserData().m_talentPoint);
}

void TextCurrency::ShowBackpackAmount() {
  const BackpackData* backpack = BackpackData::Instance();
  const int* amount = backpack ? backpack->currency.Find(usage) : nullptr;
  if (!amount) return;
  const int* limit = backpack->currencyLimit.Find(usage);
  limit ? SetString(*amount, *limit) : SetString(*amount);
}

void TextCurrency::SetString(int number) {
  if (std::exchange(showingNumber1, number) == number) return;
  const bool isCapped = maxLength > 0 && number >= std::pow(10.0, maxLength);
  if (!isCapped && prefix.empty() && suffix.empty()) return StringUtility::SetNumber(*text, number);
  std::string shown = prefix;
  if (isCapped) {
    shown += std::string(maxLength, '9') + exceedSuffix;
  } else {
    StringUtility::AppendNumber(shown, number);
  }
  text->SetText(shown + suffix);
}

void TextCurrency::SetString(int number, int limit) {
  if (showingNumber1 == number && showingNumber2 == limit) return;
  showingNumber1 = number;
  showingNumber2 = limit;
  std::string shown = prefix;
  StringUtility::AppendNumber(shown, number);
  shown += '/';
  StringUtility::AppendNumber(shown, limit);
  text->SetText(shown + suffix);
}

void TextCurrency::ShowForTime(float time) {
  hideRoutine.Stop();
  tweenIconDiamond.Kill();
  tweenIconDiamondText.Kill();
  Object().SetActive(true);
  icon->color = text->color = Color::White();
  if (Object().IsActive()) hideRoutine = StartRoutine(HideDiamondAfterAWhile(time));
}

Routine TextCurrency::HideDiamondAfterAWhile(float wait) {
  co_await Seconds(wait);
  tweenIconDiamond = Tweens::Alpha(*icon, 0, kFadeSeconds).OnComplete([self = Ref(this)] {
    if (self) self->Object().SetActive(false);
  });
  tweenIconDiamondText = Tweens::Alpha(*text, 0, kFadeSeconds);
}

ENGINE_DESCRIBE(WaitingText) { type.Base<Component>(); }

void WaitingText::OnStart() { Deref(GetComponent<Label>()).SetText(""); }

void WaitingText::OnFrame() {
  if (!Scenes::IsLoading()) return;
  n = n < kFramesPerRow ? n + 1 : 0;
  Deref(GetComponent<Label>()).SetText(std::string(n / kFramesPerBar, '|'));
}

}  // namespace game
