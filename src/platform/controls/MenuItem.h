// TMenuItem: one entry of a menu, with its caption, state, click event and
// sub-entries. Items are components of the form; a form file lists them inside
// their menu, and a separator is an item whose caption is "-".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ActionLink.h"
#include "platform/framework/Component.h"
#include "platform/framework/Events.h"

namespace vitrel {

template <class T>
class TPublisher;
class TMenu;
class TMenuItem;

// A menu entry's link to its action: caption, checked, enabled and visible
// state, hint and image index, each while the entry still has the action's.
class TMenuActionLink : public TActionLink {
  VITREL_CLASS(TMenuActionLink, TActionLink)

  explicit TMenuActionLink(TMenuItem* AClient);

  bool IsCaptionLinked() const override;
  bool IsCheckedLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHintLinked() const override;
  bool IsImageIndexLinked() const override;
  bool IsVisibleLinked() const override;
  void SetCaption(const std::string& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetHint(const std::string& Value) override;
  void SetImageIndex(int32_t Value) override;
  void SetVisible(bool Value) override;

 private:
  TMenuItem* FClient;
};

class TMenuItem : public TComponent {
  VITREL_CLASS(TMenuItem, TComponent)

  explicit TMenuItem(TComponent* AOwner);
  // Frees the sub-entries and leaves the parent entry.
  ~TMenuItem() override;

  static void Publish(TPublisher<TMenuItem>& p);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool IsLine() const { return FCaption == "-"; }
  // Into the image list of the menu (or of the action's list); -1: none.
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value) { FImageIndex = Value; }
  // A key combination that chooses the entry from its form (see ShortCut.h);
  // 0: none. An entry with an action takes the action's unless it has one.
  uint16_t ShortCut() const { return FShortCut; }
  void SetShortCut(uint16_t Value) { FShortCut = Value; }
  // The entry at or below this one with the shortcut, or null.
  TMenuItem* FindShortCut(uint16_t Value);

  // The entry follows the action as a control does (see TControl::Action):
  // choosing the entry executes it.
  TBasicAction* Action() const { return FActionLink ? FActionLink->Action() : nullptr; }
  void SetAction(TBasicAction* Value);
  // Updates the actions of this entry and of every entry below it (before a
  // menu is shown, and in the idle pass).
  void InitiateActions();

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EMenuError "Menu index out of range" outside 0..Count-1.
  TMenuItem* Items(int Index) const;
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  // Takes the entry out without freeing it.
  void Delete(int Index);
  void Remove(TMenuItem* Item);
  // Frees every sub-entry.
  void Clear();
  int IndexOf(const TMenuItem* Item) const;
  TMenuItem* Parent() const { return FParent; }
  int MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }
  // The menu this entry belongs to, or null.
  TMenu* GetParentMenu() const;

  // Fires OnClick (or executes the action) when the entry is enabled.
  virtual void Click();
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TNotifyEvent OnClick;

  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

 private:
  friend class TMenu;
  void ActionChange(TBasicAction* Sender, bool CheckDefaults);
  bool IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
  bool IsCheckedStored() const { return !FActionLink || !FActionLink->IsCheckedLinked(); }
  bool IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
  bool IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
  bool IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }
  bool IsShortCutStored() const;
  bool IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
  std::string FCaption;
  std::string FHint;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  int32_t FImageIndex = -1;
  uint16_t FShortCut = 0;
  std::unique_ptr<TMenuActionLink> FActionLink;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on a menu's root entry
  std::vector<TMenuItem*> FItems;
};

class EMenuError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vitrel
