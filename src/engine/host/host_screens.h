// What the desktop stand-in of the host shows where a phone's SDKs would take the screen: a rewarded ad as a
// full-screen card that counts down to its reward and can be closed at any time, and the privacy consent as
// a dialog. Both are drawn with our own UI above everything else, in English or Chinese, and answer the
// mouse, the keyboard and a pad.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"

namespace engine {

// "en" or "sc": the stand-in's language, from the system's unless set.
const std::string& HostLanguage();
void SetHostLanguage(std::string language);

// A screen of the host over the game. As on a phone, it takes the keys and pads from the game while it is
// open: the screen opened last acts on them at the start of each frame, and nothing beneath hears them, nor
// the release of a key that was held when it closed.
class HostScreen {
 public:
  virtual ~HostScreen() = default;

 protected:
  friend class HostScreenInput;
  void Open(Component& self);
  // It neither takes nor hears input any longer.
  void Dismiss();
  virtual void OnKeys() = 0;
};

class HostAdCard final : public Component, public HostScreen {
  ENGINE_CLASS(HostAdCard)

  static constexpr std::string_view kTemplate = "Prefabs/HostAdCard.prefab";
  static constexpr float kSeconds = 5;

  // Shows the card; `rewarded` runs once the countdown has ended, `closed` when the player closes it.
  static HostAdCard* Show(std::function<void()> rewarded, std::function<void()> closed);

  float remaining = kSeconds;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnKeys() override;

 private:
  void Close();
  void ShowRemaining();

  Ref<Label> countdown, caption, closeText;
  Ref<Button> closeButton;
  std::function<void()> onRewarded, onClosed;
  bool rewarded = false, closed = false;
};

class HostConsentDialog final : public Component, public HostScreen {
  ENGINE_CLASS(HostConsentDialog)

  static constexpr std::string_view kTemplate = "Prefabs/HostConsentDialog.prefab";

  static HostConsentDialog* Show(std::function<void(bool agreed)> answered);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnKeys() override;

 private:
  void Answer(bool agreed);

  Ref<Button> agreeButton, declineButton;
  std::function<void(bool)> onAnswered;
  bool answered = false;
};

}  // namespace engine
