// TCustomActionList and TActionList: a form's list of actions, with the
// image list their image indexes refer to. The list's OnExecute and OnUpdate
// see every action of the list before the action's own handlers and may
// handle it (Handled := true), which ends the pass for that action.
#pragma once

#include <vector>

#include "platform/controls/Action.h"
#include "platform/framework/Component.h"

namespace vitrel {

class TCustomImageList;

using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
  VITREL_CLASS(TCustomActionList, TComponent)

  explicit TCustomActionList(TComponent* AOwner);
  ~TCustomActionList() override;

  int ActionCount() const { return static_cast<int>(FActions.size()); }
  // Raises EListError "List index out of bounds (%d)" outside 0..Count-1.
  TContainedAction* Actions(int Index) const;
  const std::vector<TContainedAction*>& ActionsList() const { return FActions; }
  void AddAction(TContainedAction* Action);
  void RemoveAction(TContainedAction* Action);

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);

  // The list's handler for one action; true when it handled it.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);
  // Updates every action of the list (the list's OnUpdate first for each);
  // the idle pass does this for the lists of every shown form.
  void UpdateActions();
  // The first action of the list with this shortcut is updated and, when it
  // is then enabled and visible, executed: true. False when there is none
  // or it may not run.
  bool IsShortCut(uint16_t ShortCut);

  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;

  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TContainedAction;
  std::vector<TContainedAction*> FActions;
  TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
  VITREL_CLASS(TActionList, TCustomActionList)

  explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
  static void Publish(TPublisher<TActionList>& p);
};

}  // namespace vitrel
