// A small page for the in-app web view, as the services' own pages behave: it shows the user agent it was
// opened with, sends a message once loaded and offers a script function and a link that asks to close. And
// the maker's plain pages that the game links to: its agreements and the page about cloud saves.

#include <string>

#include "service_peer/router.h"

namespace service_peer {

std::string_view PageStyle() {
  return R"(<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
  * { box-sizing: border-box; }
  body { font-family: "Noto Sans", "Noto Sans CJK SC", sans-serif; background: #1d1b26; color: #f2e6c9;
         margin: 0; padding: 28px 28px; font-size: 18px; line-height: 1.45; }
  h1 { color: #e8a33d; font-size: 24px; line-height: 1.25; margin: 0 0 22px; }
  p { margin: 0 0 14px; }
  input { display: block; width: 100%; font: inherit; padding: 10px 12px; color: #f2e6c9;
          background: #2c2838; border: 1px solid #5a5270; border-radius: 6px; }
  input::placeholder { color: #8d84a3; }
  input:focus { outline: none; border-color: #e8a33d; }
  button { font: inherit; font-weight: 600; padding: 9px 22px; margin-top: 4px; color: #1d1b26;
           background: #e8a33d; border: 1px solid #e8a33d; border-radius: 6px; cursor: pointer; }
  button:focus { outline: 2px solid #f2e6c9; outline-offset: 2px; }
  #close { color: #f2e6c9; background: transparent; border-color: #5a5270; }
  #status { color: #8fd0ff; }
</style>
)";
}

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
  return R"(<!doctype html><html><head><meta charset="utf-8"><title>)" + title + "</title>" +
         std::string(PageStyle()) + "</head><body><h1>" + title + "</h1><p>" + text + "</p>" + back +
         "</body></html>\n";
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
  router.Get("/pages/cloud-save", [](Call& call) {
    if (InChinese(call))
      return HtmlReply(PlainPage(
          "云存档", "登录后，你的进度、钱包和统计会在变化几秒后保存到服务器，并随账号跟到任何设备。"));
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
