#pragma once

#include "engine/tween/tween.h"
#include "game/foundation/types/item_types.h"
#include "game/prelude.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// Keeps a label at the amount of one currency, of the account or of the run.
class TextCurrency final : public Component {
  ENGINE_CLASS(TextCurrency)

  void SetString(int number);
  void SetString(int number, int limit);
  // Shows the counter, and fades it out after `time` seconds.
  void ShowForTime(float time);

  Ref<Label> text;
  Ref<Image> icon;
  Usage usage{};
  std::string prefix;
  std::string suffix;
  std::string exceedSuffix;  // follows a number that was capped
  int maxLength = 0;         // the most digits shown; 0: any

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Routine HideDiamondAfterAWhile(float wait);
  void ShowBackpackAmount();

  int showingNumber1 = -1;
  int showingNumber2 = -1;
  std::string sb;  // the text, rebuilt in place
  RoutineHandle hideRoutine;
  Tween tweenIconDiamond, tweenIconDiamondText;  // the fades of the icon and the text
};

// Grows a row of bars while a scene loads.
class WaitingText final : public Component {
  ENGINE_CLASS(WaitingText)

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  int n = 0;
};

}  // namespace game
