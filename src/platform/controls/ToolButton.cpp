/*
 * Implements a windowless button that depends on its parent tool bar for size, place, pictures and
 * captions. Mouse messages move FPressed, a release inside turns into Click, and Click switches
 * FDown for check buttons before the event runs. Paint derives the look from those two flags, the
 * hover flag and the bar's settings. An action can drive the picture and the down state through
 * the link class, as long as the button still agrees with it.
 */
#include "platform/controls/ToolButton.h"

#include "platform/controls/Action.h"
#include "platform/controls/ControlLook.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/LoadedIndexCheck.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/ToolBar.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel {

const TEnumType ToolButtonStyleType{
    "TToolButtonStyle", {"tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider"}};

namespace {

constexpr int32_t kArrowWidth = 13;

}  // namespace

// Adds the image index and the checked state to what a control follows.
class TToolButtonActionLink : public TControlActionLink {
  VITREL_CLASS(TToolButtonActionLink, TControlActionLink)

  explicit TToolButtonActionLink(TToolButton* AClient)
      : TControlActionLink(AClient), FButton(AClient) {}

  bool IsImageIndexLinked() const override {
    auto* action = dynamic_cast<TCustomAction*>(Action());
    // Being linked is not stored but judged by equal values: if action and button both have 3, the
    // button follows; once code gives the button 5, it no longer matches and keeps its own index.
    return action && FButton->FImageIndex == action->ImageIndex();
  }
  bool IsCheckedLinked() const override {
    auto* action = dynamic_cast<TCustomAction*>(Action());
    return action && FButton->FDown == action->Checked();
  }
  void SetImageIndex(int32_t Value) override {
    if (IsImageIndexLinked()) FButton->SetImageIndex(Value);
  }
  void SetChecked(bool Value) override {
    if (IsCheckedLinked()) FButton->SetDown(Value);
  }

 private:
  TToolButton* FButton;
};

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(TControlStyle{csCaptureMouse, csSetCaption});
  SetBounds(0, 0, 23, 22);
}

void TToolButton::Publish(TPublisher<TToolButton>& p) {
  PublishAction(p);
  p.Bool("AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp, false);
  PublishCaption(p);
  p.Bool("Down", &TToolButton::Down, &TToolButton::SetDown, false)
      .Component("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu);
  PublishEnabled(p);
  p.Bool("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped, false)
      .Int("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex, -1)
      .Type("TImageIndex")
      .Stored(&TToolButton::IsImageIndexStored);
  PublishPopupMenu(p);
  p.Enum("Style", &TToolButton::Style, &TToolButton::SetStyle, ToolButtonStyleType, tbsButton);
  PublishVisible(p);
  PublishClickEvents(p);
  PublishMouseEvents(p);
}

bool TToolButton::IsImageIndexStored() const {
  auto* link = dynamic_cast<TActionLink*>(ActionLink());
  // An index that matches the action's is left out of the form file, since the action supplies it.
  return !link || !link->IsImageIndexLinked();
}

std::unique_ptr<TControlActionLink> TToolButton::CreateActionLink() {
  return std::make_unique<TToolButtonActionLink>(this);
}

void TToolButton::ActionChange(TBasicAction* Sender, bool CheckDefaults) {
  TGraphicControl::ActionChange(Sender, CheckDefaults);
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  // With CheckDefaults, only properties still at their defaults (-1, not down) are taken from the
  // action, so values set on the button itself survive.
  if (!CheckDefaults || FImageIndex == -1) SetImageIndex(action->ImageIndex());
  if (!CheckDefaults || !FDown) SetDown(action->Checked());
}

TToolBar* TToolButton::ToolBar() const {
  return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  // The old bar has to be found before the base call changes Parent(), and the new one after it.
  if (TToolBar* old = ToolBar()) old->ButtonRemoved(this);
  TGraphicControl::SetParent(AParent);
  if (TToolBar* bar = ToolBar()) bar->ButtonAdded(this);
}

void TToolButton::RequestAlign() {
  // The bar sets the bounds of its buttons, so a request for alignment becomes a new layout of the
  // whole bar.
  if (TToolBar* bar = ToolBar()) bar->ArrangeButtons();
}

void TToolButton::SetImageIndex(int32_t Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Invalidate();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  if (Value == tbsSeparator || Value == tbsDivider) {
    // Separators and dividers keep their own width in the bar's layout, so they get a narrow one
    // here. While loading this is skipped, so as not to replace a width read from the form file.
    if (!ComponentState().Contains(csLoading)) SetWidth(8);
  }
  RequestAlign();
  Invalidate();
}

void TToolButton::SetDown(bool Value) {
  if (FDown == Value) return;
  FDown = Value;
  Invalidate();
  // Only a grouped check button going down affects others; letting one up may leave the whole
  // group up.
  if (!Value || !FGrouped || FStyle != tbsCheck) return;
  // The neighbouring grouped check buttons come up.
  TToolBar* bar = ToolBar();
  if (!bar) return;
  int at = -1;
  for (int i = 0; i < bar->ButtonCount(); ++i)
    if (bar->Buttons(i) == this) at = i;
  // Walks outwards both ways until a button that is not a grouped check button. In the row A, B,
  // separator, C, pressing B raises A but leaves C alone, so a separator divides groups.
  for (int dir : {-1, 1})
    for (int i = at + dir; i >= 0 && i < bar->ButtonCount(); i += dir) {
      TToolButton* b = bar->Buttons(i);
      if (!b->FGrouped || b->FStyle != tbsCheck) break;
      if (b->FDown) {
        // Written directly rather than through SetDown; the neighbour only needs its flag cleared
        // and a repaint.
        b->FDown = false;
        b->Invalidate();
      }
    }
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value) {
  if (FDropdownMenu == Value) return;
  FDropdownMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDropdownMenu) FDropdownMenu = nullptr;
}

void TToolButton::Loaded() {
  TGraphicControl::Loaded();
  TToolBar* bar = ToolBar();
  // The index refers to the bar's image list, so without a bar there is no list to check against.
  CheckLoadedImageIndex("ImageIndex", bar ? bar->Images() : nullptr, FImageIndex);
}

TRect TToolButton::DropDownRect() const {
  if (FStyle != tbsDropDown) return Rect(0, 0, 0, 0);
  // A button that does nothing else drops its menu down from all of it.
  if (!OnClick.Assigned() && !Action()) return ClientRect();
  // A button 23 wide has its arrow part from x = 10 to 23; the rest clicks as usual.
  return Rect(Width() - kArrowWidth, 0, Width(), Height());
}

bool TToolButton::CheckMenuDropdown() {
  if (!FDropdownMenu) return false;
  FDropdownMenu->SetPopupComponent(this);
  // The menu opens at the button's lower left corner, in screen coordinates.
  const TPoint at = ClientToScreen(TPoint{0, Height()});
  FDropdownMenu->Popup(at.X, at.Y);
  return true;
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled() || FStyle == tbsSeparator || FStyle == tbsDivider) return;
  if (DropDownRect().Contains(TPoint{X, Y})) {
    // The capture is given up before the menu opens. FPressed is set only around the popup, and
    // since it is cleared afterwards, a later release on the button does not count as a click.
    SetMouseCapture(false);
    FPressed = true;
    Invalidate();
    CheckMenuDropdown();
    FPressed = false;
    Invalidate();
    return;
  }
  FPressed = true;
  Invalidate();
}

void TToolButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  // Only a drag that began on the button matters: it comes up when the pointer leaves and sinks
  // again when it returns.
  if (!MouseCapture()) return;
  const bool inside = ClientRect().Contains(TPoint{X, Y});
  if (inside == FPressed) return;
  FPressed = inside;
  Invalidate();
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // Remembered before the flag is cleared, so that a release clicks only if the button was still
  // pressed and the pointer is inside.
  const bool wasPressed = FPressed;
  FPressed = false;
  Invalidate();
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft && wasPressed && ClientRect().Contains(TPoint{X, Y})) Click();
}

