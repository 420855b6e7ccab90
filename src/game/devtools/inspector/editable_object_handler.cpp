/*
 * Turns an object's annotated members into the ordered entries that an inspector window draws, and
 * serves the lookups made while they are drawn. The constructor builds the list, either from each
 * member's own order or from an arrangement on the type, and both ways end in a stable sort.
 * Option lists come from companion members and are cached in the handler until ClearOptionsCache.
 * Foldout states live in a map that handlers share, and a change made through CheckBoolStatus
 * raises the dirty count that a drawer compares with its own.
 */
#include "game/devtools/inspector/editable_object_handler.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/reflect/type_info.h"
#include "game/devtools/inspector/reflection_helper.h"

namespace game {

// The full name reads the member through this->, because the parameter of the same name has been
// moved from by then; identityName must therefore stay declared before identityFullName. Identity
// "Game" and a type Foo give "Game/Foo".
EditableObjectHandler::EditableObjectHandler(EditableObject& object, std::string identityName)
    : obj(&object),
      identityName(std::move(identityName)),
      identityFullName(this->identityName + "/" + std::string(object.GetType().name)) {
  // Building the entries hands *this to the targets, so it runs in the body, when the other fields
  // are initialised.
  memberInfos = GetMemberInfos(object);
  obj->Handler = this;
}

EditableObjectHandler::~EditableObjectHandler() {
  // A newer handler may have registered itself with the same object; clearing only our own pointer
  // leaves that one in place.
  if (obj->Handler == this) obj->Handler = nullptr;
}

// The next request reads the companions again. The dirty count is not touched, so a caller that
// wants a new layout must also call SetDirty.
void EditableObjectHandler::ClearOptionsCache() {
  cachedIndexOptions.clear();
  cachedCustomOptions.clear();
  cachedNamedOptions.clear();
}

namespace {
EditableLayout::MemberKind KindOf(const FieldInfo& field) {
  return field.getter ? EditableLayout::MemberKind::Property : EditableLayout::MemberKind::Field;
}
}  // namespace

// Members with the same order end up in no defined order; the description's own order is kept for them.
std::vector<EditableObjectHandler::EditableObjectMemberInfo> EditableObjectHandler::GetMemberInfos(
    EditableObject& object) {
  const TypeInfo& type = object.GetType();
  if (const auto* arrangement = type.Annotation<EditableObject::Arrangement>())
    return GetArrangedMemberInfos(object, *arrangement);
  std::vector<EditableObjectMemberInfo> infos;
  const auto addLayouts = [&](const Annotated& member, EditableLayout::MemberKind kind) {
    // One member can carry several layout annotations, such as two blocks that begin at it, and
    // each becomes an entry of its own.
    for (const std::any& annotation : member.annotations) {
      if (const auto* layout = std::any_cast<EditableObject::LayoutAttribute>(&annotation)) {
        infos.push_back(
            {layout->Order, std::make_unique<EditableLayout>(object, *layout, member, kind), std::nullopt});
      }
    }
  };
  // Tokens are pushed before the member that carries them, and the stable sort keeps this for
  // equal orders: a token and its member, both of order 10, come out token first.
  for (const FieldInfo& field : type.fields) {
    addLayouts(field, KindOf(field));
    if (auto info = TryGetEditableMemberInfo(field, static_cast<bool>(field.getter)))
      infos.push_back(std::move(*info));
  }
  for (const FunctionInfo& function : type.functions) {
    addLayouts(function, EditableLayout::MemberKind::Function);
    if (auto info = TryGetEditableMemberInfo(function)) infos.push_back(std::move(*info));
  }
  std::ranges::stable_sort(infos, {}, &EditableObjectMemberInfo::order);
  return infos;
}

// A name that the arrangement gives and the type lacks is a mistake in the description: it throws, as a
// dynamic block without its condition does.
std::vector<EditableObjectHandler::EditableObjectMemberInfo> EditableObjectHandler::GetArrangedMemberInfos(
    EditableObject& object, const EditableObject::Arrangement& arrangement) {
  using Layout = EditableObject::Layout;
  const TypeInfo& type = object.GetType();
  const auto& entries = arrangement.entries;
  // A field wins over a function of the same name. The pointer is to the Annotated base, and the
  // kind beside it tells the caller which type to cast back to.
  const auto require = [&](std::string_view name) -> std::pair<const Annotated*, EditableLayout::MemberKind> {
    if (const FieldInfo* field = type.FindField(name)) return {field, KindOf(*field)};
    if (const FunctionInfo* function = type.FindFunction(name))
      return {function, EditableLayout::MemberKind::Function};
    throw std::runtime_error(fmt::format("{}的布局中没有成员: {}", type.name, name));
  };
  // The member that carries the token at `index`.
  const auto carrier = [&](size_t index) {
    // A dynamic block names its member itself. Other tokens take the next named entry or, when
    // none follows, the nearest one before: in [token, A, token] both tokens are carried by A.
    if (entries[index].token == Layout::BeginDynamicContent) return require(entries[index].text);
    for (size_t next = index + 1; next < entries.size(); ++next)
      if (!entries[next].token) return require(entries[next].text);
    for (size_t before = index; before-- > 0;)
      if (!entries[before].token) return require(entries[before].text);
    throw std::runtime_error(fmt::format("{}的布局中没有成员", type.name));
  };

  std::vector<EditableObjectMemberInfo> infos;
  std::set<std::string_view> arranged;
  for (size_t i = 0; i < entries.size(); ++i) {
    const int order = static_cast<int>(i) * 10;
    if (const std::optional<Layout> token = entries[i].token) {
      // The text of a dynamic block is the name that carrier has looked up, so it is not passed on
      // as content.
      const std::string_view content = token == Layout::BeginDynamicContent ? "" : entries[i].text;
      const auto [member, kind] = carrier(i);
      infos.push_back({order,
                       std::make_unique<EditableLayout>(
                           object, EditableObject::LayoutAttribute(*token, content, order), *member, kind),
                       std::nullopt});
      continue;
    }
    const auto [member, kind] = require(entries[i].text);
    std::optional<EditableObjectMemberInfo> info =
        kind == EditableLayout::MemberKind::Function
            ? TryGetEditableMemberInfo(*static_cast<const FunctionInfo*>(member))
            : TryGetEditableMemberInfo(*static_cast<const FieldInfo*>(member),
                                       kind == EditableLayout::MemberKind::Property);
    if (!info)
      throw std::runtime_error(fmt::format("{}的布局中的成员不可显示: {}", type.name, entries[i].text));
    // The place in the arrangement replaces the order given by the member's own annotation.
    info->order = order;
    infos.push_back(std::move(*info));
    arranged.insert(entries[i].text);
  }
  // Members that the arrangement leaves out follow it in their own order: with three entries at 0,
  // 10 and 20, rest is 30 and a member of order 5 lands at 35. An order below -10 would still fall
  // among the arranged ones, as -15 gives 15.
  const int rest = static_cast<int>(entries.size()) * 10;
  const auto addRest = [&](std::optional<EditableObjectMemberInfo> info, std::string_view name) {
    if (!info || arranged.contains(name)) return;
    info->order += rest;
    infos.push_back(std::move(*info));
  };
  // Layout annotations on members are not read here: once a type has an arrangement, its tokens
  // come from there alone.
  for (const FieldInfo& field : type.fields)
    addRest(TryGetEditableMemberInfo(field, static_cast<bool>(field.getter)), field.name);
  for (const FunctionInfo& function : type.functions)
    addRest(TryGetEditableMemberInfo(function), function.name);
  std::ranges::stable_sort(infos, {}, &EditableObjectMemberInfo::order);
  return infos;
}

std::optional<EditableObjectHandler::EditableObjectMemberInfo>
EditableObjectHandler::TryGetEditableMemberInfo(const FieldInfo& member, bool isProperty) {
  const auto* attribute = member.Annotation<EditableObject::PropertyAttribute>();
  if (!attribute) return std::nullopt;
  EditableObjectMemberInfo info{attribute->Order, {}, std::string(member.name)};
  if (isProperty) {
    info.drawObj = std::make_unique<EditableRootProperty>(*obj, *this, member, *attribute);
  } else {
    info.drawObj = std::make_unique<EditableRootField>(*obj, *this, member, *attribute);
  }
  return info;
}

// A function button takes precedence over an instant GUI function on the same function.
std::optional<EditableObjectHandler::EditableObjectMemberInfo>
EditableObjectHandler::TryGetEditableMemberInfo(const FunctionInfo& member) {
  if (const auto* button = member.Annotation<EditableObject::FunctionAttribute>()) {
    return EditableObjectMemberInfo{button->Order,
                                    std::make_unique<EditableFunction>(*obj, *this, member, *button),
                                    std::string(member.name)};
  }
  if (const auto* gui = member.Annotation<EditableObject::InstantGUIFunctionAttribute>()) {
    return EditableObjectMemberInfo{gui->Order,
                                    std::make_unique<EditableInstantGUIFunction>(*obj, *this, member, *gui),
                                    std::string(member.name)};
  }
  return std::nullopt;
}

namespace {

const FieldInfo& RequireCompanion(const EditableObject& object, const std::string& name) {
  return ReflectionHelper::GetMethod(object.GetType(), name, kValueOf<EditableObject::OptionList>);
}

// The list is copied inside the callback, the only place where the pointer is handed over. The
// cast relies on the field having been looked up as an OptionList, which RequireCompanion does.
EditableObject::OptionList ReadOptions(const EditableObject& object, const FieldInfo& field) {
  EditableObject::OptionList options;
  field.Get(object.GetType().WholeObject(object),
            [&](const void* value) { options = *static_cast<const EditableObject::OptionList*>(value); });
  return options;
}

}  // namespace

// The annotation names the companion or, failing that, the member does: Speed is served by
// GetOptions_Speed. It is looked up on the handler's object, while the overload that fills values
// looks on the target's owner.
std::vector<std::string> EditableObjectHandler::GetCustomOptionsInIndex(EditableTarget& target) {
  const auto* attribute = target.GetConstraintAttribute<EditableObject::IntOptionsAttribute>();
  const std::string shortName(attribute && !attribute->name.empty() ? attribute->name : target.SourceName());
  const bool canCache = attribute && attribute->CanCache;
  if (canCache) {
    if (const auto cached = cachedIndexOptions.find(shortName); cached != cachedIndexOptions.end())
      return cached->second;
  }
  std::vector<std::string> texts = ReadOptions(*obj, RequireCompanion(*obj, "GetOptions_" + shortName)).texts;
  if (canCache) cachedIndexOptions.emplace(shortName, texts);
  return texts;
}

// Texts and values match index by index, and a cache hit fills both just as a fresh read does. The
// cache key is the companion's name alone, so targets that name the same companion share one list.
std::vector<std::string> EditableObjectHandler::GetCustomOptions(EditableTarget& target,
                                                                 std::vector<Json>& values) {
  const auto* attribute = target.GetConstraintAttribute<EditableObject::CustomOptionsAttribute>();
  const std::string fullName = attribute && !attribute->FullName.empty()
                                   ? attribute->FullName
                                   : "GetOptions_" + std::string(target.SourceName());
  const bool canCache = attribute && attribute->CanCache;
  if (canCache) {
    if (const auto cached = cachedCustomOptions.find(fullName); cached != cachedCustomOptions.end()) {
      values = cached->second.second;
      return cached->second.first;
    }
  }
  const EditableObject::OptionList options =
      ReadOptions(target.Owner(), RequireCompanion(target.Owner(), fullName));
  values.clear();
  for (const std::string& value : options.values) values.push_back(ParseJson(value, fullName));
  if (canCache) cachedCustomOptions.emplace(fullName, std::pair(options.texts, values));
  return options.texts;
}

std::optional<EditableObject::OptionList> EditableObjectHandler::GetCustomOptions(std::string_view fullName,
                                                                                  bool canCache) {
  if (canCache) {
    if (auto cached = cachedNamedOptions.find(fullName); cached != cachedNamedOptions.end())
      return cached->second;
  }
  std::optional<EditableObject::OptionList> options = obj->GetOptions(fullName);
  // A missing list is not cached, so its name is asked for again at the next call.
  if (options && canCache) cachedNamedOptions.emplace(fullName, *options);
  return options;
}

bool EditableObjectHandler::GetBoolStatus(std::string_view path, bool defaultValue) const {
  const auto found = statuses.find(Key(path));
  return found == statuses.end() ? defaultValue : found->second;
}

void EditableObjectHandler::SetBoolStatus(std::string_view path, bool value) { statuses[Key(path)] = value; }

// An unseen path counts as false: a first false stores nothing and reports no change, while a
// first true is stored and reported.
bool EditableObjectHandler::TryUpdateBoolStatus(std::string_view path, bool value) {
  if (GetBoolStatus(path, false) == value) return false;
  SetBoolStatus(path, value);
  return true;
}

// Calling this at every event with the same state is harmless to the layout: only a switch raises
// the dirty count and so makes the drawer's NeedRepaint true.
bool EditableObjectHandler::CheckBoolStatus(std::string_view name, bool state) {
  const bool changed = TryUpdateBoolStatus(name, state);
  if (changed) SetDirty();
  return changed;
}

namespace ReflectionHelper {
std::string GetDelegateDefinition(std::string_view resultType) {
  return GetMethodDefinition(resultType, "Invoke");
}
}  // namespace ReflectionHelper

}  // namespace game
