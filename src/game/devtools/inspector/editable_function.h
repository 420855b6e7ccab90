// The entries of an editable object besides its values: function buttons, functions that draw their own
// controls, and layout tokens that open and close groups, foldouts and dynamic blocks.
#pragma once

#include <functional>

#include "game/foundation/diagnostics/editable_object.h"

namespace game {

class EditableObjectHandler;

// A button that calls a function of the object, enabled while its validity case holds.
class EditableFunction {
 public:
  using CheckValidDelegate = std::function<bool()>;

  EditableFunction(EditableObject& owner, EditableObjectHandler& handler, const FunctionInfo& method,
                   const EditableObject::FunctionAttribute& attribute);

  std::string_view Name() const;
  std::string_view SourceName() const { return method->name; }
  const EditableObject::FunctionAttribute& Attribute() const { return attribute; }
  bool IsValid() const { return IsFunctionValid(attribute.ValidCase, delegate_IsValid); }
  static bool IsFunctionValid(EditableObject::FunctionValidCase validCase, const CheckValidDelegate& custom);
  void Execute() const;

 private:
  EditableObject* owner;
  EditableObjectHandler* handler;
  const FunctionInfo* method;
  EditableObject::FunctionAttribute attribute;
  CheckValidDelegate delegate_IsValid;
};

// A function called in both passes that draws its own controls with the layout.
class EditableInstantGUIFunction {
 public:
  EditableInstantGUIFunction(EditableObject& owner, EditableObjectHandler& handler,
                             const FunctionInfo& method,
                             const EditableObject::InstantGUIFunctionAttribute& attribute);

  std::string_view Label() const { return attribute.Label; }
  std::string_view SourceName() const { return method->name; }
  const EditableObject::InstantGUIFunctionAttribute& Attribute() const { return attribute; }
  void Call() const;

 private:
  EditableObject* owner;
  EditableObjectHandler* handler;
  const FunctionInfo* method;
  EditableObject::InstantGUIFunctionAttribute attribute;
};

// A layout token at its own place among the entries. A dynamic block's state comes from the member that
// carries its Begin token: a property answering a state or a truth value.
class EditableLayout {
 public:
  using GetDynamicContentStateDelegate = std::function<EditableObject::DynamicContentState()>;
  using GetDynamicContentStateDelegateSimple = std::function<bool()>;
  enum class MemberKind { Field, Property, Function };

  // Throws for a dynamic block carried by a field, which can answer nothing. A function, or a property that
  // answers neither a state nor a truth value, leaves the block without a state: it is shown as it is.
  EditableLayout(EditableObject& owner, const EditableObject::LayoutAttribute& attribute,
                 const Annotated& member, MemberKind memberKind);

  const EditableObject::LayoutAttribute& Attribute() const { return attribute; }
  const std::string& Path() const { return path; }
  const GetDynamicContentStateDelegate& Content() const { return content; }

 private:
  EditableObject::LayoutAttribute attribute;
  std::string path;
  GetDynamicContentStateDelegate content;
};

}  // namespace game
