// The agreement list window's rules: the granted agreements share one row, which opens the host's consent
// dialog again; each other agreement has a row of its own, which opens its page in the in-app web view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/net/http.h"
#include "sdk/transport/privacy/privacy_view_manager.h"

namespace sdk {

class PrivacySumWindow {
 public:
  static constexpr std::string_view kTemplate = "Prefabs/PrivacySumWindow";

  // The names in order, "和" before the last of two and "以及" before the last of three or more.
  static std::string GrantedRowText(const std::vector<std::string>& names);
  // The granted agreements' row text and the others, in the data's order.
  static std::pair<std::string, std::vector<AgreementEntry>> Rows(
      const std::vector<AgreementEntry>& agreements);
  // A page's address without the double quotes it may have been stored with.
  static std::string CleanUrl(std::string url);

  // The page's text on 200, none otherwise. The identity headers and the session token go only to the
  // agreement client's own scheme and host; any other page is fetched without them.
  static Task<std::optional<std::string>> GetHTMLString(std::shared_ptr<engine::HttpClient> client,
                                                        std::string url);
  // Whether url names the same scheme and host as the base address.
  static bool SameOrigin(const std::string& baseAddress, const std::string& url);
};

// The consent window's body: every agreement's name becomes a link to its page. Agreements without a
// name are skipped, as an empty name would match everywhere.
std::string LinkAgreementNames(std::string text, const std::vector<AgreementEntry>& agreements);

}  // namespace sdk
