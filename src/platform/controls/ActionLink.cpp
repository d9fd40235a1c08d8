/*
 * Connects a client with an action in both directions: the client runs the action through Execute,
 * and the action's new values come back through the TControlActionLink setters. SetAction keeps
 * the link's pointer and the action's client list in agreement.
 */
#include "platform/controls/ActionLink.h"

#include "platform/controls/Action.h"
#include "platform/controls/Control.h"

namespace vitrel {

TBasicActionLink::~TBasicActionLink() {
  if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (FAction == Value) return;
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = Value;
  if (FAction) FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TObject* AComponent) {
  if (!FAction) return false;
  FAction->SetActionComponent(dynamic_cast<TComponent*>(AComponent));
  // Clears the action component on return and on an exception alike. It holds its own action
  // pointer, so the clean-up does not read the link, which may be gone along with the client.
  struct TClear {
    TBasicAction* Action;
    ~TClear() { Action->SetActionComponent(nullptr); }
  };
  // The handler may free the client; the action stays (it is the handler's).
  const TClear clear{FAction};
  return FAction->Execute();
}

bool TBasicActionLink::Update() {
  return FAction && FAction->Update();
}

void TBasicActionLink::Change() {
  OnChange(FAction);
}

TControlActionLink::TControlActionLink(TControl* AClient)
    : TActionLink(AClient), FClient(AClient) {}

namespace {

TCustomAction* Custom(TBasicAction* action) {
  return dynamic_cast<TCustomAction*>(action);
}

}  // namespace

bool TControlActionLink::IsCaptionLinked() const {
  TCustomAction* a = Custom(Action());
  return a && FClient->Caption() == a->Caption();
}

bool TControlActionLink::IsEnabledLinked() const {
  TCustomAction* a = Custom(Action());
  return a && FClient->Enabled() == a->Enabled();
}

bool TControlActionLink::IsHintLinked() const {
  TCustomAction* a = Custom(Action());
  return a && FClient->Hint() == a->Hint();
}

bool TControlActionLink::IsVisibleLinked() const {
  TCustomAction* a = Custom(Action());
  return a && FClient->Visible() == a->Visible();
}

void TControlActionLink::SetCaption(const std::string& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value) {
  // With the action enabled and the client disabled on its own, disabling the action passes
  // nothing on. Both are then false and count as linked, so enabling the action next enables the
  // client too.
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

void TControlActionLink::SetHint(const std::string& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}

}  // namespace vitrel
