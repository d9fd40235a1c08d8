// The form being designed, as the designer shows it: the form and its
// controls painted in the designing state, components that are no controls
// as small icons, selection handles, and the mouse and keys of a form
// designer (select, move, resize, rubber band, place a component).
#pragma once

#include <functional>
#include <string>

#include "platform/controls/WinControl.h"
#include "platform/design/FormDesigner.h"

namespace vitrel {
class TBitmap;
}

namespace vitrel::tool {

class TDesignSurface : public TWinControl {
  VITREL_CLASS(TDesignSurface, TWinControl)

  explicit TDesignSurface(TComponent* AOwner);
  ~TDesignSurface() override;

  // The form shown; null shows nothing.
  void SetDesigner(TFormDesigner* Value);
  TFormDesigner* Designer() const { return FDesigner; }

  // The class the next click on the form places (null: none).
  const TClassInfo* Placing() const { return FPlacing; }
  void SetPlacing(const TClassInfo* Value) { FPlacing = Value; }

  // Where the designed form's client area starts in the surface.
  static constexpr int32_t Margin = 8;
  static constexpr int32_t HandleSize = 6;

  // The component's bounds in the designed form's client coordinates.
  static bool FormBounds(TComponent* Component, TRect& Bounds);
  // The topmost component of the form at Pos (form client coordinates), the
  // form itself when there is none.
  TComponent* ComponentAt(const TPoint& Pos) const;
  // The screen point of a point of the form's client area.
  TPoint FormToScreen(const TPoint& Pos) const;

  // A component was placed, or null: placing was cancelled (the palette lets
  // its button go).
  std::function<void(TComponent*)> OnPlaced;
  // The context menu of a component at a screen point.
  std::function<void(TComponent*, const TPoint&)> OnComponentMenu;
  // A double click on a component: its component editor's Edit.
  std::function<void(TComponent*)> OnEditComponent;
  // What went wrong, for the user.
  std::function<void(const std::string&)> OnError;

  // Keys of the designed form: arrows move (Ctrl: by the grid, Shift:
  // resize), Delete deletes, Escape cancels placing. True when the key was
  // one of them.
  bool DesignKey(WORD Key, TShiftState Shift);

 protected:
  void PaintWindow(TCanvas* Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  LRESULT WantKeys() override;

 private:
  enum TDrag : uint8_t { dgNone, dgMove, dgSize, dgBand };
  // The handle of the single selection at Pos: 0..7 clockwise from the
  // top-left corner, -1 for none.
  int HandleAt(const TPoint& Pos) const;
  static TRect HandleRect(const TRect& Bounds, int Handle);
  TRect SizedBounds() const;
  void DrawForm(TCanvas* Canvas);
  void Guarded(const std::function<void()>& Action);

  TFormDesigner* FDesigner = nullptr;
  const TClassInfo* FPlacing = nullptr;
  TDrag FDrag = dgNone;
  int FHandle = -1;
  TPoint FStart;  // form coordinates
  TPoint FNow;
  TRect FStartBounds;
  TComponent* FDragged = nullptr;
};

}  // namespace vitrel::tool
