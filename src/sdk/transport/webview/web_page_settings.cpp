#include "sdk/transport/webview/web_page_settings.h"

#include <filesystem>
#include <optional>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "engine/web/web_view.h"
#include "sdk/transport/rpc/rpc_client.h"

namespace sdk {

// The member of the transport's file that holds them; the rest of that file is the transport's.
struct WebPageSection {
  ENGINE_RECORD(WebPageSection)
  WebPageSettings webPages;
};

namespace {

struct Held {
  std::optional<WebPageSettings> settings;
  bool used = false;  // set by a test, and kept whatever the file says
  // The file as it was read: a peer that wrote it anew gets its pages read anew.
  engine::Path file;
  std::filesystem::file_time_type written{};
  bool trusted = false;
};

Held& TheHeld() {
  static Held held;
  return held;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

ENGINE_DESCRIBE(WebPageSettings) { ENGINE_FIELDS(accountPagesBase, authorityFile, authorityHosts); }
ENGINE_DESCRIBE(WebPageSection) { ENGINE_FIELDS(webPages); }

const WebPageSettings& WebPageSettings::Current() {
  Held& held = TheHeld();
  const engine::Path file = engine::Application::Config().streamingAssetsDir / TransportSettings::kFile;
  std::error_code missing;
  const auto written = std::filesystem::last_write_time(file, missing);
  if (held.settings && (held.used || (held.file == file && held.written == written))) return *held.settings;
  held = {.settings = WebPageSettings{}, .file = file, .written = written};
  if (const auto text = missing ? std::nullopt : engine::ReadTextFile(file)) {
    try {
      WebPageSection section;
      engine::FromJson(*text, section, {.source = file.string(), .allowUnknownMembers = true});
      held.settings = std::move(section.webPages);
    } catch (const engine::DataError& error) {
      engine::LogWarning("The web pages' settings of {} do not read: {}", file.string(), error.what());
    }
  }
  return *held.settings;
}

void WebPageSettings::Use(WebPageSettings settings) {
  TheHeld() = {.settings = std::move(settings), .used = true};
}

bool WebPageSettings::IsLoopbackHost(std::string_view host) {
  const std::string lower = Lower(host);
  if (lower == "localhost" || lower == "[::1]" || lower == "::1") return true;
  // 127.0.0.0/8 written as an address, not a name that happens to begin with "127."
  return lower.starts_with("127.") && lower.find_first_not_of("0123456789.") == std::string::npos;
}

void WebPageSettings::TrustForWebView() {
  const WebPageSettings& settings = Current();
  Held& held = TheHeld();
  if (held.trusted || settings.authorityFile.empty()) return;
  held.trusted = true;
  std::vector<std::string> hosts;
  for (const std::string& host : settings.authorityHosts) {
    if (IsLoopbackHost(host)) {
      hosts.push_back(host);
    } else {
      engine::LogWarning("The web view trusts a page's own authority only on this machine, not for {}", host);
    }
  }
  if (!hosts.empty()) engine::WebView::TrustAuthorityForHosts(settings.authorityFile, std::move(hosts));
}

}  // namespace sdk
