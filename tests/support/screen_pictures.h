#pragma once
// A menu test that draws offscreen and saves what it shows, in each of the game's languages, under the build
// folder's pictures for a person to look at. For the game's tests only: it starts the game to its title.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/graphics.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/foundation/types/language.h"
#include "game/ui/menu_test.h"

namespace game {

class ScreenPictures : public engine::Drawn<MenuTest> {
 protected:
  // The pictures go into a folder named for their subject, such as "service pages".
  explicit ScreenPictures(std::string subject) { Subject() = std::move(subject); }

  // The screen as it is now, under its name and the short key of the language set.
  static void Picture(const std::string& name) {
    const Path folder = BuildDir() / "pictures" / Subject();
    std::filesystem::create_directories(folder);
    const std::string language = MultiLanguage::Instance()->CurrentLanguage()->shortKey;
    EXPECT_TRUE(Graphics::Screenshot().SavePng((folder / (name + "_" + language + ".png")).string()));
  }

  // Shows the screen in English and then in Chinese, each once the new language has settled, and leaves the
  // game in English.
  static void InEachLanguage(const std::function<void()>& show) {
    for (const Language* language : {Language::En(), Language::Sc()}) {
      MultiLanguage::Instance()->SetLanguage(language);
      Settle();
      show();
    }
    MultiLanguage::Instance()->SetLanguage(Language::En());
  }

 private:
  // Each test runs in a process of its own.
  static std::string& Subject() {
    static std::string subject;
    return subject;
  }
};

}  // namespace game
