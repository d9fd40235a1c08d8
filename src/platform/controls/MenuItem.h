// TMenuItem: one entry of a menu, with its caption, state, click event and
// sub-entries. Items are components of the form; a form file lists them inside
// their menu, and a separator is an item whose caption is "-".
#pragma once

#include <string>
#include <vector>

#include "platform/framework/Component.h"
#include "platform/framework/Events.h"

namespace vitrel {

template <class T>
class TPublisher;
class TMenu;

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

  // Fires OnClick when the entry is enabled.
  virtual void Click();
  TNotifyEvent OnClick;

  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) override;

 private:
  friend class TMenu;
  std::string FCaption;
  std::string FHint;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;  // set on a menu's root entry
  std::vector<TMenuItem*> FItems;
};

class EMenuError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vitrel
