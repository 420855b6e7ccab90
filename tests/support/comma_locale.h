// A locale whose decimal separator is a comma, for tests of text that must read and write the same under
// every locale. Test machines often carry no such locale, so one is compiled into a folder of the test's own
// when none is installed; the test would otherwise pass in the C locale without showing anything.
#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

// Switches the whole process to a decimal-comma locale and answers whether it took effect.
inline bool UseCommaLocale() {
  for (const char* installed : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"}) {
    if (std::setlocale(LC_ALL, installed)) return true;
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("duskmere_comma_locale_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string command =
      "localedef -i de_DE -f ISO-8859-1 -c '" + (folder / "de_DE").string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder / "de_DE")) return false;
  ::setenv("LOCPATH", folder.c_str(), 1);
  const bool taken = std::setlocale(LC_ALL, "de_DE") != nullptr;
  ::unsetenv("LOCPATH");
  // The locale is mapped into the process by now; its files are no longer needed.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return taken && std::localeconv()->decimal_point[0] == ',';
}

}  // namespace testing_support
