// A small page for the in-app web view, as the services' own pages behave: it shows the user agent it was
// opened with, sends a message once loaded and offers a script function and a link that asks to close. And
// the maker's plain pages that the game links to: its agreements and the page about cloud saves.

#include <string>

#include "service_peer/router.h"

namespace service_peer {

namespace {

constexpr const char* kTestPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Duskmere service page</title>
<style>
  body { font-family: sans-serif; background: #1d1b26; color: #f2e6c9; margin: 48px; }
  h1 { color: #e8a33d; }
  #agent { font-family: monospace; background: #2c2838; padding: 12px; }
  a { color: #8fd0ff; font-size: 24px; }
</style></head>
<body>
<h1>Duskmere service page</h1>
<p>Opened with the user agent:</p>
<p id="agent"></p>
<p><a id="close" href="duskmere://close">Close this page</a></p>
<script>
  document.getElementById("agent").textContent = navigator.userAgent;
  function add(a, b) { return a + b; }
  window.addEventListener("load", function () {
    location.href = "duskmere://loaded?title=" + encodeURIComponent(document.title) + "&greeting=" +
                    encodeURIComponent("hello, web view");
  });
</script>
</body></html>
)";

// A page of the maker's site, with its title and one paragraph; opened in the game, with the game's way back
// as the account pages have it.
std::string PlainPage(const std::string& title, const std::string& text, const char* close = nullptr) {
  const std::string back =
      close ? std::string(R"(<p><button id="close" onclick="location.href='duskmere://close'">)") + close +
                  "</button></p>"
            : "";
  return R"(<!doctype html><html><head><meta charset="utf-8"><title>)" + title +
         R"(</title><style>body { font-family: sans-serif; background: #1d1b26; color: #f2e6c9; margin: 48px; }
h1 { color: #e8a33d; } button { font-size: 22px; padding: 6px 18px; }</style></head><body><h1>)" +
         title + "</h1><p>" + text + "</p>" + back + "</body></html>\n";
}

// The agreements in Chinese when the link says so ("?lang=sc", as the host's Chinese agreements link them)
// or the web view asks for it.
bool AgreementInChinese(const Call& call) { return call.Param("lang") == "sc" || InChinese(call); }

Reply HtmlReply(std::string page) {
  Reply reply = TextReply(std::move(page));
  reply.contentType = "text/html; charset=utf-8";
  return reply;
}

}  // namespace

void AddPagesArea(Router& router) {
  router.Get("/pages/terms", [](Call& call) {
    if (AgreementInChinese(call))
      return HtmlReply(PlainPage("用户协议", "你在游玩《暮泽》及其在线服务时需遵守的条款。", "关闭"));
    return HtmlReply(PlainPage("Terms of Service",
                               "The terms under which Duskmere and its services are played.", "Close"));
  });
  router.Get("/pages/privacy", [](Call& call) {
    if (AgreementInChinese(call))
      return HtmlReply(PlainPage("隐私政策", "《暮泽》保存玩家的哪些信息，以及原因。", "关闭"));
    return HtmlReply(PlainPage("Privacy Policy", "What Duskmere keeps about its players, and why.", "Close"));
  });
  router.Get("/pages/cloud-save", [](Call&) {
    return HtmlReply(PlainPage("Cloud saves",
                               "Signed in, your progress, wallet and statistics are kept on the server a few "
                               "seconds after they change, and follow your account to any device."));
  });
  router.Get("/pages/webview-test", [](Call&) {
    Reply reply = TextReply(kTestPage);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
  });
}

}  // namespace service_peer
