#pragma once

#include "game/data/definitions/power_up_data.h"
#include "game/foundation/types/price_info.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
}  // namespace engine

namespace game {

class CardList;

// The choice that a scroll offers: first of a theme, if a talent allows that, and then of a power-up.
// Talents also allow the offer to be drawn again, and an entry to be banished for the rest of the run.
class PanelPickPowerUp final : public UIPanel {
  ENGINE_CLASS(PanelPickPowerUp)
  using UIPanel::Init;

  struct Options {
    PowerUpSource source = PowerUpSource::Scroll;
    bool cancellable = false;
    std::function<void()> onCancel{};
    std::optional<PriceInfo> priceInfo{};
    EffectTheme forTheme = EffectTheme::None;
    bool canRefresh = false;
    bool canWatchAd = false;
  };

  // The panel stays open after a theme is chosen: `onConfirm` goes on to the other Init, or pops it.
  void Init(std::vector<WeightTheme> offeredThemes, std::function<void(EffectTheme)> onConfirm,
            Options pickOptions);
  // The panel closes before `onConfirm` runs.
  void Init(std::vector<WeightPowerUp> offered,
            std::function<void(const WeightPowerUp&, bool watchAd)> onConfirm, Options pickOptions);

  void OnClose() override;

  Ref<Label> heading, subheading;
  Ref<CardList> cards;

 private:
  void OnInit() override;
  bool IsChoosingTheme() const { return !themes.empty(); }
  void Show(int selected);
  void BindCommands();
  void RememberForSave() const;
  void Pick(int index);
  void Refresh();
  void Banish();
  void Cancel();
  void RecordThemeChoice(int chooseType, int index);
  int RefreshesLeft() const;
  int BansLeft() const;

  std::vector<WeightTheme> themes;
  std::vector<WeightPowerUp> offers;
  std::function<void(EffectTheme)> onTheme;
  std::function<void(const WeightPowerUp&, bool)> onOffer;
  Options options;
  bool isNewThemeOrder = true;
};

}  // namespace game
