/*
 * Checks phone numbers, e-mail addresses, six-digit codes and passwords by hand-written scans that
 * follow regular-expression rules. Text comes in as UTF-8; the ASCII-only checks work on bytes,
 * while addresses and passwords are first decoded to code points. The password checks write a
 * message for the player, looked up through the shared RegexUtil::Terms. ValidatePassword runs the
 * single password checks in a fixed order, and a later failure overwrites an earlier message.
 */
#include "sdk/accounts/regex_util.h"

#include <vector>

namespace sdk::accounts {
namespace {

std::string DefaultTerm(std::string_view, std::string_view fallback) { return std::string(fallback); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "$" also matches before one final line feed.
std::string_view WithoutFinalLineFeed(std::string_view text) {
  // Just one line feed is dropped: "123456\n" passes as a six-digit code, "123456\n\n" does not.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return text;
}

// The text's code points; a broken sequence counts its bytes one by one.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte give the sequence's length. Zero marks a byte that cannot
    // start one, which is replaced by U+FFFD below, as is a sequence cut off by the end of the
    // text.
    const int length = byte < 0x80         ? 1
                       : (byte >> 5) == 6  ? 2
                       : (byte >> 4) == 14 ? 3
                       : (byte >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the first byte's payload, and each further byte adds six bits. For C3 A9 the
    // length is 2: C3 & 1F is 3, then 3 << 6 | 29 gives E9, the letter é.
    char32_t point = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(point);
    i += length;
  }
  return out;
}

bool IsSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Letters and digits of any script and the underscore. Outside ASCII everything but spaces and the general
// punctuation block counts, which is what a player types into an address.
bool IsWord(char32_t c) {
  if (c < 0x80) return IsAsciiLetter(static_cast<char>(c)) || IsDigit(static_cast<char>(c)) || c == '_';
  return !IsSpace(c) && !(c >= 0x2000 && c <= 0x206F) && !(c >= 0x3000 && c <= 0x303F) && c != 0xFFFD;
}

bool AllWordOr(std::string_view text, std::string_view extra) {
  // An empty part fails, which is what rejects "@b.com" and the doubled dot in "a@b..com".
  if (text.empty()) return false;
  for (char32_t c : CodePoints(text)) {
    if (!IsWord(c) && !(c < 0x80 && extra.find(static_cast<char>(c)) != std::string_view::npos)) return false;
  }
  return true;
}

bool Digits(std::string_view text, size_t least, size_t most) {
  if (text.size() < least || text.size() > most) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The top level: two to four ASCII letters or one to three digits, then an optional "]".
bool TopLevel(std::string_view text) {
  if (!text.empty() && text.back() == ']') text.remove_suffix(1);
  if (Digits(text, 1, 3)) return true;
  if (text.size() < 2 || text.size() > 4) return false;
  for (char c : text) {
    if (!IsAsciiLetter(c)) return false;
  }
  return true;
}

bool Domain(std::string_view domain) {
  if (domain.starts_with('[')) {
    std::string_view rest = domain.substr(1);
    for (int part = 0; part < 3; ++part) {
      const size_t dot = rest.find('.');
      if (dot == std::string_view::npos || !Digits(rest.substr(0, dot), 1, 3)) return false;
      rest.remove_prefix(dot + 1);
    }
    return TopLevel(rest);
  }
  const size_t last = domain.rfind('.');
  if (last == std::string_view::npos || !TopLevel(domain.substr(last + 1))) return false;
  // The final dot stays in, so each label ends in one and the search in the loop always finds it.
  // "mail.example.com" leaves "mail.example.", read as "mail" and then "example".
  std::string_view labels = domain.substr(0, last + 1);
  while (!labels.empty()) {
    const size_t dot = labels.find('.');
    if (!AllWordOr(labels.substr(0, dot), "-")) return false;
    labels.remove_prefix(dot + 1);
  }
  return true;
}

// The text up to its first line feed, which is what "." can run over.
std::vector<char32_t> FirstLine(std::string_view text) {
  std::vector<char32_t> points = CodePoints(text);
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i] == '\n') {
      points.resize(i);
      break;
    }
  }
  return points;
}

// Counts UTF-16 units, so a character above U+FFFF, such as most emoji, counts as two towards the
// password limits.
size_t Utf16Length(const std::vector<char32_t>& points) {
  size_t length = 0;
  for (char32_t c : points) length += c >= 0x10000 ? 2 : 1;
  return length;
}

template <class Test>
bool Any(const std::vector<char32_t>& points, Test test) {
  for (char32_t c : points) {
    if (test(c)) return true;
  }
  return false;
}

bool IsSpecial(char32_t c) {
  return c < 0x80 && c != '\\' &&
         std::string_view("!\"#$%&'()*+,-./:;<=>?@[]^_`{|}~").find(static_cast<char>(c)) !=
             std::string_view::npos;
}

