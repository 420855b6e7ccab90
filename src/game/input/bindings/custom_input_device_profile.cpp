/*
 * Edits a gamepad profile through working lists and converts it to and from JSON. A pass is
 * BeginMapping, any number of additions, then EndMapping, which puts the working lists in place of
 * the live ones; until then the live mappings are untouched. Writing and reading share one table
 * of paths in ForEachMember, so both directions stay in step.
 */
#include "game/input/bindings/custom_input_device_profile.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/json.h"

namespace game {
namespace {

using Mapping = GamepadControlMapping;
using OrderedJson = nlohmann::ordered_json;

// Visits each member with its path in the file, in the file's order.
template <class M>
void ForEachMember(M& mapping, auto visit) {
  // A member missing from this table is neither saved nor loaded, and a changed path makes
  // existing files fall back to the default for it.
  visit("/Name", mapping.name);
  visit("/Invert", mapping.invert);
  visit("/Scale", mapping.scale);
  visit("/Raw", mapping.raw);
  visit("/Passive", mapping.passive);
  visit("/IgnoreInitialZeroValue", mapping.ignoreInitialZeroValue);
  visit("/Sensitivity", mapping.sensitivity);
  visit("/LowerDeadZone", mapping.lowerDeadZone);
  visit("/UpperDeadZone", mapping.upperDeadZone);
  visit("/Source/SourceType", mapping.source.type);
  visit("/Source/Index", mapping.source.index);
  visit("/Target", mapping.target);
  visit("/SourceRange", mapping.sourceRange);
  visit("/TargetRange", mapping.targetRange);
}

OrderedJson WriteMappings(const std::vector<Mapping>& mappings) {
  OrderedJson list = OrderedJson::array();
  for (const Mapping& mapping : mappings) {
    OrderedJson& entry = list.emplace_back();
    ForEachMember(mapping, [&](const char* path, const auto& member) {
      // Assigning through a pointer creates the objects on the way, so "/Source/Index" makes
      // "Source" when it is not there yet.
      entry[OrderedJson::json_pointer(path)] = member;
    });
  }
  return list;
}

std::vector<Mapping> ReadMappings(const OrderedJson& profile, const char* key) {
  std::vector<Mapping> mappings;
  // A missing list reads as null, which iterates as empty.
  for (const OrderedJson& entry : profile.value(key, OrderedJson())) {
    ForEachMember(mappings.emplace_back(), [&](const char* path, auto& member) {
      // The member's own initial value is the fallback, so an absent entry keeps its default.
      member = entry.value(OrderedJson::json_pointer(path), member);
    });
  }
  return mappings;
}

}  // namespace

void CustomInputDeviceProfile::Init(std::string deviceName, GamepadDeviceStyle deviceStyle) {
  name = std::move(deviceName);
  style = deviceStyle;
}

void CustomInputDeviceProfile::BeginMapping(bool isManual) {
  // Both working lists are replaced, which also drops what an abandoned pass left behind.
  tempMappings = isManual ? buttonMappings : std::vector<Mapping>();
  tempAnalogMappings = isManual ? analogMappings : std::vector<Mapping>();
}

void CustomInputDeviceProfile::AddMapping(GamepadControl target, GamepadControl source, int sign) {
  // Resolved first, because the final target decides the mapping's name, its list and which older
  // mappings it displaces.
  if (target == GamepadControl::LeftCommand) target = LeftCommandOf(style);
  if (target == GamepadControl::RightCommand) target = RightCommandOf(style);

  Mapping mapping{.name = EnumText(target), .target = target};
  if (IsDirectionControl(target)) mapping.targetRange = Mapping::Range::ZeroToOne;
  if (sign == 0) {
    mapping.source = {Mapping::SourceType::Button, source - GamepadControl::Button0};
  } else {
    mapping.source = {Mapping::SourceType::Analog, source - GamepadControl::Analog0};
    // Keeping just the half that moved lets the two halves of one analog serve two different
    // targets.
    mapping.sourceRange = sign < 0 ? Mapping::Range::ZeroToMinusOne : Mapping::Range::ZeroToOne;
  }

  // The new mapping displaces any that has the same target or the same source and range. Both
  // lists are searched, since a source may move from a button to a direction. Binding an analog's
  // positive half again removes its earlier use, but leaves the negative half alone.
  for (auto* list : {&tempMappings, &tempAnalogMappings}) {
    std::erase_if(*list, [&](const Mapping& old) {
      return old.target == target || (old.source == mapping.source && old.sourceRange == mapping.sourceRange);
    });
  }
  (IsDirectionControl(target) ? tempAnalogMappings : tempMappings).push_back(std::move(mapping));
}

void CustomInputDeviceProfile::AddAnalogMapping(const Mapping& mapping) {
  // Fills gaps only: a target that is already in the analog list keeps its mapping.
  if (std::ranges::find(tempAnalogMappings, mapping.target, &Mapping::target) == tempAnalogMappings.end())
    tempAnalogMappings.push_back(mapping);
}

void CustomInputDeviceProfile::EndMapping() {
  // The exchange leaves the working lists empty, so ending a pass that was not begun would clear
  // the live mappings.
  buttonMappings = std::exchange(tempMappings, {});
  analogMappings = std::exchange(tempAnalogMappings, {});
}

std::string CustomInputDeviceProfile::SerializeToString() const {
  const CustomInputDeviceProfileSerialization file{name, style, buttonMappings, analogMappings};
  const OrderedJson profile{{"Name", file.Name},
                            {"deviceStyle", file.deviceStyle},
                            {"ButtonMappings", WriteMappings(file.ButtonMappings)},
                            {"AnalogMappings", WriteMappings(file.AnalogMappings)}};
  // The replace handler turns invalid UTF-8, as a device name may contain, into replacement
  // characters where the default would throw.
  return profile.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

void CustomInputDeviceProfile::DeserializeFromString(std::string_view json) {
  // Everything is read into this local first, so a damaged text throws before the profile has
  // changed.
  CustomInputDeviceProfileSerialization file;
  try {
    const OrderedJson profile = OrderedJson::parse(json);
    // The name is required and its absence throws; a missing style becomes Unknown and missing
    // lists become empty.
    file = {profile.at("Name"), profile.value("deviceStyle", GamepadDeviceStyle::Unknown),
            ReadMappings(profile, "ButtonMappings"), ReadMappings(profile, "AnalogMappings")};
  } catch (const OrderedJson::exception& error) {
    throw DataError(error.what());
  }
  Init(std::move(file.Name), file.deviceStyle);
  buttonMappings = std::move(file.ButtonMappings);
  analogMappings = std::move(file.AnalogMappings);
}

}  // namespace game
