/*
 * Scrolls by moving the child controls themselves: a bar's SetPosition clamps the value, stores it
 * and has ScrollBy shift the children by the difference. The children's bounds therefore include
 * the scrolled amount, which ChildExtent adds back when it measures them. ClientRect decides which
 * bars take up room, and page sizes, bar rectangles and painting follow from it. Changes of size,
 * range or visibility go through UpdateScrollBars, which brings both positions back into their
 * limits.
 */
#include "platform/controls/ScrollBox.h"

#include <algorithm>

#include "platform/controls/ControlLook.h"
#include "platform/controls/ScrollBarLook.h"
#include "platform/framework/PropInfo.h"
#include "platform/controls/ScrollBarTracking.h"

namespace vitrel {

TControlScrollBar::TControlScrollBar(TScrollBox* AControl, TScrollBarKind AKind)
    : FControl(AControl), FKind(AKind) {}

void TControlScrollBar::Publish(TPublisher<TControlScrollBar>& p) {
  p.Int("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement, 8)
      .Int("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition, 0)
      .Int("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange, 0)
      .Stored(&TControlScrollBar::IsRangeStored)
      .Bool("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible, true);
}

TPersistent* TControlScrollBar::GetOwner() const {
  return FControl;
}

bool TControlScrollBar::IsRangeStored() const {
  // With AutoScroll the range is measured from the children, so a stored value would have no
  // effect.
  return !FControl->FAutoScroll;
}

int32_t TControlScrollBar::Range() const {
  if (FControl->FAutoScroll) return FControl->ChildExtent(FKind);
  return FRange;
}

void TControlScrollBar::SetRange(int32_t Value) {
  Value = std::max(0, Value);
  if (FRange == Value) return;
  FRange = Value;
  FControl->UpdateScrollBars();
}

int32_t TControlScrollBar::PageSize() const {
  const TRect client = FControl->ClientRect();
  return FKind == sbHorizontal ? client.Width() : client.Height();
}

bool TControlScrollBar::IsScrollBarVisible() const {
  return FVisible && Range() > PageSize();
}

void TControlScrollBar::SetPosition(int32_t Value) {
  // A form file may give the position before the children it scrolls.
  if (FControl->ComponentState().Contains(csLoading)) {
    // While loading, the value is only recorded: no upper limit is applied and no child is moved.
    FPosition = std::max(0, Value);
    return;
  }
  // A range of 300 with a page of 100 allows 0 to 200; content that fits allows only 0.
  Value = std::clamp(Value, 0, std::max(0, Range() - PageSize()));
  // Hiding a bar thus also scrolls its direction back to the start, since SetVisible ends up here.
  if (!FVisible) Value = 0;
  if (FPosition == Value) return;
  // Going from 0 to 30 gives -30, which moves the children up or left. FPosition is stored before
  // they move, so code that runs during the move reads the new position.
  const int32_t delta = FPosition - Value;
  FPosition = Value;
  if (FKind == sbHorizontal)
    FControl->ScrollBy(delta, 0);
  else
    FControl->ScrollBy(0, delta);
}

void TControlScrollBar::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  FControl->UpdateScrollBars();
}

void TControlScrollBar::Assign(TPersistent* Source) {
  auto* bar = dynamic_cast<TControlScrollBar*>(Source);
  if (!bar) {
    TPersistent::Assign(Source);
    return;
  }
  // The settings are copied before the position because SetPosition clamps against them. The kind
  // and the owning control stay as they are.
  FIncrement = bar->FIncrement;
  FRange = bar->FRange;
  FVisible = bar->FVisible;
  SetPosition(bar->FPosition);
}

TScrollBox::TScrollBox(TComponent* AOwner)
    : TWinControl(AOwner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, sbVertical)) {
  // The bars already exist here, made in the initializer list, because ClientRect reads them and
  // calls in this body may lead to it.
  SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csDoubleClicks, csOpaque});
  SetColor(clBtnFace);
  SetTabStop(true);
  SetBounds(0, 0, 185, 41);
}

TScrollBox::~TScrollBox() = default;

void TScrollBox::Publish(TPublisher<TScrollBox>& p) {
  PublishLayout(p);
  p.Bool("AutoScroll", &TScrollBox::AutoScroll, &TScrollBox::SetAutoScroll, true)
      .Enum("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle, BorderStyleType,
            bsSingle);
  PublishColor(p, clBtnFace);
  PublishEnabled(p);
  PublishFont(p);
  p.Object("HorzScrollBar", &TScrollBox::HorzScrollBar, &TScrollBox::SetHorzScrollBar);
  PublishParentColor(p);
  PublishPopupMenu(p);
  PublishTabs(p, true);
  p.Object("VertScrollBar", &TScrollBox::VertScrollBar, &TScrollBox::SetVertScrollBar);
  PublishVisible(p);
  PublishClickEvents(p);
  PublishMouseEvents(p);
}

void TScrollBox::SetAutoScroll(bool Value) {
  if (FAutoScroll == Value) return;
  FAutoScroll = Value;
  UpdateScrollBars();
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border's thickness changes the client area that children are aligned in.
  Realign();
  Invalidate();
}

// A child of width 100 drawn at -30 while the position is 30 reaches 100. Hidden children do not
// count, and the result is never below 0.
int32_t TScrollBox::ChildExtent(TScrollBarKind Kind) const {
  int32_t extent = 0;
  for (TControl* c : ControlList()) {
    if (!c->Visible()) continue;
    // Children are where they are drawn: add back the scrolled amount.
    if (Kind == sbHorizontal)
      extent = std::max(extent, c->Left() + c->Width() + FHorzScrollBar->FPosition);
    else
      extent = std::max(extent, c->Top() + c->Height() + FVertScrollBar->FPosition);
  }
  return extent;
}

TRect TScrollBox::ClientRect() const {
  const int32_t b = BorderSize(FBorderStyle);
  int32_t w = Width() - 2 * b;
  int32_t h = Height() - 2 * b;
  // Whether a bar is needed depends on the room the other leaves.
  const int32_t hx = FAutoScroll ? ChildExtent(sbHorizontal) : FHorzScrollBar->FRange;
  const int32_t vy = FAutoScroll ? ChildExtent(sbVertical) : FVertScrollBar->FRange;
  // Works from the raw fields because IsScrollBarVisible and Range's page counterpart PageSize
  // lead back to this method and would recurse without end.
  bool horz = FHorzScrollBar->FVisible && hx > w;
  bool vert = FVertScrollBar->FVisible && vy > h;
  // One bar can force the other. In 200 by 100 pixels, content 190 wide and 300 high needs the
  // vertical bar; that leaves 184 of width, less than 190, so the horizontal bar appears too.
  if (vert && !horz) horz = FHorzScrollBar->FVisible && hx > w - kScrollBarSize;
  if (horz && !vert) vert = FVertScrollBar->FVisible && vy > h - kScrollBarSize;
  if (vert) w -= kScrollBarSize;
  if (horz) h -= kScrollBarSize;
  return Rect(0, 0, std::max(0, w), std::max(0, h));
}

// Leaves the stored positions alone; SetPosition updates its own before calling this. A direct
// call shifts the children without the bars knowing.
void TScrollBox::ScrollBy(int32_t DeltaX, int32_t DeltaY) {
  if (DeltaX == 0 && DeltaY == 0) return;
  // The flag keeps UpdateScrollBars from clamping while only some children have moved, and
  // alignment is held off for the same stretch. The loop runs over a copy, so a change to the
  // child list does not disturb it.
  FScrolling = true;
  DisableAlign();
  for (TControl* c : std::vector<TControl*>(ControlList()))
    c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
  EnableAlign();
  FScrolling = false;
  Invalidate();
}

// Handles direct children only; null or any other control is ignored.
void TScrollBox::ScrollInView(TControl* AControl) {
  if (!AControl || AControl->Parent() != this) return;
  const TRect client = ClientRect();
  // A child at -20 with the position at 50 scrolls to 30, which puts its left edge at 0. On the
  // far side the smaller of two distances is used: in a client 100 wide, a child at 120 of width
  // 40 moves by 60, while one at 20 of width 150 moves by just 20, so that its left edge stays in
  // view.
  if (AControl->Left() < 0)
    FHorzScrollBar->SetPosition(FHorzScrollBar->FPosition + AControl->Left());
  else if (AControl->Left() + AControl->Width() > client.Right)
    FHorzScrollBar->SetPosition(
        FHorzScrollBar->FPosition +
        std::min(AControl->Left(), AControl->Left() + AControl->Width() - client.Right));
  if (AControl->Top() < 0)
    FVertScrollBar->SetPosition(FVertScrollBar->FPosition + AControl->Top());
  else if (AControl->Top() + AControl->Height() > client.Bottom)
    FVertScrollBar->SetPosition(
        FVertScrollBar->FPosition +
        std::min(AControl->Top(), AControl->Top() + AControl->Height() - client.Bottom));
}

void TScrollBox::UpdateScrollBars() {
  // During loading the children may not all be there yet, and during ScrollBy their places do not
  // yet match the position.
  if (ComponentState().Contains(csLoading) || FScrolling) return;
  // Re-clamping scrolls back what a smaller range no longer allows.
  FHorzScrollBar->SetPosition(FHorzScrollBar->FPosition);
  FVertScrollBar->SetPosition(FVertScrollBar->FPosition);
  Invalidate();
}

// The result is in the control's own coordinates, so the border is added to the client's. Where
// both bars show, the corner square between them belongs to neither.
TRect TScrollBox::BarRect(TScrollBarKind Kind) const {
  const int32_t b = BorderSize(FBorderStyle);
  const TRect client = ClientRect();
  if (Kind == sbVertical)
    return Rect(b + client.Right, b, b + client.Right + kScrollBarSize, b + client.Bottom);
  return Rect(b, b + client.Bottom, b + client.Right, b + client.Bottom + kScrollBarSize);
}

void TScrollBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEWHEEL: {
      TControlScrollBar* bar =
          FVertScrollBar->IsScrollBarVisible() ? FVertScrollBar.get() : FHorzScrollBar.get();
      // One notch towards the user with the default increment of 8 adds 3 * 8 = 24. When neither
      // bar is needed, the clamping in SetPosition keeps the position at 0.
      bar->SetPosition(bar->FPosition + WheelLines(Message) * bar->FIncrement);
      Message.Result = 1;
      return;
    }
    case WM_WINDOWPOSCHANGED:
      // The base class goes first so that clamping comes after its own handling of the change.
      TWinControl::Dispatch(Message);
      UpdateScrollBars();
      return;
    default:
      TWinControl::Dispatch(Message);
      return;
  }
}

