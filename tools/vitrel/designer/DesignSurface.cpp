/*
 * Shows the designed form with its icons, handles and drag outlines, and turns mouse and keys into
 * calls on the form designer. A left press decides what follows: placing a component, sizing by a
 * handle, a rubber band or a move. MouseMove only records the point for the outline, and MouseUp
 * applies the result. Points are kept in the form's client coordinates, Margin pixels in from the
 * surface's corner. Edits run through Guarded, which reports failures and repaints.
 */
#include "designer/DesignSurface.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls/CustomForm.h"
#include "platform/framework/Exceptions.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::tool {

namespace {

// The letters of a class name that stand for it on an icon: the capitals
// after the leading T ("TBitmaps32List" gives "BL").
std::string Initials(const std::string& ClassName) {
  std::string out;
  for (size_t i = 1; i < ClassName.size() && out.size() < 2; ++i)
    if (ClassName[i] >= 'A' && ClassName[i] <= 'Z') out += ClassName[i];
  // A name without capitals after its first letter falls back to its first two characters.
  return out.empty() ? ClassName.substr(0, 2) : out;
}

// Paints a windowed control and its windowed children, each at its place.
void PaintTree(TWinControl* Control, TCanvas* Canvas, const TPoint& At) {
  // A control without area is skipped along with its children.
  if (Control->Width() <= 0 || Control->Height() <= 0) return;
  TBitmap face;
  face.SetSize(Control->Width(), Control->Height());
  face.Canvas()->Brush()->SetColor(Control->Color());
  // The background is laid down first, so whatever the control leaves unpainted shows its own
  // colour.
  face.Canvas()->FillRect(Rect(0, 0, Control->Width(), Control->Height()));
  // The device context in the message's WPARAM makes the control paint into the bitmap rather than
  // on the screen.
  Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(face.Canvas()->Handle()), 0);
  Canvas->Draw(At.X, At.Y, &face);
  // Children are drawn in list order, later ones over earlier ones; ComponentAt searches the list
  // backwards to match.
  for (TControl* c : Control->ControlList())
    if (auto* win = dynamic_cast<TWinControl*>(c))
      if (!win->ControlStyle().Contains(csNoDesignVisible))
        PaintTree(win, Canvas, {At.X + win->Left(), At.Y + win->Top()});
}

void Inflate(TRect& R, int32_t D) {
  R.Left -= D;
  R.Top -= D;
  R.Right += D;
  R.Bottom += D;
}

// The search starts at the parent, so a control does not count as its own ancestor.
bool IsAncestor(const TComponent* Ancestor, const TControl* Control) {
  for (const TWinControl* p = Control->Parent(); p; p = p->Parent())
    if (p == Ancestor) return true;
  return false;
}

}  // namespace

TDesignSurface::TDesignSurface(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents});
  SetTabStop(true);
  SetColor(clAppWorkSpace);
}

TDesignSurface::~TDesignSurface() = default;

void TDesignSurface::SetDesigner(TFormDesigner* Value) {
  FDesigner = Value;
  // A drag in progress refers to a component of the previous form, so it ends here.
  FDrag = dgNone;
  FDragged = nullptr;
  Invalidate();
}

// Adds the offsets of the containers between the control and the form to the control's own bounds.
// A button at (10, 5) in a panel at (20, 30) comes out at (30, 35). Returns false when the
// component has no bounds to give.
bool TDesignSurface::FormBounds(TComponent* Component, TRect& Bounds) {
  if (!TFormDesigner::GetBounds(Component, Bounds)) return false;
  auto* control = dynamic_cast<TControl*>(Component);
  if (!control) return true;
  // Up to the form: its client area is where the coordinates start.
  for (TWinControl* p = control->Parent(); p && p->Parent(); p = p->Parent())
    OffsetRect(Bounds, p->Left(), p->Top());
  return true;
}

