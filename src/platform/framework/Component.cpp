/*
 * Keeps the ownership tree of components, with their names, links and orderly destruction. An
 * owner holds FComponents, whose order is the component order, and FNames, which finds the named
 * ones by lower-case name; Insert and Remove update both. SetReference mirrors a named component
 * in the owner's published field of that name, so the field is cleared before the name or the
 * owner changes and set again afterwards. Notification travels from an owner down through what it
 * owns, while components with different owners reach each other through paired FFreeNotifies
 * entries.
 */
#include "platform/framework/Component.h"

#include <algorithm>

#include "platform/framework/Filer.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

bool IsValidIdent(std::string_view name) {
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (name.empty() || !alpha(name[0])) return false;
  for (char c : name)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

void TComponent::Publish(TPublisher<TComponent>& p) {
  // The name travels in the object header of a form file, not as a property.
  p.String("Name", &TComponent::FName, &TComponent::SetName)
      .Stored(false)
      .Type("TComponentName")
      .Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
}

void TComponent::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Controls publish Left and Top themselves; their DesignInfo stays 0.
  auto half = [this](bool top) {
    // The cast gives each half its own sign: 0x0005FFFE reads as Top 5 and Left -2.
    return static_cast<int16_t>(top ? FDesignInfo >> 16 : FDesignInfo);
  };
  auto set = [this](bool top, int64_t v) {
    // The 16-bit step keeps the sign of a negative value out of the other half: a Left of -2
    // becomes 0x0000FFFE, not 0xFFFFFFFE, and the OR below leaves Top alone.
    const auto part = static_cast<uint32_t>(static_cast<uint16_t>(v));
    const auto info = static_cast<uint32_t>(FDesignInfo);
    FDesignInfo =
        static_cast<int32_t>(top ? (info & 0xFFFFu) | (part << 16) : (info & 0xFFFF0000u) | part);
  };
  for (const bool top : {false, true})
    Filer->DefineProperty(
        top ? "Top" : "Left", [set, top](TReader& r) { set(top, r.ReadInteger()); },
        [half, top](TWriter& w) { w.WriteInteger(half(top)); }, FDesignInfo != 0);
}

