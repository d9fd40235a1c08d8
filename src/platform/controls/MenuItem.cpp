/*
 * Builds the tree of menu entries and ties each entry to an optional action. A parent owns its
 * sub-entries: freeing it frees them, and each freed entry takes itself out of its parent's list.
 * SetAction creates the link, ActionChange copies the action's values into the entry, and from
 * then on the link passes on a change only while the entry still has the action's value. Click
 * chooses between the entry's own handler and the action.
 */
#include "platform/controls/MenuItem.h"

#include <algorithm>

#include "platform/controls/Action.h"
#include "platform/controls/LoadedIndexCheck.h"
#include "platform/controls/MainMenu.h"
#include "platform/controls/Menu.h"
#include "platform/controls/ShortCut.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuActionLink::TMenuActionLink(TMenuItem* AClient) : TActionLink(AClient), FClient(AClient) {}

namespace {

// Null for no action and for one that is not a TCustomAction; the tests below then report the
// property as not linked.
TCustomAction* Custom(TBasicAction* action) {
  return dynamic_cast<TCustomAction*>(action);
}

}  // namespace

// Linked means equal at the moment of the call; no flag records it. The setters below test this
// first, so a new value reaches the entry only if the action still holds the old one when they are
// called.
bool TMenuActionLink::IsCaptionLinked() const {
  TCustomAction* a = Custom(Action());
  return a && FClient->Caption() == a->Caption();
}
bool TMenuActionLink::IsCheckedLinked() const {
  TCustomAction* a = Custom(Action());
  return a && FClient->Checked() == a->Checked();
}
bool TMenuActionLink::IsEnabledLinked() const {
  TCustomAction* a = Custom(Action());
  return a && FClient->Enabled() == a->Enabled();
}
bool TMenuActionLink::IsHintLinked() const {
  TCustomAction* a = Custom(Action());
  return a && FClient->Hint() == a->Hint();
}
bool TMenuActionLink::IsImageIndexLinked() const {
  TCustomAction* a = Custom(Action());
  return a && FClient->ImageIndex() == a->ImageIndex();
}
bool TMenuActionLink::IsVisibleLinked() const {
  TCustomAction* a = Custom(Action());
  return a && FClient->Visible() == a->Visible();
}
void TMenuActionLink::SetCaption(const std::string& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TMenuActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FClient->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TMenuActionLink::SetHint(const std::string& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(int32_t Value) {
  if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}

// Clear relies on FItems and on each sub-entry's FParent still being valid, so it has to run in
// the body, before the members go. Leaving the parent last keeps its list free of a dangling
// pointer.
TMenuItem::~TMenuItem() {
  FActionLink.reset();
  Clear();
  if (FParent) FParent->Remove(this);
}

// The Stored tests let a form file leave out what the entry merely shares with its action.
void TMenuItem::Publish(TPublisher<TMenuItem>& p) {
  p.Component("Action", &TMenuItem::Action, &TMenuItem::SetAction)
      .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
      .Type("TCaption")
      .Stored(&TMenuItem::IsCaptionStored)
      .Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
      .Stored(&TMenuItem::IsCheckedStored)
      .Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
      .Stored(&TMenuItem::IsEnabledStored)
      .String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
      .Stored(&TMenuItem::IsHintStored)
      .Int("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1)
      .Type("TImageIndex")
      .Stored(&TMenuItem::IsImageIndexStored)
      .Int("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, 0)
      .Type("TShortCut")
      .Idents(ShortCutToIdent, IdentToShortCut)
      .Stored(&TMenuItem::IsShortCutStored)
      .Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
      .Stored(&TMenuItem::IsVisibleStored)
      .Event("OnClick", &TMenuItem::OnClick);
}

// Null drops the link but leaves the values copied earlier in the entry. While a form is loading
// nothing is copied, because the entry's own properties may still be unread; Loaded does it then.
// FreeNotification makes Notification hear of the action's end.
void TMenuItem::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
  if (FActionLink->Action() == Value) return;
  FActionLink->SetAction(Value);
  if (!ComponentState().Contains(csLoading)) ActionChange(Value, true);
  Value->FreeNotification(this);
}

// With CheckDefaults an entry captioned "Open" keeps that caption, while an empty one takes the
// action's. Likewise a disabled entry stays disabled even if the action is enabled. Without
// CheckDefaults every value is overwritten.
void TMenuItem::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  // Linking fills in what the entry leaves at its defaults.
  if (!CheckDefaults || FCaption.empty()) SetCaption(action->Caption());
  if (!CheckDefaults || !FChecked) SetChecked(action->Checked());
  if (!CheckDefaults || FEnabled) SetEnabled(action->Enabled());
  if (!CheckDefaults || FHint.empty()) SetHint(action->Hint());
  if (!CheckDefaults || FImageIndex < 0) SetImageIndex(action->ImageIndex());
  if (!CheckDefaults || FShortCut == 0) SetShortCut(action->ShortCut());
  if (!CheckDefaults || FVisible) SetVisible(action->Visible());
}

void TMenuItem::Loaded() {
  TComponent::Loaded();
  const auto* menu = dynamic_cast<const TMainMenu*>(GetParentMenu());
  // The index checked here is the entry's own; ActionChange may afterwards replace a negative one
  // with the action's. Entries outside a main menu are checked against no list.
  CheckLoadedImageIndex("ImageIndex", menu ? menu->Images() : nullptr, FImageIndex);
  if (FActionLink && FActionLink->Action()) ActionChange(FActionLink->Action(), true);
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && FActionLink && AComponent == FActionLink->Action())
    SetAction(nullptr);
}

void TMenuItem::InitiateActions() {
  if (FActionLink) FActionLink->Update();
  // The loop runs over a copy, so entries added or removed by an update do not upset the
  // iteration; the entries themselves must outlive the pass.
  for (TMenuItem* item : std::vector<TMenuItem*>(FItems)) item->InitiateActions();
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
  return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) {
  Insert(Count(), Item);
}

// Index may equal Count, which appends. An entry has one parent at a time, so it must be removed
// from the old one first.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) return;
  if (Item->FParent) throw EMenuError("Menu inserted twice");
  if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
  // An entry may not go below itself: such a ring would make the climb in GetParentMenu endless.
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EMenuError("Menu inserted twice");
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Delete(int Index) {
  // Items raises for a bad index before anything is erased.
  TMenuItem* item = Items(Index);
  FItems.erase(FItems.begin() + Index);
  item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item) {
  const int i = IndexOf(Item);
  if (i < 0) throw EMenuError("Sub-menu is not in menu");
  Delete(i);
}

// The loop ends because each deleted entry removes itself from FItems in its destructor.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// The link has no test for shortcuts, so the comparison with the action is made here.
bool TMenuItem::IsShortCutStored() const {
  const auto* action = dynamic_cast<const TCustomAction*>(Action());
  return !action || action->ShortCut() != FShortCut;
}

// Searches depth first, an entry before its sub-entries, so the first of several equal shortcuts
// wins. Zero is refused because it would match any entry without a shortcut.
TMenuItem* TMenuItem::FindShortCut(uint16_t Value) {
  if (Value == 0) return nullptr;
  if (FShortCut == Value) return this;
  for (TMenuItem* item : FItems)
    if (TMenuItem* found = item->FindShortCut(Value)) return found;
  return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  return root->FMenu;
}

// With an action "Save" whose OnExecute handler is also the entry's OnClick, the action is
// executed; a differently named or unnamed OnClick handler runs instead of the action.
void TMenuItem::Click() {
  if (!FEnabled) return;
  TBasicAction* action = Action();
  // A handler of its own wins over the action, unless it is the action's.
  if (action &&
      (!OnClick.Assigned() || (!OnClick.HandlerName().empty() &&
                               OnClick.HandlerName() == action->OnExecute.HandlerName()))) {
    FActionLink->Execute(this);
    return;
  }
  OnClick(this);
}

// Top-level entries name the menu as their parent, not its hidden root; SetParentComponent maps
// the menu back to that root.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  // Insert refuses an entry that has a parent, so the old one is left first. A value that is
  // neither menu nor entry leaves it without a parent.
  if (FParent) FParent->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(Value))
    menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(Value))
    item->Add(this);
}

// Passes on direct sub-entries owned by Root; the rest are skipped.
void TMenuItem::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  for (TMenuItem* item : FItems)
    if (item->Owner() == Root) Proc(item);
}

}  // namespace vitrel
