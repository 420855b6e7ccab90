// What the desktop stand-in of the host shows where a phone's SDKs would take the screen: a rewarded ad as a
// full-screen card that counts down to its reward and can be closed at any time, and the privacy consent as
// a dialog. Both are drawn with our own UI above everything else, in English or Chinese, and answer the
// mouse, the keyboard and a pad.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"

namespace engine {

// "en" or "sc": the stand-in's language, from the system's unless set.
const std::string& HostLanguage();
void SetHostLanguage(std::string language);

// How the host's screens show a page of the maker's, such as an agreement, over the game: the game's services
// put their web view here. Without it a link opens nothing.
struct HostPages {
  std::function<bool(const std::string& url)> open;  // whether a page opened
  std::function<bool()> showing;
  std::function<void()> close;
};
HostPages& HostPageViewer();

// A link of a host screen: what it says and the page it opens.
struct HostLink {
  std::string name;
  std::string url;
};

// A screen of the host over the game. As on a phone, it takes the keys and pads from the game while it is
// open: the screen opened last acts on them at the start of each frame, and nothing beneath hears them, nor
// the release of a key that was held when it closed.
class HostScreen {
 public:
  virtual ~HostScreen() = default;

  // Whether a screen of the host is over the game now.
  static bool AnyOpen();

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
  // What the game selected under the card while it was up, given back when it closes.
  Ref<SceneObject> selectedUnder;
  std::function<void()> onRewarded, onClosed;
  bool rewarded = false, closed = false;
};

class HostConsentDialog final : public Component, public HostScreen {
  ENGINE_CLASS(HostConsentDialog)

  static constexpr std::string_view kTemplate = "Prefabs/HostConsentDialog.prefab";

  // The links open the agreements' pages; the player may read them before answering. In review, for a
  // player who has agreed already, the answers are Close (agreed) and Withdraw consent, and Esc closes.
  static HostConsentDialog* Show(std::vector<HostLink> links, std::function<void(bool agreed)> answered,
                                 bool review = false);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnKeys() override;

 private:
  void Answer(bool agreed);
  void AddLinks();
  void OpenLink(const std::string& url);

  std::vector<HostLink> links;
  std::vector<Ref<Button>> linkButtons;
  Ref<Button> agreeButton, declineButton;
  std::function<void(bool)> onAnswered;
  bool answered = false, review = false;
};

}  // namespace engine