TComponent* TDesignSurface::ComponentAt(const TPoint& Pos) const {
  if (!FDesigner) return nullptr;
  TComponent* root = FDesigner->GetRoot();
  // Icons lie above the controls; of the controls, the deepest and topmost.
  TComponent* best = nullptr;
  for (TComponent* c : root->ComponentList()) {
    if (dynamic_cast<TControl*>(c)) continue;
    TRect r;
    // No early exit: the last hit wins, as later icons are drawn over earlier ones.
    if (FormBounds(c, r) && r.Contains(Pos)) best = c;
  }
  if (best) return best;
  std::function<TControl*(TWinControl*, TPoint)> at = [&](TWinControl* parent,
                                                          TPoint p) -> TControl* {
    const std::vector<TControl*>& list = parent->ControlList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      TControl* c = *it;
      if (c->Owner() != root && !IsAncestor(root, c)) continue;
      if (c->ControlStyle().Contains(csNoDesignVisible)) continue;
      if (!c->BoundsRect().Contains(p)) continue;
      if (auto* win = dynamic_cast<TWinControl*>(c))
        if (TControl* inner = at(win, {p.X - c->Left(), p.Y - c->Top()})) return inner;
      return c;
    }
    return nullptr;
  };
  if (auto* form = dynamic_cast<TWinControl*>(root))
    if (TControl* c = at(form, Pos)) return c;
  return root;
}

TPoint TDesignSurface::FormToScreen(const TPoint& Pos) const {
  return ClientToScreen({Pos.X + Margin, Pos.Y + Margin});
}

// Each handle picks one of three columns and one of three rows, and the square is centred there.
// For bounds (0, 0, 100, 40), handle 3 takes the right column and middle row, (100, 20), giving
// (97, 17, 103, 23).
TRect TDesignSurface::HandleRect(const TRect& B, int Handle) {
  const int32_t xs[3] = {B.Left, (B.Left + B.Right) / 2, B.Right};
  const int32_t ys[3] = {B.Top, (B.Top + B.Bottom) / 2, B.Bottom};
  // Clockwise from the top-left corner.
  static const int kx[8] = {0, 1, 2, 2, 2, 1, 0, 0};
  static const int ky[8] = {0, 0, 0, 1, 2, 2, 2, 1};
  const int32_t x = xs[kx[Handle]], y = ys[ky[Handle]];
  return Rect(x - HandleSize / 2, y - HandleSize / 2, x + HandleSize / 2, y + HandleSize / 2);
}

int TDesignSurface::HandleAt(const TPoint& Pos) const {
  // Only a single selected control can be sized by its handles.
  if (!FDesigner || FDesigner->Selection().Count() != 1) return -1;
  auto* control = dynamic_cast<TControl*>(FDesigner->Selection().Items(0));
  TRect b;
  if (!control || !FormBounds(control, b)) return -1;
  for (int h = 0; h < 8; ++h) {
    TRect r = HandleRect(b, h);
    // A press one pixel beside the drawn square still takes the handle.
    Inflate(r, 1);
    if (r.Contains(Pos)) return h;
  }
  return -1;
}

// Moves only the edges that belong to the handle and holds the opposite ones still. An edge stops
// one pixel short of its opposite, so the size never reaches zero: with left 10 and right 50,
// dragging handle 3 by -60 gives max(-10, 11) = 11.
TRect TDesignSurface::SizedBounds() const {
  TRect r = FStartBounds;
  const int32_t dx = FNow.X - FStart.X, dy = FNow.Y - FStart.Y;
  if (FHandle == 0 || FHandle == 6 || FHandle == 7) r.Left = std::min(r.Left + dx, r.Right - 1);
  if (FHandle >= 2 && FHandle <= 4) r.Right = std::max(r.Right + dx, r.Left + 1);
  if (FHandle <= 2) r.Top = std::min(r.Top + dy, r.Bottom - 1);
  if (FHandle >= 4 && FHandle <= 6) r.Bottom = std::max(r.Bottom + dy, r.Top + 1);
  return r;
}

