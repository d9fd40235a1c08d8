// TRadioGroup: a group box with one radio button for each of its Items, in
// Columns columns; ItemIndex is the checked one. The buttons belong to the
// group and are not stored in form files.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/GroupBox.h"
#include "platform/framework/Strings.h"

namespace vitrel {

class TRadioButton;

class TRadioGroup : public TGroupBox {
  VITREL_CLASS(TRadioGroup, TGroupBox)

  explicit TRadioGroup(TComponent* AOwner);
  ~TRadioGroup() override;
  static void Publish(TPublisher<TRadioGroup>& p);

  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  // -1 for none; raises EListError "List index out of bounds (%d)" for
  // another value outside the items.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TRadioButton* Buttons(int Index) const;

  void Loaded() override;
  void Dispatch(TMessage& Message) override;

 private:
  void UpdateButtons();
  void ArrangeButtons();
  void ButtonClicked(int Index);

  std::unique_ptr<TStringList> FItems;
  std::vector<TRadioButton*> FButtons;
  int FItemIndex = -1;
  int FPendingIndex = -1;
  int FColumns = 1;
};

}  // namespace vitrel
