// The agreement list window's rules: the granted agreements share one row, which opens the host's consent
// dialog again; each other agreement has a row of its own, which opens its page in the in-app web view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/net/http.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "sdk/transport/core/link_texts.h"
#include "sdk/transport/privacy/privacy_view_manager.h"

namespace sdk {

class PrivacySumWindow final : public engine::Component {
  ENGINE_CLASS(PrivacySumWindow)

  static constexpr std::string_view kTemplate = "Prefabs/PrivacySumWindow";

  // The one window, made hidden from its template; none, logged, when the template is missing.
  static PrivacySumWindow* Instance();
  static bool Exists();
  // Shown over the game, taking the keys from it.
  static bool Showing();
  // Moves the window under parent (when given), gives its canvas the order and shows it; it fills itself
  // with the manager's agreements the first time. The close button, Escape or the pad's east button call
  // onClose and destroy the window, so that the next opening reads the agreements afresh.
  void Show(engine::Transform* parent, int sortingOrder, std::function<void()> onClose);
  void Close();
  // Opens an agreement's page in the manager's web view.
  static void OpenAgreement(const AgreementEntry& agreement);

  // The names in order, "和" before the last of two and "以及" before the last of three or more.
  static std::string GrantedRowText(const std::vector<std::string>& names);
  // The granted agreements' row text and the others, in the data's order.
  static std::pair<std::string, std::vector<AgreementEntry>> Rows(
      const std::vector<AgreementEntry>& agreements);
  // A page's address without the double quotes it may have been stored with.
  static std::string CleanUrl(std::string url);

  // The page's text on 200, none otherwise, fetched through the agreement client, whose identity headers
  // and session token go to its own host alone.
  static Task<std::optional<std::string>> GetHTMLString(std::shared_ptr<engine::HttpClient> client,
                                                        std::string url);

  engine::Ref<engine::Label> m_title, m_itemText;
  engine::Ref<engine::Image> m_bg, m_itemImage, m_closeImage;
  engine::Ref<engine::Button> m_item, m_close;
  engine::Ref<engine::Canvas> m_canvas;
  // The rows in their order, the granted row first.
  std::vector<engine::Ref<engine::Button>> rows;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  void Fill();
  std::function<void()> onClose;
  // The row that had the focus before a screen came over the window: it has it again once that closes.
  engine::Ref<engine::Button> lastSelected;
  bool covered = false;
  bool filled = false, closed = false;
};

// The game's own consent dialog: the agreements' text with links to their pages, and agree and refuse (or,
// once granted, cancel and reset). The host shows its own dialog, so nothing opens this one; it is made,
// hidden, when the consent's link colour is set.
class PrivacyPopWindow final : public engine::Component {
  ENGINE_CLASS(PrivacyPopWindow)

  static constexpr std::string_view kTemplate = "Prefabs/PrivacyPopWindow";

  static PrivacyPopWindow* Instance();
  static bool Exists();
  // Shown over the game; an answered window stays, hidden, for the next question.
  static bool Showing();
  // As the agreement list's: moves under parent, takes the order, fills itself the first time it shows.
  void Show(engine::Transform* parent, int sortingOrder, std::function<void()> onClose);
  void SetHyperLinkColor(float r, float g, float b, float a);

  void OnAgree();
  void OnRefuse();
  void OnCancel();
  void OnReset();
  // A link of the body: its page opens in the consent's web view.
  static void OpenLink(const std::string& url);

  engine::Ref<engine::Label> m_title, m_agreeText, m_refuseText, m_cancelText, m_resetText;
  engine::Ref<engine::Button> m_agree, m_refuse, m_cancel, m_reset;
  engine::Ref<VelkaroHyperlinkText> m_body;
  engine::Ref<engine::Canvas> m_canvas;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  void Fill();
  void Finish();
  std::string warningTitle, warningDesc, cancelLabel, resetAndExitLabel;
  std::function<void()> onClose;
  engine::ListenerId linkListener{};
  bool filled = false, closed = false;
};

// The consent window's body: every agreement's name becomes a link to its page. Agreements without a
// name are skipped, as an empty name would match everywhere.
std::string LinkAgreementNames(std::string text, const std::vector<AgreementEntry>& agreements);

// Plugs the kit's popups and spinner into the consent manager's slots that are still empty, so that a
// configuration error shows its one-button popup and a failed fetch its retry window. A popup whose
// template is missing does its first button's action at once, so that start-up never waits on a window
// nobody can see.
void UseKitWindows();

}  // namespace sdk