TScrollBarLook TScrollBox::Look(const TControlScrollBar& Bar) {
  return TScrollBarLook{Bar.Kind() == sbVertical, Bar.FPosition, Bar.PageSize(), Bar.Range()};
}

void TScrollBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  for (auto [bar, tracking] : {std::pair{FVertScrollBar.get(), &FVertTracking},
                               std::pair{FHorzScrollBar.get(), &FHorzTracking}}) {
    // Visibility is asked anew for each bar, as scrolling with the first may alter what the second
    // needs.
    if (!bar->IsScrollBarVisible()) continue;
    int32_t position = bar->FPosition;
    if (tracking->Press(Look(*bar), BarRect(bar->Kind()), TPoint{X, Y}, bar->FIncrement, position))
      bar->SetPosition(position);
  }
}

void TScrollBox::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  for (auto [bar, tracking] : {std::pair{FVertScrollBar.get(), &FVertTracking},
                               std::pair{FHorzScrollBar.get(), &FHorzTracking}}) {
    int32_t position = bar->FPosition;
    // The look is built afresh on each move, so a drag follows a range or size that changed since
    // the press. Without a drag, Move returns false and nothing scrolls.
    if (bar->IsScrollBarVisible() &&
        tracking->Move(Look(*bar), BarRect(bar->Kind()), TPoint{X, Y}, position))
      bar->SetPosition(position);
  }
  TWinControl::MouseMove(Shift, X, Y);
}

void TScrollBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    // Both are released without asking which was dragged; releasing an idle one changes nothing.
    FVertTracking.Release();
    FHorzTracking.Release();
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TScrollBox::PaintWindow(TCanvas* Canvas) {
  const TRect all = Rect(0, 0, Width(), Height());
  // The background covers the whole control first, so it also shows in the corner between two
  // bars.
  TControlLook::Fill(Canvas, all, Color());
  DrawBorder(Canvas, all, FBorderStyle);
  for (TControlScrollBar* bar : {FVertScrollBar.get(), FHorzScrollBar.get()}) {
    if (!bar->IsScrollBarVisible()) continue;
    Look(*bar).Draw(Canvas, BarRect(bar->Kind()));
  }
}

}  // namespace vitrel
