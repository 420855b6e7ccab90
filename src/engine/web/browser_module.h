// What the web view and the browser module hand each other. The browser engine and its many libraries live in
// a module of their own, loaded when a page is first asked for, so that the game's start maps none of them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/web_view.h"

namespace engine {

// Lent by the game to the module: its log, its queue of callbacks for Pump, and its message parser.
struct BrowserHost {
  void (*log)(bool error, std::string_view message);
  void (*raise)(std::function<void()> callback);
  bool (*parseMessage)(std::string_view url, WebMessage& message);
};

struct BrowserModule {
  // Starts the browser against the display; false when it cannot be reached.
  bool (*start)();
  std::unique_ptr<WebView> (*create)(const WebViewOptions& options);
  void (*trustAuthorityForHosts)(const std::filesystem::path& caFile, std::vector<std::string> hosts);
  void (*clearCookies)();
  void (*clearCache)();
  void (*setLanguages)(const std::vector<std::string>& languages);
  // Turns the browser's event loop a bounded number of times without waiting.
  void (*turn)();
  // The browser's own connection to an X display (an Xlib Display), or null on any other.
  void* (*xDisplay)();
};

inline constexpr const char* kBrowserModuleFile = "libduskmere_browser.so";
inline constexpr const char* kBrowserModuleEntry = "DuskmereBrowserModule";
using BrowserModuleEntry = const BrowserModule* (*)(const BrowserHost* host);

}  // namespace engine
