// Every account window is a view: a component on a child of the login window that is shown and hidden as
// the flows move on. The view manager keeps the stack of shown views, so that a back request reaches the
// window drawn on top, and the views that hear requests when nothing is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Dropdown;
}  // namespace engine

namespace sdk::accountui {

ENGINE_ENUM(NavigationEvent, Back = 0, Home = 1, Click = 2, Left = 3, Right = 4, Up = 5, Down = 6);

// What a view's arguments may be: an account text, or nothing.
struct ViewArgs {
  std::vector<std::string> texts;
};

class IView {
 public:
  virtual ~IView() = default;
  virtual bool Active() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual void ShowView(const ViewArgs& objects) = 0;
  virtual void HideView(const ViewArgs& objects) = 0;
  // True when the view took the request.
  virtual bool OnEvent(NavigationEvent event) = 0;
};

// A view initialises itself once: when its component is created on an active object, or at its first show
// or hide when its object was inactive until then.
class BaseUIView : public engine::Component, public IView {
  ENGINE_CLASS(BaseUIView)

  bool Active() const override { return active; }
  void SetActive(bool value) override { active = value; }
  void ShowView(const ViewArgs& objects = {}) override;
  void HideView(const ViewArgs& objects = {}) override;
  // Takes every request; a back request hides the view.
  bool OnEvent(NavigationEvent event) override;
  bool HasInitView() const { return hasInitView; }
  // Finds and binds its widgets now, when it has not yet.
  void EnsureInitialised() { EnsureInit(); }
  // Shown, and not behind a hidden or locked window: the keys and the pad reach it when it is on top.
  bool IsListening() const;

  // What a destroyed view drops; the facade runs it for views that never became active. Safe to run twice.
  virtual void DropSubscriptions() {}
  // What the back key does: the view's close button when it has one, else a plain hide.
  virtual void OnBack();
  // Once a dialog over the view closes: the control that opened it, while the view still shows it, else the
  // view's first control beside its close button, so that the next press does not close the window.
  void TakeFocusBack(const engine::SceneObject* opener);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  // While the view is on top and no dialog is open, the keys and the pad move the selection between its
  // controls, press them, and go back.
  void OnFrame() override;
  // Finds the widgets and binds them; overrides call this last.
  virtual void InitView();
  void EnsureInit();

  bool active = false;
  bool hasInitView = false;

 private:
  engine::Ref<engine::Dropdown> openList;
};

// The shown views, the most recent last, and the views that hear navigation when no shown view takes it.
// Both hold references, so that a view destroyed while shown is passed over instead of being called.
class ViewManager {
 public:
  static void PushView(BaseUIView* view);
  // None when the stack is empty.
  static BaseUIView* PopView();
  static BaseUIView* PeekView();
  // Every occurrence, the others keeping their order.
  static void RemoveView(BaseUIView* view);
  static bool IsViewStackEmpty();
  static void AddPersistView(BaseUIView* view);
  static void RemovePersistView(BaseUIView* view);
  static bool ExistPersistView(BaseUIView* view);
  // The top shown view first, then the persistent ones in order; one that throws is logged and passed over.
  static bool RunNavigationEvent(NavigationEvent event);
  // A view or a dialog of the accounts is where the player can use it, and has the keys and the pad.
  static bool TakesInput();

  static std::vector<engine::Ref<BaseUIView>>& ShowingViews();
  static std::vector<engine::Ref<BaseUIView>>& PersistViews();
};

}  // namespace sdk::accountui