// Runs an edit so that an exception becomes a message through OnError, if one is set. The repaint
// follows either way, since an edit may have done part of its work before it failed.
void TDesignSurface::Guarded(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const Exception& e) {
    if (OnError) OnError(e.Message());
  } catch (const std::exception& e) {
    if (OnError) OnError(e.what());
  }
  Invalidate();
}

void TDesignSurface::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  // Without the focus the arrow keys and Delete would not reach the surface.
  if (CanFocus() && !Focused()) SetFocus();
  if (!FDesigner) return;
  const TPoint p{X - Margin, Y - Margin};
  // Both points start equal, so a press without a move counts as no distance.
  FStart = FNow = p;
  FDrag = dgNone;
  TComponent* root = FDesigner->GetRoot();
  if (Button == mbRight) {
    TComponent* c = ComponentAt(p);
    // A right click on a component already selected keeps the whole selection, so the menu can act
    // on several.
    if (c != root && !FDesigner->Selection().Contains(c)) FDesigner->SelectComponent(c);
    if (OnComponentMenu) OnComponentMenu(c, ClientToScreen({X, Y}));
    return;
  }
  if (Button != mbLeft) return;
  if (FPlacing) {
    const TClassInfo* placing = FPlacing;
    // Cleared before the component is made, so one choice places at most one component even if
    // making it throws.
    FPlacing = nullptr;
    Guarded([&] {
      TComponent* at = ComponentAt(p);
      auto* parent = dynamic_cast<TWinControl*>(at);
      // A control goes into the container clicked, else onto the form.
      TPoint local = p;
      if (parent && parent != root && parent->ControlStyle().Contains(csAcceptsControls)) {
        TRect b;
        FormBounds(parent, b);
        // The designer gets the position relative to the container: a click at (50, 60) in one at
        // (20, 30) gives (30, 30).
        local = {p.X - b.Left, p.Y - b.Top};
      } else {
        parent = nullptr;
      }
      TComponent* made = FDesigner->CreateComponent(placing, parent, local.X, local.Y, 0, 0);
      if (OnPlaced) OnPlaced(made);
    });
    return;
  }
  // Handles are tested before components, because half of each one sticks out past the bounds and
  // may lie over a neighbour.
  FHandle = HandleAt(p);
  if (FHandle >= 0) {
    FDragged = dynamic_cast<TComponent*>(FDesigner->Selection().Items(0));
    FormBounds(FDragged, FStartBounds);
    FDrag = dgSize;
    return;
  }
  TComponent* c = ComponentAt(p);
  // A press on the bare form starts a rubber band; without Shift the old selection goes first.
  if (c == root) {
    if (!Shift.Contains(ssShift)) FDesigner->ClearSelection();
    FDrag = dgBand;
    Invalidate();
    return;
  }
  // Shift toggles the component in a copy of the selection. Without Shift, a component already
  // selected leaves the selection alone, so a group can be dragged by any of its members.
  if (Shift.Contains(ssShift)) {
    TDesignerSelections list = FDesigner->Selection();
    if (!list.Remove(c)) list.Add(c);
    FDesigner->SetSelections(list);
  } else if (!FDesigner->Selection().Contains(c)) {
    FDesigner->SelectComponent(c);
  }
  FDragged = c;
  // A component that Shift has just taken out of the selection must not start a move.
  FDrag = FDesigner->Selection().Contains(c) ? dgMove : dgNone;
  Invalidate();
}

void TDesignSurface::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseMove(Shift, X, Y);
  if (FDrag == dgNone) return;
  // The form is not changed during the drag; DrawForm draws the outline from FStart and FNow.
  FNow = {X - Margin, Y - Margin};
  Invalidate();
}

