#include "game/devtools/inspector/editable_object_handler.h"

#include "engine/reflect/type_info.h"

namespace game {

EditableObjectHandler::EditableObjectHandler(EditableObject& object, std::string identityName)
    : obj(&object),
      identityName(std::move(identityName)),
      identityFullName(this->identityName + "/" + std::string(object.GetType().name)) {
  obj->Handler = this;
}

EditableObjectHandler::~EditableObjectHandler() {
  if (obj->Handler == this) obj->Handler = nullptr;
}

std::optional<EditableObject::OptionList> EditableObjectHandler::GetCustomOptions(std::string_view fullName,
                                                                                  bool canCache) {
  if (canCache) {
    if (auto cached = cachedCustomOptions.find(fullName); cached != cachedCustomOptions.end())
      return cached->second;
  }
  std::optional<EditableObject::OptionList> options = obj->GetOptions(fullName);
  if (options && canCache) cachedCustomOptions.emplace(fullName, *options);
  return options;
}

bool EditableObjectHandler::GetBoolStatus(std::string_view path, bool defaultValue) const {
  const auto found = statuses.find(Key(path));
  return found == statuses.end() ? defaultValue : found->second;
}

void EditableObjectHandler::SetBoolStatus(std::string_view path, bool value) { statuses[Key(path)] = value; }

bool EditableObjectHandler::TryUpdateBoolStatus(std::string_view path, bool value) {
  if (GetBoolStatus(path, false) == value) return false;
  SetBoolStatus(path, value);
  return true;
}

bool EditableObjectHandler::CheckBoolStatus(std::string_view path, bool value) {
  const bool changed = TryUpdateBoolStatus(path, value);
  if (changed) SetDirty();
  return changed;
}

}  // namespace game
