#include "engine/core/strings.h"
#include "engine/reflect/described.h"

namespace engine {
namespace {

// Works out the value of one enumerator, with C++'s precedence.
class ValueParser {
 public:
  ValueParser(std::string_view text, const EnumInfo& known) : text(text), known(known) {}

  int Whole() {
    const int value = Union();
    if (!Trim(text).empty()) Fail();
    return value;
  }

 private:
  int Union() {
    int value = Shift();
    while (Eat("|")) value |= Shift();
    return value;
  }

  int Shift() {
    int value = Sum();
    while (Eat("<<")) value <<= Sum();
    return value;
  }

  int Sum() {
    int value = Term();
    while (true) {
      if (Eat("+")) {
        value += Term();
      } else if (Eat("-")) {
        value -= Term();
      } else {
        return value;
      }
    }
  }

  int Term() {
    if (Eat("-")) return -Term();
    if (Eat("~")) return ~Term();
    if (Eat("(")) {
      const int value = Union();
      if (!Eat(")")) Fail();
      return value;
    }
    const std::string_view word = text.substr(0, text.find_first_of(" |<+-)"));
    text.remove_prefix(word.size());
    if (!word.empty() && std::isdigit(word[0]))
      return static_cast<int>(std::stoll(ReplaceAll(word, "'", ""), nullptr, 0));
    const std::optional<int> earlier = known.Parse(word);
    if (!earlier) Fail();
    return *earlier;
  }

  bool Eat(std::string_view token) {
    text = Trim(text);
    if (!text.starts_with(token)) return false;
    text.remove_prefix(token.size());
    return true;
  }

  [[noreturn]] void Fail() const {
    throw std::logic_error(fmt::format("cannot read a value of {}", known.name));
  }

  std::string_view text;
  const EnumInfo& known;
};

}  // namespace

EnumInfo::EnumInfo(std::string_view name, std::string_view declaration) : name(name) {
  int next = 0;
  while (!Trim(declaration).empty()) {
    const std::string_view member = declaration.substr(0, declaration.find(','));
    declaration.remove_prefix(std::min(member.size() + 1, declaration.size()));
    const size_t equals = member.find('=');
    if (equals != member.npos) next = ValueParser(member.substr(equals + 1), *this).Whole();
    members.push_back({Trim(member.substr(0, equals)), next++});
  }
}

std::string_view EnumInfo::NameOf(int value) const {
  const auto found = std::ranges::find(members, value, &Member::value);
  return found == members.end() ? std::string_view() : found->name;
}

std::string EnumInfo::ToText(int value) const {
  if (const std::string_view exact = NameOf(value); !exact.empty()) return std::string(exact);
  std::vector<std::string> flags;
  int unnamed = value;
  for (const Member& member : members) {
    if (!std::has_single_bit(static_cast<unsigned>(member.value)) || !(unnamed & member.value)) continue;
    flags.emplace_back(member.name);
    unnamed &= ~member.value;
  }
  return unnamed == 0 && !flags.empty() ? Join(flags, "|") : std::to_string(value);
}

std::optional<int> EnumInfo::Parse(std::string_view text) const {
  const size_t bar = text.find('|');
  const std::string_view word = Trim(text.substr(0, bar));
  const auto found = std::ranges::find(members, word, &Member::name);
  const std::optional<int> first = found == members.end() ? ParseInt(word) : found->value;
  if (!first || bar == text.npos) return first;
  const std::optional<int> rest = Parse(text.substr(bar + 1));
  return rest ? std::optional(*first | *rest) : std::nullopt;
}

}  // namespace engine
