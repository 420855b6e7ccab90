// The account pages that the game shows in its web view: binding a phone or an address to the signed-in
// account, and deleting the account. The game opens a loading page with the page it wants; the loading page
// waits for the session cookie that the game sets, then goes on to that page on the same host. Each page
// knows the player by that cookie alone and answers the game through "duskmere://" messages: "send-message"
// with an "action-name" and Base64URL "data", "refresh-token" when it wants its cookie again, and
// "logoff-finished".
//
// Control (tests only): GET /account/elsewhere is the same kind of page meant to be opened on another origin:
// it reports the cookie it sees and sends a binding message that the game must ignore.

#include <chrono>
#include <random>

#include "service_peer/account_standing.h"
#include "service_peer/peer.h"
#include "service_peer/router.h"
#include "service_peer/service_time.h"
#include "service_peer/sessions.h"
#include "service_peer/store.h"

namespace service_peer {
bool InChinese(const Call& call) {
  std::string languages = call.Header("Accept-Language").value_or("");
  for (char& c : languages) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return languages.starts_with("zh");
}

namespace {

// The player's session from the "session" cookie.
std::optional<std::string> CookieToken(const Call& call) {
  const std::string cookies = call.Header("Cookie").value_or("");
  size_t at = 0;
  while (at < cookies.size()) {
    size_t end = cookies.find(';', at);
    if (end == std::string::npos) end = cookies.size();
    std::string pair = cookies.substr(at, end - at);
    pair.erase(0, pair.find_first_not_of(' '));
    if (pair.starts_with("session=")) return pair.substr(8);
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> PageUser(Call& call) {
  const std::optional<std::string> token = CookieToken(call);
  if (!token || token->empty()) return std::nullopt;
  return SessionUser(call.store, *token, NowMs(call));
}

// A page's texts in the language of its request.
struct Words {
  bool chinese;
  const char* operator()(const char* english, const char* chinese) const {
    return this->chinese ? chinese : english;
  }
};

Reply Page(const std::string& title, const std::string& body, const std::string& script) {
  Reply reply = TextReply(R"(<!doctype html>
<html><head><meta charset="utf-8"><title>)" +
                          title + "</title>" + std::string(PageStyle()) + "</head>\n<body><h1>" + title +
                          "</h1>" + body + R"(<p id="status"></p>
<script>
  function b64url(text) {
    const bytes = new TextEncoder().encode(text);
    let binary = "";
    bytes.forEach(function (b) { binary += String.fromCharCode(b); });
    return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }
  function send(path, args) {
    let query = Object.keys(args).map(function (k) {
      return encodeURIComponent(k) + "=" + encodeURIComponent(args[k]);
    }).join("&");
    location.href = "duskmere://" + path + (query ? "?" + query : "");
  }
  function post(path, body) {
    return fetch(path, { method: "POST", credentials: "same-origin", body: JSON.stringify(body) })
      .then(function (r) { return r.json().then(function (j) { return { ok: r.ok, body: j }; }); });
  }
)" + script + R"(
</script></body></html>
)");
  reply.contentType = "text/html; charset=utf-8";
  return reply;
}

// The script of a binding page: `bind(value, code)` asks the service, then says on the page what became of
// it and tells the game either way.
std::string BindScript(const std::string& kind, const std::string& member, Words words) {
  return "function bind(value, code) {\n"
         "  const status = document.getElementById('status');\n"
         "  if (status) status.textContent = '" +
         std::string(words("Binding...", "正在绑定……")) +
         "';\n"
         "  post('/account/api/bind-" +
         kind +
         "', { value: value, code: code }).then(function (r) {\n"
         "    if (status) status.textContent = r.ok ? '" +
         words("Bound: ", "已绑定：") + "' + value + '" +
         words(". You may close this page.", "。可以关闭此页。") +
         "'\n"
         "                                          : '" +
         words("Not bound: ", "未绑定：") + "' + ((r.body && r.body.msg) || '" + words("refused", "被拒绝") +
         "') + '" + words(".", "。") +
         "';\n"
         "    if (r.ok) send('send-message', { 'action-name': 'bind-" +
         kind + "-success', data: b64url(JSON.stringify({ " + member +
         ": value })) });\n"
         "    else send('send-message', { 'action-name': 'bind-" +
         kind +
         "-failure', data: b64url(JSON.stringify(r.body)) });\n"
         "  });\n"
         "}\n"
         "document.getElementById('go').onclick = function () {\n"
         "  bind(document.getElementById('value').value, document.getElementById('code').value);\n"
         "};\n"
         // The peer sends no mail: the code it would have sent is shown on the page.
         "document.getElementById('send').onclick = function () {\n"
         "  post('/account/api/send-code', { value: document.getElementById('value').value })\n"
         "    .then(function (r) {\n"
         "      document.getElementById('status').textContent =\n"
         "        r.ok ? '" +
         std::string(words("The code sent to it: ", "已发送的验证码：")) + "' + r.body.code : '" +
         words("No code can be sent there.", "无法向这里发送验证码。") +
         "';\n"
         "    });\n"
         "};\n"
         "document.getElementById('close').onclick = function () { send('close', {}); };\n";
}

// The pages' own way back to the game.
std::string CloseButton(Words words) {
  return std::string("<p><button id=\"close\">") + words("Close", "关闭") + "</button></p>";
}

// What a page shows a browser that came without the game's session: it asks the game for it.
Reply SignInFirst(Words words) {
  return Page(words("Sign in first", "请先登录"),
              std::string("<p>") +
                  words("This page needs the game's session.", "此页面需要游戏的登录状态。") + "</p>",
              "setTimeout(function () { send('refresh-token', {}); }, 300);");
}

Reply BindPage(Call& call, const std::string& kind, const std::string& member, Words words, const char* title,
               const char* label) {
  if (!PageUser(call)) return SignInFirst(words);
  return Page(title,
              "<p><input id=\"value\" placeholder=\"" + std::string(label) + "\"> <button id=\"send\">" +
                  words("Send code", "发送验证码") + "</button></p><p><input id=\"code\" placeholder=\"" +
                  words("code", "验证码") + "\"></p><p><button id=\"go\">" + words("Bind", "绑定") +
                  "</button></p>" + CloseButton(words),
              BindScript(kind, member, words));
}

// Binds the new phone or address after its code, as the profile service would; refusals use its numbers.
Reply BindApi(Call& call, const char* field) {
  const std::optional<std::string> userId = PageUser(call);
  if (!userId) throw ServiceError(401, 40101, "no session");
  const Json body = call.BodyJson();
  std::string value = body.value("value", "");
  if (std::string_view(field) == "email") {
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (value.empty()) throw ServiceError(400, 3, "nothing to bind");
  if (call.store.Record("user_account", value)) throw ServiceError(400, 8, "already in use");
  const std::optional<std::string> sent = call.store.Record("verification_code", value);
  if (!sent || Json::parse(*sent).at("code").get<std::string>() != body.value("code", "")) {
    throw ServiceError(400, 4, "wrong code");
  }
  call.store.DeleteRecord("verification_code", value);
  const std::optional<std::string> found = call.store.Record("user", *userId);
  if (!found) throw ServiceError(401, 40101, "no such user");
  Json user = Json::parse(*found);
  user[field] = value;
  call.store.PutRecord("user", *userId, user.dump());
  // The bound phone or address names the account from now on; it signs in once a password is set (by a
  // reset, for a guest that had none), since no password matches an empty digest.
  call.store.PutRecord("user_account", value, Json{{"userId", *userId}, {"salt", ""}, {"digest", ""}}.dump());
  return JsonReply({{field, value}});
}

}  // namespace

void AddAccountPagesArea(Router& router) {
  router.Get("/loading", [](Call& call) {
    // Only a page of this host may follow; anything else stays here.
    std::string target = call.Param("redirectTo").value_or("/");
    if (!target.starts_with("/") || target.starts_with("//")) target = "/";
    const Json next = target;
    const Words words{InChinese(call)};
    return Page(
        words("Loading", "加载中"), std::string("<p>") + words("One moment...", "请稍候……") + "</p>",
        "const next = " + next.dump() +
            ";\n"
            "let tries = 0;\n"
            "(function wait() {\n"
            "  if (document.cookie.indexOf('session=') >= 0 || ++tries > 50) location.replace(next);\n"
            "  else setTimeout(wait, 100);\n"
            "})();\n");
  });
  router.Get("/bind-phone", [](Call& call) {
    const Words words{InChinese(call)};
    return BindPage(call, "phone", "phone", words, words("Bind your phone number", "绑定手机号"),
                    words("phone number", "手机号"));
  });
  router.Get("/bind-email", [](Call& call) {
    const Words words{InChinese(call)};
    return BindPage(call, "email", "email", words, words("Bind your e-mail address", "绑定邮箱"),
                    words("e-mail address", "邮箱地址"));
  });
  // What the code service would send to the phone or address, for the player signed in on the page.
  router.Post("/account/api/send-code", [](Call& call) {
    if (!PageUser(call)) throw ServiceError(401, 40101, "no session");
    std::string value = call.BodyJson().value("value", "");
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (value.empty()) throw ServiceError(400, 3, "nowhere to send it");
    const std::string code = std::to_string(100000 + std::random_device{}() % 900000);
    call.store.PutRecord("verification_code", value, Json{{"code", code}}.dump());
    return JsonReply({{"code", code}});
  });
  router.Post("/account/api/bind-phone", [](Call& call) { return BindApi(call, "phone"); });
  router.Post("/account/api/bind-email", [](Call& call) { return BindApi(call, "email"); });

  router.Get("/new-logoff-account", [](Call& call) {
    const Words words{InChinese(call)};
    if (!PageUser(call)) return SignInFirst(words);
    return Page(words("Delete your account", "注销账号"),
                std::string("<p>") +
                    words("Your account and its saves will be deleted after 15 days.",
                          "你的账号及其存档将在15天后删除。") +
                    "</p><p><button id=\"go\">" + words("Delete my account", "注销我的账号") +
                    "</button></p>" + CloseButton(words),
                std::string("function logoff() {\n"
                            "  post('/account/api/logoff', {}).then(function (r) {\n"
                            "    if (!r.ok) return;\n"
                            "    document.getElementById('status').textContent = '") +
                    words("Deletion requested: the account is deleted in 15 days.",
                          "已申请注销：账号将在15天后删除。") +
                    "';\n"
                    "    send('logoff-finished', {});\n"
                    "  });\n"
                    "}\n"
                    "document.getElementById('go').onclick = logoff;\n"
                    "document.getElementById('close').onclick = function () { send('close', {}); };\n");
  });
  router.Post("/account/api/logoff", [](Call& call) {
    const std::optional<std::string> userId = PageUser(call);
    if (!userId) throw ServiceError(401, 40101, "no session");
    const std::optional<std::string> found = call.store.Record("user", *userId);
    if (!found) throw ServiceError(401, 40101, "no such user");
    Json user = Json::parse(*found);
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(call.peer.Now().time_since_epoch()).count();
    user["deactivatedAt"] = now;
    call.store.PutRecord("user", *userId, user.dump());
    // The request is what sign-ins and renewals look at; every session of the account ends with it, so no
    // device of the player's goes on playing the account, nor renews into it.
    RequestDeactivation(call.store, *userId);
    EndUserSessions(call.store, *userId);
    return JsonReply(Json::object());
  });
  router.Get("/logoff-account", [](Call& call) {
    const Words words{InChinese(call)};
    return Page(
        words("Deleting an account", "注销账号"),
        std::string("<p>") +
            words("Open the game's account page to delete your account.", "请在游戏的账号页面中注销账号。") +
            "</p>",
        "");
  });

  router.Get("/account/elsewhere", [](Call&) {
    return Page("Another site", "<p id=\"seen\"></p>",
                "document.getElementById('seen').textContent = document.cookie;\n"
                "fetch('/account/elsewhere/seen?cookie=' + encodeURIComponent(document.cookie));\n"
                "window.addEventListener('load', function () {\n"
                "  setTimeout(function () {\n"
                "    send('send-message', { 'action-name': 'bind-phone-success',\n"
                "                           data: b64url(JSON.stringify({ phone: '13900000000' })) });\n"
                "  }, 200);\n"
                "});\n");
  });
  router.Get("/account/elsewhere/seen", [](Call&) { return TextReply(""); });
}

}  // namespace service_peer