void TDesignSurface::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseUp(Button, Shift, X, Y);
  // Releasing another button abandons the drag without applying it.
  if (Button != mbLeft || FDrag == dgNone || !FDesigner) {
    FDrag = dgNone;
    return;
  }
  FNow = {X - Margin, Y - Margin};
  const TDrag drag = FDrag;
  // The drag ends before the edit runs, so a failing edit cannot leave it going.
  FDrag = dgNone;
  const int32_t dx = FNow.X - FStart.X, dy = FNow.Y - FStart.Y;
  // Ctrl lets a move or a size go where the mouse puts it, off the grid.
  const bool snap = !Shift.Contains(ssCtrl);
  Guarded([&] {
    if (drag == dgMove && (dx || dy)) {
      FDesigner->MoveSelection(dx, dy, snap);
    } else if (drag == dgSize && (dx || dy)) {
      TRect r = SizedBounds();
      TRect own;
      TFormDesigner::GetBounds(FDragged, own);
      TRect form;
      FormBounds(FDragged, form);
      // SizedBounds is in form coordinates but SetBounds takes those of the parent. The difference
      // between the two positions converts it: own left 10 and form left 30 shift the result by
      // -20.
      OffsetRect(r, own.Left - form.Left, own.Top - form.Top);
      FDesigner->SetBounds(FDragged, r.Left, r.Top, r.Width(), r.Height(), snap);
    } else if (drag == dgBand) {
      // Right and bottom edges are exclusive, so one is added; a click without a move then makes a
      // band of 1 by 1 rather than an empty one that meets nothing.
      const TRect band = Rect(std::min(FStart.X, FNow.X), std::min(FStart.Y, FNow.Y),
                              std::max(FStart.X, FNow.X) + 1, std::max(FStart.Y, FNow.Y) + 1);
      TDesignerSelections list;
      // With Shift the band adds to what is already selected.
      if (Shift.Contains(ssShift)) list = FDesigner->Selection();
      for (TComponent* c : FDesigner->GetRoot()->ComponentList()) {
        TRect b, overlap;
        auto* control = dynamic_cast<TControl*>(c);
        // The band picks what lies on the form itself, as a form designer does.
        if (control && control->Parent() != FDesigner->GetRoot()) continue;
        if (FormBounds(c, b) && IntersectRect(overlap, b, band)) list.Add(c);
      }
      FDesigner->SetSelections(list);
    }
  });
}

void TDesignSurface::DblClick() {
  TWinControl::DblClick();
  FDrag = dgNone;
  if (!FDesigner || !OnEditComponent) return;
  // The event brings no coordinates, so the last recorded press tells what was hit.
  TComponent* c = ComponentAt(FStart);
  Guarded([&] { OnEditComponent(c); });
}

// Returns true when the key is used up, even if the edit it started failed and was reported.
bool TDesignSurface::DesignKey(WORD Key, TShiftState Shift) {
  if (!FDesigner) return false;
  int32_t dx = 0, dy = 0;
  switch (Key) {
    case VK_LEFT:
      dx = -1;
      break;
    case VK_RIGHT:
      dx = 1;
      break;
    case VK_UP:
      dy = -1;
      break;
    case VK_DOWN:
      dy = 1;
      break;
    case VK_DELETE:
      Guarded([&] { FDesigner->DeleteSelection(); });
      return true;
    case VK_ESCAPE:
      // Lets go of the palette's component without placing it.
      if (!FPlacing) return false;
      FPlacing = nullptr;
      if (OnPlaced) OnPlaced(nullptr);
      return true;
    default:
      return false;
  }
  // Arrows are used up even with nothing selected.
  if (FDesigner->Selection().Count() == 0) return true;
  Guarded([&] {
    // Shift is tested first and wins over Ctrl. Shift+Right widens by one pixel; with a grid of 8,
    // Ctrl+Right moves by 8 and snaps.
    if (Shift.Contains(ssShift))
      FDesigner->ResizeSelection(dx, dy, false);
    else if (Shift.Contains(ssCtrl))
      FDesigner->MoveSelection(dx * FDesigner->GridSize(), dy * FDesigner->GridSize(), true);
    else
      FDesigner->MoveSelection(dx, dy, false);
  });
  return true;
}

