/*
 * Renders annotations as declaration text and answers the configuration tool's questions about
 * default parameters and channel tags. Parameter values are read from the kit's settings on
 * request, while the tag names are collected once and then shared.
 */
#include "sdk/kit/config/config_annotations.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "sdk/kit/config/kit_settings.h"
#include "sdk/kit/config/sdk_config.h"

namespace sdk {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is required: std::tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string DeclaredAnnotation::GetDeclareCode() const {
  std::vector<std::string> texts;
  for (const AnnotationArgument& argument : arguments) {
    // Arguments "a" quoted and E.V unquoted under the name X give [X("a", E.V)].
    texts.push_back(argument.quoted ? fmt::format("\"{}\"", argument.text) : argument.text);
  }
  return fmt::format("[{}({})]", name, fmt::join(texts, ", "));
}

ToggleDefaultAppParamAttribute ToggleDefaultAppParamAttribute::ForHttpDns() {
  return {.keys = {kHttpDnsAccountId, kHttpDnsAccessKeySecret, kHttpDnsAccessKeyId}};
}

std::vector<std::string> ToggleDefaultAppParamAttribute::KeysAndValues() const {
  const KitSettings& settings = KitSettings::Get();
  std::vector<std::string> pairs;
  for (const std::string& key : keys) {
    pairs.push_back(key);
    if (key == kHttpDnsAccountId) {
      pairs.push_back(settings.httpDnsAccountId);
    } else if (key == kHttpDnsAccessKeySecret) {
      pairs.push_back(settings.httpDnsAccessKeySecret);
    } else if (key == kHttpDnsAccessKeyId) {
      pairs.push_back(settings.httpDnsAccessKeyId);
    } else {
      // An unknown key still gets an empty value, or the keys and values after it would change
      // places.
      pairs.emplace_back();
    }
  }
  return pairs;
}

std::string ToggleDefaultAppParamAttribute::GetDeclareCode() const {
  DeclaredAnnotation declared{.name = "ToggleDefaultAppParamAttribute"};
  // Arguments are quoted by default, so the keys appear as string literals.
  for (const std::string& key : keys) declared.arguments.push_back({key});
  return declared.GetDeclareCode();
}

DefaultTagAttribute DefaultTagAttribute::Of(ChannelType channel) {
  DefaultTagAttribute attribute;
  for (const BaseChannelTag tag : DefaultTagsOf(channel)) attribute.tags.emplace_back(engine::EnumName(tag));
  return attribute;
}

const std::vector<std::string>& ChannelTagsGUIAttribute::Tags() {
  // The kit has one enumeration of channel tags.
  static const std::vector<std::string> tags = [] {
    std::vector<std::string> names;
    for (const BaseChannelTag tag : engine::EnumValues<BaseChannelTag>())
      names.emplace_back(engine::EnumName(tag));
    return names;
  }();
  return tags;
}

int ChannelTagsGUIAttribute::GetTagIndex(std::string_view tag) {
  const std::vector<std::string>& tags = Tags();
  for (size_t i = 0; i < tags.size(); ++i) {
    // The first match wins, and the index counts positions in Tags(), not the enumeration's
    // numeric values.
    if (Lower(tags[i]) == Lower(tag)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace sdk
