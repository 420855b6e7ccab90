#pragma once

#include <unordered_map>
#include <variant>

#include "game/devtools/inspector/editable_function.h"
#include "game/devtools/inspector/editable_target.h"
#include "game/foundation/diagnostics/editable_object.h"

namespace game {

// What the inspector keeps for one object it shows: its entries in presentation order, its option lists,
// its count of changes that ask for a new layout, and the open and closed states of its foldouts and blocks.
class EditableObjectHandler {
 public:
  struct EditableObjectMemberInfo {
    using DrawObject =
        std::variant<std::unique_ptr<EditableTarget>, std::unique_ptr<EditableFunction>,
                     std::unique_ptr<EditableInstantGUIFunction>, std::unique_ptr<EditableLayout>>;
    int order = 0;
    DrawObject drawObj;
    std::optional<std::string> name;  // None for a layout token.
  };

  // `identityName` is "Game" in game and "Editor" elsewhere. The object learns of its handler, and forgets
  // it when the handler goes. The object must be fully set up: the targets read its values.
  EditableObjectHandler(EditableObject& object, std::string identityName);
  ~EditableObjectHandler();
  EditableObjectHandler(const EditableObjectHandler&) = delete;
  EditableObjectHandler& operator=(const EditableObjectHandler&) = delete;

  EditableObject& Object() const { return *obj; }
  const std::vector<EditableObjectMemberInfo>& MemberInfos() const { return memberInfos; }
  const std::string& IdentityFullName() const { return identityFullName; }

  std::vector<EditableObjectMemberInfo> GetMemberInfos(EditableObject& object);
  std::vector<EditableObjectMemberInfo> GetArrangedMemberInfos(
      EditableObject& object, const EditableObject::Arrangement& arrangement);
  std::optional<EditableObjectMemberInfo> TryGetEditableMemberInfo(const FieldInfo& member, bool isProperty);
  std::optional<EditableObjectMemberInfo> TryGetEditableMemberInfo(const FunctionInfo& member);

  // Option texts of an integer picked by index, and texts with their values. Both throw when the companion
  // is missing or of the wrong kind, and cache only what an annotation allows.
  std::vector<std::string> GetCustomOptionsInIndex(EditableTarget& target);
  std::vector<std::string> GetCustomOptions(EditableTarget& target, std::vector<Json>& values);
  // The options named so, for the developer settings' own drawers; none without such a companion.
  std::optional<EditableObject::OptionList> GetCustomOptions(std::string_view fullName, bool canCache);
  void ClearOptionsCache();

  void SetDirty() { ++dirtyCount; }
  int DirtyCount() const { return dirtyCount; }

  // Statuses by path. They outlive the handler: keyed by the identity and the object's type, they are there
  // again when the same kind of object is shown anew, as when the inspector's window reopens.
  bool GetBoolStatus(std::string_view path, bool defaultValue) const;
  void SetBoolStatus(std::string_view path, bool value);
  // Whether the stored status changed.
  bool TryUpdateBoolStatus(std::string_view path, bool value);
  // The same, and a real change asks for a new layout.
  bool CheckBoolStatus(std::string_view name, bool state);

 private:
  std::string Key(std::string_view path) const { return identityFullName + "/" + std::string(path); }

  EditableObject* obj;
  std::vector<EditableObjectMemberInfo> memberInfos;
  std::map<std::string, std::vector<std::string>, std::less<>> cachedIndexOptions;
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<Json>>, std::less<>>
      cachedCustomOptions;
  std::map<std::string, EditableObject::OptionList, std::less<>> cachedNamedOptions;
  int dirtyCount = 0;
  std::string identityName;
  std::string identityFullName;
  static inline std::unordered_map<std::string, bool> statuses;
};

namespace ReflectionHelper {
// The signature text of a provider without parameters, "Boolean Invoke( )", for the message of a dynamic
// block without one.
std::string GetDelegateDefinition(std::string_view resultType);
}  // namespace ReflectionHelper

}  // namespace game
