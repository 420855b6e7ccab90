// Checks what a player types into the account windows before anything is sent: phone numbers, e-mail
// addresses, six-digit codes and new passwords. Pure functions of their input; the patterns are matched by
// hand, since the standard expressions lack look-behind-free Unicode word classes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sdk/kit/config/game_config.h"

namespace sdk::accounts {

class RegexUtil {
 public:
  static constexpr std::string_view PhoneNumberRegex = "^[1][0,1,2,3,4,5,6,7,8,9][0-9]{9}$";
  static constexpr std::string_view EmailRegex =
      "^([\\w-\\.]+)@((\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.)|(([\\w-]+\\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})"
      "(\\]?)$";
  static constexpr std::string_view SixNumberRegex = "^[0-9]{6}$";

  // False for none or an empty text.
  static bool IsPhoneNumber(const std::optional<std::string>& text);
  static bool IsEmail(const std::optional<std::string>& text);
  static bool IsSixNumber(const std::optional<std::string>& text);
  // Everything from the last "@" on in lower case, the same on every device.
  static std::string EmailToLowerCase(std::string_view text);

  // A localised text by term with its built-in default; the account texts' table when one is installed.
  using TermLookup = std::string (*)(std::string_view term, std::string_view fallback);
  static TermLookup Terms;

  // Rules absent mean the plain rule. `errorMessage` gets the message of the last failing check.
  static bool ValidatePassword(std::string_view userInput, std::string& errorMessage,
                               const std::optional<AdditionalRules>& rules);

 private:
  // Each leaves `message` alone when its check passes.
  static bool CheckPasswordLength(std::string_view userInput, bool complex, std::string& message);
  static bool CheckPasswordFormatByToggle(std::string_view userInput, bool complex, std::string& message);
};

}  // namespace sdk::accounts
