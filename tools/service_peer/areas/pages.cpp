// A small page for the in-app web view, as the services' own pages behave: it shows the user agent it was
// opened with, sends a message once loaded and offers a script function and a link that asks to close.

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

}  // namespace

void AddPagesArea(Router& router) {
  router.Get("/pages/webview-test", [](Call&) {
    Reply reply = TextReply(kTestPage);
    reply.contentType = "text/html; charset=utf-8";
    return reply;
  });
}

}  // namespace service_peer
