// Annotations on the build configuration's members that only the configuration tool reads: which app and
// SDK parameters a value needs, what the tool adds when a switch is turned on, and how it draws a field.
#pragma once

#include <string>
#include <vector>

#include "sdk/kit/config/sdk_config.h"

namespace sdk {

// One argument as declaration text: a text in double quotes, an enumeration value as Enum.Value.
struct AnnotationArgument {
  std::string text;
  bool quoted = true;
};

// The annotations that render themselves as declaration text: "[Name(arguments)]".
struct DeclaredAnnotation {
  std::string name;
  std::vector<AnnotationArgument> arguments;

  std::string GetDeclareCode() const;
};

// App parameters that the tool adds, with their values, when a switch is turned on. On `usePDns` those of the
// HTTPDNS service account, whose values come from the kit's settings and nowhere else.
struct ToggleDefaultAppParamAttribute {
  static constexpr const char* kHttpDnsAccountId = "accountID";
  static constexpr const char* kHttpDnsAccessKeySecret = "accessKeySecret";
  static constexpr const char* kHttpDnsAccessKeyId = "accessKeyId";

  std::vector<std::string> keys;

  static ToggleDefaultAppParamAttribute ForHttpDns();
  // Keys and values alternating, the values as the settings give them now.
  std::vector<std::string> KeysAndValues() const;
  // The keys only: a declaration never carries a secret.
  std::string GetDeclareCode() const;
};

struct RequireAppParamAttribute : DeclaredAnnotation {};
struct RequireSdkParamAttribute : DeclaredAnnotation {};
struct ManifestValueAttribute : DeclaredAnnotation {};
struct ManifestPlaceholdersAttribute : DeclaredAnnotation {};
struct RequireAndroidAttribute : DeclaredAnnotation {};
struct RequireEngineSdkAttribute : DeclaredAnnotation {};

// Game-side agents that a value needs, by their enumeration value's name.
struct RequireAccountAttribute {
  std::vector<std::string> agents;
};
struct RequireAdAttribute {
  std::vector<std::string> agents;
};
struct RequireSpecialAttribute {
  std::vector<std::string> agents;
};

// The default tags of a channel type: International for the stores abroad, Polymerize for the aggregator.
struct DefaultTagAttribute {
  std::vector<std::string> tags;

  static DefaultTagAttribute Of(ChannelType channel);
};

// Marks an enumeration whose values are channel tags.
struct ChannelTagAttribute {};

// The text names a resource of this type, such as an image.
struct ResourceFieldAttribute {
  std::string resourceType;
};
struct ConfigLabelTextAttribute {
  std::string label;
};
struct ConfigPropertyOrderAttribute {
  int order = 0;
};

// How the tool draws a field; they carry nothing.
struct ChannelNameGUIAttribute {};
struct ActivateAttribute {};
struct SdkParamAttribute {};
struct AppParamAttribute {};
struct EngineSdkInfosGUIAttribute {};
struct LimitChangeTextAttribute {};

// The value names of every enumeration marked as channel tags.
struct ChannelTagsGUIAttribute {
  static const std::vector<std::string>& Tags();
  // Ignoring letter case; -1 for none.
  static int GetTagIndex(std::string_view tag);
};

}  // namespace sdk