char32_t ToLowerInvariant(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
    // In this block capital and small letters alternate, but which of them is even changes by
    // range: 0x100 becomes 0x101, while 0x139 becomes 0x13A. The excluded code points do not fit
    // the pairs.
    const bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    if (evenUpper && c % 2 == 0) return c + 1;
    if (!evenUpper && ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 1) return c + 1;
  }
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Starts with the lookup that ignores the key and returns the built-in text, so the checks give a
// message even with no localisation set.
RegexUtil::TermLookup RegexUtil::Terms = &DefaultTerm;

bool RegexUtil::IsPhoneNumber(const std::optional<std::string>& text) {
  if (!text || text->empty()) return false;
  const std::string_view value = WithoutFinalLineFeed(*text);
  if (value.size() != 11 || value[0] != '1') return false;
  if (!IsDigit(value[1]) && value[1] != ',') return false;  // The pattern's class lists "," too.
  return Digits(value.substr(2), 9, 9);
}

bool RegexUtil::IsEmail(const std::optional<std::string>& text) {
  if (!text || text->empty()) return false;
  const std::string_view value = WithoutFinalLineFeed(*text);
  const size_t at = value.find('@');
  if (at == std::string_view::npos) return false;
  return AllWordOr(value.substr(0, at), "-.") && Domain(value.substr(at + 1));
}

bool RegexUtil::IsSixNumber(const std::optional<std::string>& text) {
  if (!text || text->empty()) return false;
  return Digits(WithoutFinalLineFeed(*text), 6, 6);
}

// Lower case by the invariant rules, never the device's culture: a dotted capital I stays an "i".
std::string RegexUtil::EmailToLowerCase(std::string_view text) {
  const size_t at = text.rfind('@');
  if (at == std::string_view::npos || at == 0) return std::string(text);
  std::string out(text.substr(0, at));
  for (char32_t c : CodePoints(text.substr(at))) AppendUtf8(out, ToLowerInvariant(c));
  return out;
}

static std::string RuleMessage(bool complex) {
  return complex ? RegexUtil::Terms("account/password_special_invalid",
                                    "密码不少于八个字符，必须包含大小写字母，并包含数字或特殊字符")
                 : RegexUtil::Terms("account/password_len_invalid", "密码不少于八个字符，必须包含字母和数字");
}

// A text of exactly 32 characters is still within the limit; "too long" is 33 or more.
bool RegexUtil::CheckPasswordLength(std::string_view userInput, bool complex, std::string& message) {
  const std::vector<char32_t> whole = CodePoints(WithoutFinalLineFeed(userInput));
  const bool oneLine = !Any(whole, [](char32_t c) { return c == '\n'; });
  const size_t length = Utf16Length(whole);
  // The message is written only on failure, so one left by an earlier check survives a pass. Five
  // characters give the rule's text, 33 the too-long text.
  if (oneLine && length >= 8 && length <= 32) return true;
  message = Utf16Length(FirstLine(userInput)) >= 32
                ? Terms("cloudsave/pass_long", "密码长度过长，不能超过32位")
                : RuleMessage(complex);
  return false;
}

bool RegexUtil::CheckPasswordFormatByToggle(std::string_view userInput, bool complex, std::string& message) {
  // Only the first line is searched, and only ASCII letters and digits count. "abcdefg1" meets the
  // simple rule; the complex one also wants a capital.
  const std::vector<char32_t> line = FirstLine(userInput);
  auto lower = [](char32_t c) { return c >= 'a' && c <= 'z'; };
  auto upper = [](char32_t c) { return c >= 'A' && c <= 'Z'; };
  auto digit = [](char32_t c) { return c >= '0' && c <= '9'; };
  const bool composed =
      complex ? Any(line, lower) && Any(line, upper) && (Any(line, digit) || Any(line, IsSpecial))
              : (Any(line, lower) || Any(line, upper)) && Any(line, digit);
  if (!composed) message = RuleMessage(complex);
  return composed;
}

// Every check runs, in this order, and the last one that fails names the message.
bool RegexUtil::ValidatePassword(std::string_view userInput, std::string& errorMessage,
                                 const std::optional<AdditionalRules>& rules) {
  const bool complex = rules && rules->UseComplexPasswordCheck;
  std::string message;
  bool acceptable = true;
  if (Any(CodePoints(userInput), IsSpace)) {
    acceptable = false;
    message = Terms("cloudsave/password_cannot_contain_blank", "密码格式错误，请确保密码中不含空格");
  }
  // The call stands before "&& acceptable" so that it runs even after a failure; the other way
  // round it would be skipped. For "abc 1" the space sets the first message, then the length of 5
  // replaces it. On success errorMessage ends up empty.
  acceptable = CheckPasswordLength(userInput, complex, message) && acceptable;
  acceptable = CheckPasswordFormatByToggle(userInput, complex, message) && acceptable;
  errorMessage = message;
  return acceptable;
}

}  // namespace sdk::accounts