TComponent::TComponent(TComponent* AOwner) {
  // Derived constructors have not run yet, so whoever is notified of the insertion sees a
  // nameless, plain TComponent.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (!FOwner) return;
  // An owner on its way out hears of a component going as its own
  // DestroyComponents would tell it: siblings that asked are notified, the
  // rest are going too. Telling every sibling of every component would make
  // freeing a form quadratic in its components.
  if (FOwner->FComponentState.Contains(csDestroying) &&
      !FComponentState.Contains(csFreeNotification)) {
    SetReference(false);
    FOwner->Remove(this);
  } else {
    FOwner->RemoveComponent(this);
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  const auto& list = FOwner->FComponents;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int Value) {
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  const int count = static_cast<int>(list.size());
  Value = std::clamp(Value, 0, count - 1);
  const int current = ComponentIndex();
  if (current == Value) return;
  // Value is the final position, as the list is one shorter at the insertion: moving a from 0 to 2
  // in a, b, c gives b, c, a.
  list.erase(list.begin() + current);
  list.insert(list.begin() + Value, this);
}

namespace {

// Names compare as SameText does: ASCII letters without case.
std::string NameKey(std::string_view Name) {
  std::string key(Name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace

TComponent* TComponent::FindComponent(std::string_view AName) const {
  if (AName.empty()) return nullptr;
  const auto it = FNames.find(NameKey(AName));
  return it == FNames.end() ? nullptr : it->second;
}

void TComponent::SetName(const std::string& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(Format("'%s' is not a valid component name", NewName.c_str()));
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  CheckReference(FOwner, NewName);
  // Field and index entry are both found through FName, so they are cleared under the old name
  // before it is replaced.
  SetReference(false);
  if (FOwner) FOwner->Unindex(this);
  FName = NewName;
  if (FOwner) FOwner->Index(this);
  SetReference(true);
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
  // Null comes from a component without an owner, which has no siblings to clash with.
  // InsertComponent passes an empty CurName, so a name brought along is looked up in full.
  if (!AComponent || NewName.empty() || SameText(CurName, NewName)) return;
  TComponent* other = FindComponent(NewName);
  if (other && other != AComponent)
    throw EComponentError(Format("A component named %s already exists", NewName.c_str()));
}

void TComponent::SetComponentState(TComponentStateItem Item, bool Value) {
  if (Value)
    FComponentState.Include(Item);
  else
    FComponentState.Exclude(Item);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner == this) return;
  // Both checks run while the component still belongs to its old owner, so a clash leaves it
  // there.
  ValidateRename(AComponent, std::string(), AComponent->FName);
  AComponent->CheckReference(this, AComponent->FName);
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  AComponent->SetReference(true);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  // The announcement comes before Remove, so receivers still find the component by name and
  // position, with its owner set; the owner's field no longer points at it.
  AComponent->SetReference(false);
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  Index(AComponent);
}

void TComponent::Index(TComponent* AComponent) {
  if (!AComponent->FName.empty()) FNames[NameKey(AComponent->FName)] = AComponent;
}

void TComponent::Unindex(TComponent* AComponent) {
  if (AComponent->FName.empty()) return;
  const auto it = FNames.find(NameKey(AComponent->FName));
  if (it != FNames.end() && it->second == AComponent) FNames.erase(it);
}

void TComponent::Remove(TComponent* AComponent) {
  // Components mostly go last first (an owner frees them backwards), so the
  // search starts at the end.
  auto it = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
  // base() points one element past the one found, so the step with next turns the reverse iterator
  // into the forward one for the same element.
  if (it != FComponents.rend()) FComponents.erase(std::next(it).base());
  Unindex(AComponent);
  AComponent->FOwner = nullptr;
}

void TComponent::CheckReference(const TComponent* AOwner, const std::string& AName) const {
  if (!AOwner || AName.empty()) return;
  const TFieldInfo* field = PublishedProperties(AOwner).FindField(AName);
  if (field && !InheritsFrom(field->ClassType))
    throw EComponentError(Format("Field %s.%s is not of class %s", AOwner->ClassName().c_str(),
                                 AName.c_str(), ClassName().c_str()));
}

void TComponent::SetReference(bool Enable) {
  if (!FOwner || FName.empty()) return;
  if (const TFieldInfo* field = PublishedProperties(FOwner).FindField(FName))
    field->Set(FOwner, Enable ? this : nullptr);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Siblings need no list entry: the flag below makes DestroyComponents announce this component's
  // removal to them.
  if (!FOwner || AComponent->FOwner != FOwner) {
    // The call back makes the link mutual and ends by itself: A lists B, B lists A, and the second
    // call on A finds B and only sets the flag.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
      FFreeNotifies.push_back(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
  if (it == FFreeNotifies.end()) return;
  // Erased before the call back, which then finds no entry on this side and ends the recursion.
  FFreeNotifies.erase(it);
  AComponent->RemoveFreeNotification(this);
}

void TComponent::RemoveFreeNotifications() {
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    // Both directions go, also when an override of Notification forgets it.
    auto& back = other->FFreeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    // Runs inside the destructor, after the derived ones, so receivers may compare the pointer but
    // no longer reach derived members.
    other->Notification(this, opRemove);
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // While a form is read into this component, the components it creates are
  // not announced to their siblings, which would make reading quadratic in
  // them; Loaded tells every one when the whole form is there.
  if (Operation == opInsert && FComponentState.Contains(csReading)) return;
  // Receivers may free or remove components of this owner while we walk.
  for (size_t i = FComponents.size(); i-- > 0;) {
    // One receiver may remove several: if the one at i = 4 of five leaves only two, the next i is
    // 3 and goes back to 1, the new last.
    if (i >= FComponents.size()) {
      if (FComponents.empty()) break;
      i = FComponents.size() - 1;
    }
    FComponents[i]->Notification(AComponent, Operation);
  }
}

void TComponent::Loaded() {
  FComponentState.Exclude(csLoading);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  SetComponentState(csDesigning, Value);
  if (SetChildren)
    for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    // Marks a component that joined after this owner's own walk in Destroying, which is not
    // repeated.
    c->Destroying();
    // Siblings that asked hear of the removal before the component goes.
    if (c->FComponentState.Contains(csFreeNotification))
      RemoveComponent(c);
    else {
      c->SetReference(false);
      Remove(c);
    }
    delete c;
  }
}

void TComponent::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  if (this == Root) {
    // Walks a copy, so Proc may reorder, add or remove components, but must not free one still to
    // come.
    for (TComponent* c : std::vector<TComponent*>(FComponents)) {
      TComponent* parent = c->GetParentComponent();
      if (!parent || parent == this) Proc(c);
    }
    return;
  }
  if (!Root) return;
  // Ownership is flat and nesting comes from the parent: a button on a panel, both owned by the
  // form, is listed by the panel and not by the form.
  for (TComponent* c : std::vector<TComponent*>(Root->FComponents))
    if (c->GetParentComponent() == this) Proc(c);
}

}  // namespace vitrel
