// Annotations on the build configuration's members that only the configuration tool reads: which app and
// SDK parameters a value needs, what the tool adds when a switch is turned on, and how it draws a field.
#pragma once

#include <string>
#include <vector>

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

// Marks an enumeration whose values are channel tags.
struct ChannelTagAttribute {};

// The value names of every enumeration marked as channel tags.
struct ChannelTagsGUIAttribute {
  static const std::vector<std::string>& Tags();
  // Ignoring letter case; -1 for none.
  static int GetTagIndex(std::string_view tag);
};

}  // namespace sdk
