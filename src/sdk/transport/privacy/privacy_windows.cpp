#include "sdk/transport/privacy/privacy_windows.h"

#include "engine/core/log.h"

namespace sdk {
namespace {

struct Origin {
  std::string scheme, host;
};

std::optional<Origin> OriginOf(const std::string& url) {
  const size_t separator = url.find("://");
  if (separator == std::string::npos) return std::nullopt;
  Origin origin{url.substr(0, separator), url.substr(separator + 3)};
  origin.host = origin.host.substr(0, origin.host.find_first_of("/?#"));
  if (const size_t at = origin.host.rfind('@'); at != std::string::npos) origin.host.erase(0, at + 1);
  if (const size_t colon = origin.host.rfind(':');
      colon != std::string::npos && origin.host.find(']') == std::string::npos)
    origin.host.erase(colon);
  for (std::string* text : {&origin.scheme, &origin.host})
    for (char& c : *text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

}  // namespace

std::string PrivacySumWindow::GrantedRowText(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i + 1 == names.size() && names.size() == 2) text += "和";
    if (i + 1 == names.size() && names.size() >= 3) text += "以及";
    text += names[i];
  }
  return text;
}

std::pair<std::string, std::vector<AgreementEntry>> PrivacySumWindow::Rows(
    const std::vector<AgreementEntry>& agreements) {
  std::vector<std::string> granted;
  std::vector<AgreementEntry> others;
  for (const AgreementEntry& agreement : agreements) {
    if (agreement.isAuthorized) {
      granted.push_back(agreement.name);
    } else {
      others.push_back(agreement);
    }
  }
  return {GrantedRowText(granted), std::move(others)};
}

std::string PrivacySumWindow::CleanUrl(std::string url) {
  std::erase(url, '"');
  if (url.empty()) engine::LogError("错误，链接为空");
  return url;
}

bool PrivacySumWindow::SameOrigin(const std::string& baseAddress, const std::string& url) {
  const auto base = OriginOf(baseAddress), page = OriginOf(url);
  return base && page && base->scheme == page->scheme && base->host == page->host;
}

Task<std::optional<std::string>> PrivacySumWindow::GetHTMLString(std::shared_ptr<engine::HttpClient> client,
                                                                 std::string url) {
  std::shared_ptr<engine::HttpClient> sender = client;
  if (!client || !SameOrigin(client->BaseAddress(), url)) {
    // A client of its own for that address, which carries no identity.
    const auto origin = OriginOf(url);
    if (!origin) co_return std::nullopt;
    sender = std::make_shared<engine::HttpClient>(url.substr(0, url.find('/', url.find("://") + 3)) + "/");
  }
  try {
    engine::HttpRequest request;
    request.url = url;
    const engine::HttpResponse response = co_await sender->Send(std::move(request));
    if (response.status == 200) co_return response.body;
  } catch (const std::exception& error) {
    engine::LogWarning("The agreement page could not be read: {}", error.what());
  }
  co_return std::nullopt;
}

std::string LinkAgreementNames(std::string text, const std::vector<AgreementEntry>& agreements) {
  for (const AgreementEntry& agreement : agreements) {
    if (agreement.name.empty()) continue;
    const std::string link = "<a href=\"" + agreement.url + "\">" + agreement.name + "</a>";
    for (size_t at = text.find(agreement.name); at != std::string::npos;
         at = text.find(agreement.name, at + link.size())) {
      text.replace(at, agreement.name.size(), link);
    }
  }
  return text;
}

}  // namespace sdk
