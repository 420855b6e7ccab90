#pragma once

#include <unordered_map>

#include "game/devtools/editable_object.h"

namespace game {

// What the inspector keeps for one object it shows: its option lists, its count of changes that ask for a new
// layout, and the open and closed states of its foldouts and blocks.
class EditableObjectHandler {
 public:
  // `identityName` is "Game" in game and "Editor" elsewhere. The object learns of its handler, and forgets
  // it when the handler goes.
  EditableObjectHandler(EditableObject& object, std::string identityName);
  ~EditableObjectHandler();
  EditableObjectHandler(const EditableObjectHandler&) = delete;
  EditableObjectHandler& operator=(const EditableObjectHandler&) = delete;

  EditableObject& Object() const { return *obj; }
  const std::string& IdentityFullName() const { return identityFullName; }

  // The choices named so, from the object's companion. None when it has no such companion. A cacheable list
  // is fetched once, until ClearOptionsCache.
  std::optional<EditableObject::OptionList> GetCustomOptions(std::string_view fullName, bool canCache);
  void ClearOptionsCache() { cachedCustomOptions.clear(); }

  void SetDirty() { ++dirtyCount; }
  int DirtyCount() const { return dirtyCount; }

  // Statuses by path, kept for the handler's life.
  bool GetBoolStatus(std::string_view path, bool defaultValue) const;
  void SetBoolStatus(std::string_view path, bool value);
  // Whether the stored status changed.
  bool TryUpdateBoolStatus(std::string_view path, bool value);
  // The same, and a real change asks for a new layout.
  bool CheckBoolStatus(std::string_view path, bool value);

 private:
  std::string Key(std::string_view path) const { return identityFullName + "/" + std::string(path); }

  EditableObject* obj;
  std::string identityName;
  std::string identityFullName;
  std::map<std::string, EditableObject::OptionList, std::less<>> cachedCustomOptions;
  std::unordered_map<std::string, bool> statuses;
  int dirtyCount = 0;
};

}  // namespace game
