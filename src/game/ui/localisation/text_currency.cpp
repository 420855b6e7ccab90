/*
 * Shows currency amounts by polling: each frame the counter reads the amount for its usage from
 * the account's records or the run's backpack and hands it to SetString, which touches the label
 * only when the numbers differ from those last shown. Showing the counter for a time is separate
 * and works through one waiting routine and two fades. A second small component animates a row of
 * bars during scene loading.
 */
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

// The remembered number starts at -1, so this 0 counts as a change and is written.
void TextCurrency::OnStart() { SetString(0); }

void TextCurrency::OnFrame() {
  if (!Game::HaveInited()) return;
  if (usage == Usage::Diamond) return SetString(UserDataManager::UserData().m_diamond);
  if (usage == Usage::PremiumDiamond) return SetString(UserDataManager::IAP().m_premiumDiamond);
  if (usage == Usage::TalentPoint) return SetString(UserDataManager::UserData().m_talentPoint);
  ShowBackpackAmount();
}

void TextCurrency::ShowBackpackAmount() {
  const BackpackData* backpack = BackpackData::Instance();
  const int* amount = backpack ? backpack->currency.Find(usage) : nullptr;
  // Without a backpack, or without an entry for this currency, the label keeps its last text.
  if (!amount) return;
  const int* limit = backpack->currencyLimit.Find(usage);
  limit ? SetString(*amount, *limit) : SetString(*amount);
}

void TextCurrency::SetString(int number) {
  // The amount itself is remembered, not the capped number shown for it: else an amount that falls back to
  // the cap would keep the mark of an exceeded one.
  if (std::exchange(showingNumber1, number) == number) return;
  sb = prefix;
  // With maxLength 3 the power is 1000: 999 is shown as it is, while 1000 and above become 999
  // followed by exceedSuffix.
  const double power = std::pow(10.0, maxLength);
  if (maxLength > 0 && power <= number) {
    StringUtility::AppendNumber(sb, power - 1 >= std::numeric_limits<int>::max()
                                        ? std::numeric_limits<int>::max()
                                        : static_cast<int>(power - 1));
    sb += exceedSuffix;
  } else {
    StringUtility::AppendNumber(sb, number);
  }
  sb += suffix;
  text->SetText(sb);
}

void TextCurrency::SetString(int number, int limit) {
  if (showingNumber1 == number && showingNumber2 == limit) return;
  showingNumber1 = number;
  showingNumber2 = limit;
  sb = prefix;
  StringUtility::AppendNumber(sb, number);
  sb += '/';
  StringUtility::AppendNumber(sb, limit);
  sb += suffix;
  text->SetText(sb);
}

void TextCurrency::ShowForTime(float time) {
  // The earlier wait and fades must end first; otherwise an old fade would go on dimming the
  // counter and hide it when complete.
  hideRoutine.Stop();
  tweenIconDiamond.Kill();
  tweenIconDiamondText.Kill();
  Object().SetActive(true);
  // White is fully opaque, so this also undoes the transparency an earlier fade left.
  icon->color = text->color = Color::White();
  if (Object().IsActive()) hideRoutine = StartRoutine(HideDiamondAfterAWhile(time));
}

Routine TextCurrency::HideDiamondAfterAWhile(float wait) {
  co_await Seconds(wait);
  // The component may be gone before the fade ends, so the callback tests its reference. A wait of
  // 3 seconds hides the object after about 4.
  tweenIconDiamond = Tweens::Alpha(*icon, 0, kFadeSeconds).OnComplete([self = Ref(this)] {
    if (self) self->Object().SetActive(false);
  });
  tweenIconDiamondText = Tweens::Alpha(*text, 0, kFadeSeconds);
}

ENGINE_DESCRIBE(WaitingText) { type.Base<Component>(); }

void WaitingText::OnStart() { Deref(GetComponent<Label>()).SetText(""); }

void WaitingText::OnFrame() {
  if (!Scenes::IsLoading()) return;
  // Counts from 0 to 100 and starts over. Every tenth frame adds a bar: none at 9, one at 10, ten
  // at 100.
  n = n < kFramesPerRow ? n + 1 : 0;
  Deref(GetComponent<Label>()).SetText(std::string(n / kFramesPerBar, '|'));
}

}  // namespace game
