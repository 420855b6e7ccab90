// Where this run's service pages come from, beside the transport's settings in "serviceSettings.json"
// ("webPages"). A shipped distribution names nothing here and its pages open where their own settings say; a
// distribution made for a local peer sends the account pages to the peer's front and has the web view trust
// the peer's authority for it. That trust is given to loopback hosts alone, so that no distribution file can
// make the web view accept a stand-in for a real site.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/described.h"

namespace sdk {

struct WebPageSettings {
  ENGINE_RECORD(WebPageSettings)

  std::string accountPagesBase;  // Scheme, host and port, without a closing "/"; empty: the content's.
  std::string authorityFile;     // PEM
  std::vector<std::string> authorityHosts;

  // The streaming assets' settings, read once; empty when the file or the member is missing.
  static const WebPageSettings& Current();
  // Takes the place of the file (tests).
  static void Use(WebPageSettings settings);
  // Gives the web view the authority for the loopback hosts among `authorityHosts`, once for each
  // settings; logs and leaves out any other host.
  static void TrustForWebView();

  static bool IsLoopbackHost(std::string_view host);
};

}  // namespace sdk