void TToolButton::Click() {
  // The state changes before the base call, so click handlers see the new Down. A grouped button
  // that is already down stays down unless AllowAllUp is set.
  if (FStyle == tbsCheck) {
    if (!FDown)
      SetDown(true);
    else if (!FGrouped || FAllowAllUp)
      SetDown(false);
  }
  TGraphicControl::Click();
}

void TToolButton::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
    FMouseInControl = Message.Msg == CM_MOUSEENTER;
    Invalidate();
  }
  TGraphicControl::Dispatch(Message);
}

void TToolButton::Paint() {
  TCanvas* canvas = Canvas();
  const TRect all = ClientRect();
  if (FStyle == tbsSeparator) return;
  if (FStyle == tbsDivider) {
    // A two-pixel etched line in the middle: at width 8 the shadow is at x = 3 and the highlight
    // at 4.
    const int32_t x = all.Width() / 2 - 1;
    TControlLook::Fill(canvas, Rect(x, 1, x + 1, all.Bottom - 1), clBtnShadow);
    TControlLook::Fill(canvas, Rect(x + 1, 1, x + 2, all.Bottom - 1), clBtnHighlight);
    return;
  }
  TToolBar* bar = ToolBar();
  // A button outside a tool bar is drawn flat, so its raised edge shows only under the mouse.
  const bool flat = !bar || bar->Flat();
  const bool sunken = FPressed || FDown;
  if (sunken)
    TControlLook::Edge(canvas, all, esSunken);
  else if (!flat || (FMouseInControl && Enabled()))
    TControlLook::Edge(canvas, all, esRaised);
  TRect face = all;
  // The arrow is set apart only when it has its own area; if the whole button drops the menu, no
  // arrow is drawn and the face keeps its full width.
  if (FStyle == tbsDropDown && DropDownRect().Width() < all.Width()) {
    face.Right -= kArrowWidth;
    // The arrow: a small triangle pointing down.
    const int32_t cx = face.Right + kArrowWidth / 2;
    const int32_t cy = all.Height() / 2;
    // Three rows of 5, 3 and 1 pixels, each centred on cx.
    for (int32_t i = 0; i < 3; ++i)
      TControlLook::Fill(canvas, Rect(cx - 2 + i, cy - 1 + i, cx + 3 - i, cy + i), clBtnText);
  }
  // Shifts the picture and caption by a pixel to look pushed in; the arrow is already drawn and
  // stays put.
  if (sunken) OffsetRect(face, 1, 1);
  TCustomImageList* images = bar ? bar->Images() : nullptr;
  const bool captions = bar && bar->ShowCaptions();
  // An index outside the list simply draws no picture.
  if (images && FImageIndex >= 0 && FImageIndex < images->Count()) {
    const int32_t x = face.Left + (face.Width() - images->Width()) / 2;
    // With captions the picture moves to the top to leave room for the text: on a 36 high button
    // it starts at 3 and the text strip runs from 20 to 34.
    const int32_t y = captions ? face.Top + 3 : face.Top + (face.Height() - images->Height()) / 2;
    images->Draw(canvas, x, y, FImageIndex, Enabled());
  }
  if (captions) {
    canvas->SetFont(Font());
    TControlLook::Text(canvas, Rect(face.Left, face.Bottom - 16, face.Right, face.Bottom - 2),
                       Caption(), taCenter, Enabled(), Font()->Color());
  }
}

}  // namespace vitrel
