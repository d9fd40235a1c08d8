/*
 * Runs actions and keeps the clients linked to them in step. When a displayed value changes, the
 * TCustomAction setter first offers the new value to the links, then stores it, then calls Change,
 * which notifies the links and fires OnChange. Execution passes from the enabled check in
 * TCustomAction to the action list and, if the list does not handle it, to the action's own
 * OnExecute.
 */
#include "platform/controls/Action.h"

#include <algorithm>

#include "platform/controls/ActionLink.h"
#include "platform/controls/ActionList.h"
#include "platform/controls/LoadedIndexCheck.h"
#include "platform/controls/ShortCut.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

// SetAction(nullptr) calls back into UnRegisterChanges, which erases the link from FClients; that
// shrinks the vector on each pass and ends the loop.
TBasicAction::~TBasicAction() {
  // Links outlive their action only as empty links.
  while (!FClients.empty()) FClients.back()->SetAction(nullptr);
}

bool TBasicAction::Execute() {
  if (!OnExecute.Assigned()) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate.Assigned()) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::SetActionComponent(TComponent* Value) {
  if (FActionComponent == Value) return;
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  FActionComponent = Value;
  // Asks to be told if the component is destroyed while the action runs, so that Notification can
  // clear the pointer.
  if (Value) Value->FreeNotification(this);
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
  if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end())
    FClients.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
  std::erase(FClients, Value);
}

// Works on a copy, since a callback may alter FClients. A link removed during the pass is skipped
// by the second search, and one added during it hears only of the next change.
void TBasicAction::Change() {
  // A client may unlink itself while it is told.
  for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients))
    if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
  OnChange(this);
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Without this, the SetActionComponent(nullptr) that ends an execution would call
  // RemoveFreeNotification on a destroyed component.
  if (Operation == opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

TContainedAction::~TContainedAction() {
  if (FActionList) FActionList->RemoveAction(this);
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
  if (FActionList == Value) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (Value) Value->AddAction(this);
}

int TContainedAction::Index() const {
  if (!FActionList) return -1;
  const auto& list = FActionList->FActions;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TContainedAction::SetIndex(int Value) {
  if (!FActionList) return;
  auto& list = FActionList->FActions;
  std::erase(list, this);
  // Clamped against the list without this action, so the result is its final position. Moving B to
  // 2 in A, B, C, D first leaves A, C, D and then gives A, C, B, D; an index of 9 becomes 3, the
  // end.
  const int at = std::clamp(Value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + at, this);
}

bool TContainedAction::Execute() {
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  return TBasicAction::Execute();
}

bool TContainedAction::Update() {
  if (FActionList && FActionList->UpdateAction(this)) return true;
  return TBasicAction::Update();
}

TComponent* TContainedAction::GetParentComponent() const {
  return FActionList;
}

void TContainedAction::SetParentComponent(TComponent* Value) {
  if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

namespace {

// Calls Set on every client's action link before the action stores the value,
// so that a link can still compare its client with the old one.
template <class F>
void TellLinks(const std::vector<TBasicActionLink*>& clients, F set) {
  for (TBasicActionLink* client : std::vector<TBasicActionLink*>(clients))
    if (auto* link = dynamic_cast<TActionLink*>(client)) set(*link);
}

}  // namespace

void TCustomAction::SetCaption(const std::string& Value) {
  if (FCaption == Value) return;
  // Going from "Open" to "Close", a control still showing "Open" matches FCaption and is updated,
  // while one showing "Open file" keeps its text. Storing first would compare the controls with
  // "Close" and miss the followers.
  TellLinks(Clients(), [&](TActionLink& l) { l.SetCaption(Value); });
  FCaption = Value;
  Change();
}

void TCustomAction::SetHint(const std::string& Value) {
  if (FHint == Value) return;
  TellLinks(Clients(), [&](TActionLink& l) { l.SetHint(Value); });
  FHint = Value;
  Change();
}

void TCustomAction::Loaded() {
  TContainedAction::Loaded();
  CheckLoadedImageIndex("ImageIndex", ActionList() ? ActionList()->Images() : nullptr,
                        FImageIndex);
}

void TCustomAction::SetImageIndex(int32_t Value) {
  if (FImageIndex == Value) return;
  TellLinks(Clients(), [&](TActionLink& l) { l.SetImageIndex(Value); });
  FImageIndex = Value;
  Change();
}

void TCustomAction::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  TellLinks(Clients(), [&](TActionLink& l) { l.SetEnabled(Value); });
  FEnabled = Value;
  Change();
}

void TCustomAction::SetVisible(bool Value) {
  if (FVisible == Value) return;
  TellLinks(Clients(), [&](TActionLink& l) { l.SetVisible(Value); });
  FVisible = Value;
  Change();
}

void TCustomAction::SetChecked(bool Value) {
  if (FChecked == Value) return;
  TellLinks(Clients(), [&](TActionLink& l) { l.SetChecked(Value); });
  FChecked = Value;
  Change();
}

bool TCustomAction::Execute() {
  // Update has no such check, so an OnUpdate handler can enable a disabled action again.
  if (!FEnabled) return false;
  // Toggled before the handlers run, so they see the new state; it stays toggled even when Execute
  // returns false.
  if (FAutoCheck) SetChecked(!FChecked);
  return TContainedAction::Execute();
}

void TAction::Publish(TPublisher<TAction>& p) {
  // The defaults given here repeat the initial values of the fields in Action.h, so the two must
  // change together.
  p.Bool("AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck, false)
      .String("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption)
      .String("Category", &TContainedAction::Category, &TContainedAction::SetCategory)
      .Bool("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked, false)
      .Bool("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled, true)
      .Int("HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext, 0)
      .String("Hint", &TCustomAction::Hint, &TCustomAction::SetHint)
      .Int("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex, -1)
      .Type("TImageIndex")
      .Int("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut, 0)
      .Type("TShortCut")
      .Idents(ShortCutToIdent, IdentToShortCut)
      .Bool("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible, true)
      .Event("OnExecute", &TBasicAction::OnExecute)
      .Event("OnUpdate", &TBasicAction::OnUpdate);
}

}  // namespace vitrel
