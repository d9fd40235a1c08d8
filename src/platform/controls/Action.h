// Actions: commands a form keeps in an action list and links to the controls
// and menu items that run them.
//
// TBasicAction runs OnExecute and OnUpdate and tells its links when its state
// changes. TContainedAction belongs to an action list (its parent component
// in form files). TCustomAction carries what the linked clients show
// (caption, hint, image index, enabled, visible, checked); TAction publishes it.
//
// Execute: the list's OnExecute first (it may handle the action), then the
// action's OnExecute. Update (the idle pass, see TApplication): the list's
// OnUpdate first, then the action's OnUpdate; each returns whether someone
// handled it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/Component.h"
#include "platform/framework/Events.h"

namespace vitrel {

class TBasicActionLink;
class TCustomActionList;

class TBasicAction : public TComponent {
  VITREL_CLASS(TBasicAction, TComponent)

  explicit TBasicAction(TComponent* AOwner);
  ~TBasicAction() override;

  // Runs the action; false when nobody handled it.
  virtual bool Execute();
  // Lets the handlers set the action's state; false when nobody handled it.
  virtual bool Update();

  // The client that executes the action now (during Execute), else null.
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* Value);

  void RegisterChanges(TBasicActionLink* Value);
  void UnRegisterChanges(TBasicActionLink* Value);
  int ClientCount() const { return static_cast<int>(FClients.size()); }

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;
  // Fired after any change the clients are told of.
  TNotifyEvent OnChange;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // Tells every link that the action changed (Change) and fires OnChange.
  virtual void Change();
  const std::vector<TBasicActionLink*>& Clients() const { return FClients; }

 private:
  std::vector<TBasicActionLink*> FClients;
  TComponent* FActionComponent = nullptr;
};

class TContainedAction : public TBasicAction {
  VITREL_CLASS(TContainedAction, TBasicAction)

  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TContainedAction() override;

  TCustomActionList* ActionList() const { return FActionList; }
  // Moves the action to another list (null: none), at its end.
  void SetActionList(TCustomActionList* Value);
  // The position in its list; -1 without one.
  int Index() const;
  void SetIndex(int Value);
  const std::string& Category() const { return FCategory; }
  void SetCategory(const std::string& Value) { FCategory = Value; }

  bool Execute() override;
  bool Update() override;

  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* Value) override;

 private:
  friend class TCustomActionList;
  TCustomActionList* FActionList = nullptr;
  std::string FCategory;
};

class TCustomAction : public TContainedAction {
  VITREL_CLASS(TCustomAction, TContainedAction)

  explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

  // Every setter tells the linked clients when the value changes.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  // With AutoCheck, executing the action toggles Checked first.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  int32_t HelpContext() const { return FHelpContext; }
  void SetHelpContext(int32_t Value) { FHelpContext = Value; }
  // A key combination as the classic shortcut value (see ShortCut.h); 0:
  // none. Pressing it in the form runs the action (see TCustomForm::IsShortCut).
  uint16_t ShortCut() const { return FShortCut; }
  void SetShortCut(uint16_t Value) { FShortCut = Value; }

  // A disabled action does nothing (false).
  bool Execute() override;
  // An image index beyond its list's images is a read error.
  void Loaded() override;

 private:
  std::string FCaption;
  std::string FHint;
  int32_t FImageIndex = -1;
  bool FEnabled = true;
  bool FVisible = true;
  bool FChecked = false;
  bool FAutoCheck = false;
  int32_t FHelpContext = 0;
  uint16_t FShortCut = 0;
};

class TAction : public TCustomAction {
  VITREL_CLASS(TAction, TCustomAction)

  explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
  static void Publish(TPublisher<TAction>& p);
};

}  // namespace vitrel