void TDesignSurface::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // A key of zero was already taken by the inherited handler.
  if (Key && DesignKey(Key, Shift)) Key = 0;
}

LRESULT TDesignSurface::WantKeys() {
  // Without this answer, dialog navigation would take the arrow keys to move the focus.
  return DLGC_WANTARROWS;
}

// Draws from back to front: the form, its frame, the icons, the selection handles and last the
// drag outline, so each lies over what came before. Expects a designer to be set; PaintWindow
// checks that.
void TDesignSurface::DrawForm(TCanvas* Canvas) {
  TComponent* root = FDesigner->GetRoot();
  auto* form = dynamic_cast<TWinControl*>(root);
  if (!form) return;
  PaintTree(form, Canvas, {Margin, Margin});
  const TRect client =
      Rect(Margin, Margin, Margin + form->ClientWidth(), Margin + form->ClientHeight());
  Canvas->Brush()->SetColor(clBlack);
  TRect frame = client;
  // The frame lies one pixel outside the client area, so it covers nothing of the form.
  Inflate(frame, 1);
  Canvas->FrameRect(frame);
  auto onSurface = [](TRect r) {
    OffsetRect(r, Margin, Margin);
    return r;
  };
  for (TComponent* c : root->ComponentList()) {
    if (dynamic_cast<TControl*>(c)) continue;
    TRect r;
    if (!FormBounds(c, r)) continue;
    r = onSurface(r);
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->FillRect(r);
    Canvas->Brush()->SetColor(clGray);
    Canvas->FrameRect(r);
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->Font()->SetColor(clBtnText);
    Canvas->TextOut(r.Left + 4, r.Top + 7, Initials(c->ClassName()));
  }
  const TDesignerSelections& sel = FDesigner->Selection();
  for (int i = 0; i < sel.Count(); ++i) {
    auto* c = dynamic_cast<TComponent*>(sel.Items(i));
    TRect b;
    if (!c || c == root || !FormBounds(c, b)) continue;
    b = onSurface(b);
    // One selected component shows handles to size it by; several show
    // grey corners only.
    Canvas->Brush()->SetColor(sel.Count() == 1 ? clBlack : clGray);
    // Even handle numbers are the corners: 0, 2, 4 and 6.
    for (int h = 0; h < 8; ++h)
      if (sel.Count() == 1 || h % 2 == 0) Canvas->FillRect(HandleRect(b, h));
  }
  Canvas->Brush()->SetColor(clHighlight);
  const int32_t dx = FNow.X - FStart.X, dy = FNow.Y - FStart.Y;
  if (FDrag == dgMove && (dx || dy)) {
    for (int i = 0; i < sel.Count(); ++i) {
      TRect b;
      if (auto* c = dynamic_cast<TComponent*>(sel.Items(i)); c && FormBounds(c, b)) {
        OffsetRect(b, dx, dy);
        Canvas->FrameRect(onSurface(b));
      }
    }
  } else if (FDrag == dgSize) {
    // The outline uses the same bounds that MouseUp applies, before any snapping to the grid.
    Canvas->FrameRect(onSurface(SizedBounds()));
  } else if (FDrag == dgBand) {
    Canvas->FrameRect(
        onSurface(Rect(std::min(FStart.X, FNow.X), std::min(FStart.Y, FNow.Y),
                       std::max(FStart.X, FNow.X) + 1, std::max(FStart.Y, FNow.Y) + 1)));
  }
}

void TDesignSurface::PaintWindow(TCanvas* Canvas) {
  Canvas->Brush()->SetColor(Color());
  Canvas->FillRect(ClientRect());
  if (FDesigner) DrawForm(Canvas);
}

}  // namespace vitrel::tool
