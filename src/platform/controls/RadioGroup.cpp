/*
 * Turns a string list into radio buttons, one per item, and keeps their checks in step with one
 * index. A change of the list reaches UpdateButtons, which matches the buttons to the items and
 * lays them out; a new size only lays them out again. A choice comes either from SetItemIndex,
 * which sets the buttons, or from a button's click, which sets the index through ButtonClicked.
 */
#include "platform/controls/RadioGroup.h"

#include <algorithm>

#include "platform/controls/LoadedIndexCheck.h"
#include "platform/controls/RadioButton.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TGroupBox(AOwner), FItems(std::make_unique<TStringList>()) {
  FItems->OnChange = [this](TObject*) { UpdateButtons(); };
  SetTabStop(true);
}

TRadioGroup::~TRadioGroup() {
  // Detached so that the list can no longer call UpdateButtons on a group being destroyed.
  FItems->OnChange = {};
}

void TRadioGroup::Publish(TPublisher<TRadioGroup>& p) {
  p.Int("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns, 1)
      .Object("Items", &TRadioGroup::Items, &TRadioGroup::SetItems)
      .Int("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex, -1);
  PublishTabs(p, true);
}

TRadioButton* TRadioGroup::Buttons(int Index) const {
  if (Index < 0 || Index >= ButtonCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FButtons[size_t(Index)];
}

void TRadioGroup::SetItemIndex(int Value) {
  if (Value < -1 || Value >= FItems->Count()) {
    // During loading the index may be read before the items, so it waits for Loaded. One below -1
    // raises even then.
    if (ComponentState().Contains(csLoading) && Value >= 0) {
      FPendingIndex = Value;
      return;
    }
    throw EListError(Format("List index out of bounds (%d)", Value));
  }
  FPendingIndex = -1;
  if (FItemIndex == Value) return;
  FItemIndex = Value;
  // SetChecked does not call Click, so a choice made in code does not come back through
  // ButtonClicked.
  for (int i = 0; i < ButtonCount(); ++i) FButtons[size_t(i)]->SetChecked(i == Value);
}

void TRadioGroup::Loaded() {
  TGroupBox::Loaded();
  if (FPendingIndex < 0) return;
  CheckLoadedIndex("ItemIndex", FPendingIndex, FItems->Count());
  SetItemIndex(FPendingIndex);
}

void TRadioGroup::SetColumns(int Value) {
  // At least 1, because ArrangeButtons divides by it.
  Value = std::clamp(Value, 1, 16);
  if (FColumns == Value) return;
  FColumns = Value;
  ArrangeButtons();
}

void TRadioGroup::UpdateButtons() {
  // One button per item, made again when the items change.
  while (ButtonCount() > FItems->Count()) {
    // Buttons come and go only at the end, so the index captured by each OnClick below stays its
    // position.
    delete FButtons.back();
    FButtons.pop_back();
  }
  while (ButtonCount() < FItems->Count()) {
    auto* button = new TRadioButton(this);
    const int index = ButtonCount();
    button->OnClick = [this, index](TObject*) { ButtonClicked(index); };
    button->SetParent(this);
    FButtons.push_back(button);
  }
  for (int i = 0; i < ButtonCount(); ++i) {
    FButtons[size_t(i)]->SetCaption(FItems->Get(i));
    // The check belongs to a position, not a text: after an insertion above the chosen item, the
    // same index marks another item.
    FButtons[size_t(i)]->SetChecked(i == FItemIndex);
  }
  // With three items and index 2, removing one leaves 2 >= 2, so nothing is chosen.
  if (FItemIndex >= FItems->Count()) FItemIndex = -1;
  ArrangeButtons();
}

void TRadioGroup::ArrangeButtons() {
  if (FButtons.empty()) return;
  TRect area = ClientRect();
  AdjustClientRect(area);
  // Rounded up, and filled column by column: 7 buttons in 3 columns make 3 rows, and button 4
  // lands in column 1, row 1.
  const int rows = (ButtonCount() + FColumns - 1) / FColumns;
  const int32_t w = area.Width() / FColumns;
  const int32_t h = std::max(1, area.Height() / std::max(1, rows));
  for (int i = 0; i < ButtonCount(); ++i) {
    const int column = i / rows, row = i % rows;
    FButtons[size_t(i)]->SetBounds(area.Left + 6 + column * w, area.Top + row * h + (h - 17) / 2,
                                   w - 8, 17);
  }
}

void TRadioGroup::ButtonClicked(int Index) {
  // The button has already checked itself by now. Clicking the current choice again does not reach
  // the group's Click.
  if (Index == FItemIndex) return;
  FItemIndex = Index;
  Click();
}

void TRadioGroup::Dispatch(TMessage& Message) {
  TGroupBox::Dispatch(Message);
  // Runs after the base class has handled the message, and places the buttons in the new client
  // area.
  if (Message.Msg == WM_WINDOWPOSCHANGED) ArrangeButtons();
}

}  // namespace vitrel
