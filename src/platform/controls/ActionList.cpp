/*
 * Keeps an ordered list of actions it does not own, and routes shortcuts, updates and list-wide
 * handlers to them. Membership is held on both sides, in FActions here and in each action's
 * FActionList; AddAction and RemoveAction change the two together and then fire OnChange. An
 * action is in one list at most. When an action or the image list is freed, Notification drops the
 * pointer to it.
 */
#include "platform/controls/ActionList.h"

#include <algorithm>

#include "platform/controls/ImageList.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Strings.h"

namespace vitrel {

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomActionList::~TCustomActionList() {
  // The actions belong to the form; they only leave the list.
  while (!FActions.empty()) FActions.back()->SetActionList(nullptr);
}

TContainedAction* TCustomActionList::Actions(int Index) const {
  if (Index < 0 || Index >= ActionCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FActions[static_cast<size_t>(Index)];
}

// The old list lets go first, so no list holds an action whose FActionList points elsewhere.
// FreeNotification asks for the opRemove notice that Notification turns into RemoveAction.
void TCustomActionList::AddAction(TContainedAction* Action) {
  if (!Action || Action->FActionList == this) return;
  if (Action->FActionList) Action->FActionList->RemoveAction(Action);
  FActions.push_back(Action);
  Action->FActionList = this;
  Action->FreeNotification(this);
  OnChange(this);
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
  if (!Action || Action->FActionList != this) return;
  std::erase(FActions, Action);
  Action->FActionList = nullptr;
  OnChange(this);
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  FImages = Value;
  if (Value) Value->FreeNotification(this);
  OnChange(this);
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  OnExecute(Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  OnUpdate(Action, handled);
  return handled;
}

// The loop walks a copy because a handler may change FActions under it. The search compares
// pointers only, so an action freed meanwhile is skipped without being touched; one added
// meanwhile waits for the next pass.
void TCustomActionList::UpdateActions() {
  // A handler may add or free actions.
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions))
    if (std::find(FActions.begin(), FActions.end(), a) != FActions.end()) a->Update();
}

bool TCustomActionList::IsShortCut(uint16_t ShortCut) {
  // Zero stands for no shortcut; without this test the first action that has none would match.
  if (ShortCut == 0) return false;
  for (TContainedAction* a : FActions) {
    auto* action = dynamic_cast<TCustomAction*>(a);
    if (!action || action->ShortCut() != ShortCut) continue;
    // The action may have become disabled since the last idle pass.
    action->Update();
    // The first match decides: a later action with the same shortcut is not tried when this one
    // may not run.
    if (!action->Enabled() || !action->Visible()) return false;
    action->Execute();
    return true;
  }
  return false;
}

// Actions owned by anything other than Root are passed over, even though they are in the list.
void TCustomActionList::GetChildren(const std::function<void(TComponent*)>& Proc,
                                    TComponent* Root) {
  for (TContainedAction* a : FActions)
    if (a->Owner() == Root) Proc(a);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  // Any freed action may come by here; RemoveAction ignores those that belong to another list.
  if (auto* action = dynamic_cast<TContainedAction*>(AComponent)) RemoveAction(action);
}

void TActionList::Publish(TPublisher<TActionList>& p) {
  p.Component("Images", &TCustomActionList::Images, &TCustomActionList::SetImages)
      .Event("OnChange", &TCustomActionList::OnChange)
      .Event("OnExecute", &TCustomActionList::OnExecute)
      .Type("TActionEvent")
      .Event("OnUpdate", &TCustomActionList::OnUpdate)
      .Type("TActionEvent");
}

}  // namespace vitrel
