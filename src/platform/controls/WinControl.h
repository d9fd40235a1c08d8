// TWinControl: a control with a window of its own (a handle made by the window
// manager, whose native peer the widgetset makes) and child controls. It
// routes mouse input to the graphic child under the point and paints its
// graphic children on WM_PAINT. The handle is made on demand and can be
// destroyed and made again from the control's state.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/Control.h"

namespace vitrel {

class TCanvas;

// What CreateWindowExW is called with; descendants adjust it in CreateParams.
struct TCreateParams {
  std::string Caption;  // UTF-8
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  HWND WndParent = nullptr;
  std::u16string WinClassName = u"TWinControl";
};

class TWinControl : public TControl {
  VITREL_CLASS(TWinControl, TControl)

  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // Makes the handle when there is none yet.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // Destroys the window and makes it again with the current state.
  void RecreateWnd();

  // The children, bottom to top.
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;
  const std::vector<TControl*>& ControlList() const { return FControls; }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  // The topmost child whose bounds hold Pos (client coordinates) and that
  // takes the mouse there; disabled children only when AllowDisabled.
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false);

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  TPoint ClientOrigin() const override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  // Messages nobody handled go to the window manager's default handling.
  void DefaultHandler(TMessage& Message) override;

 protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Makes the window (and the native peer) and sends it the control's state.
  virtual void CreateHandle();
  virtual void DestroyHandle();
  // Paints the window's own content before the graphic children.
  virtual void PaintWindow(TCanvas* Canvas);
  // Paints the visible graphic children that meet Area, bottom to top.
  void PaintControls(TCanvas* Canvas, const TRect& Area);
  // Shows or hides the window as Visible says.
  virtual void UpdateShowing();
  // Takes the bounds the window really has.
  void UpdateBounds();
  // The control the mouse is over now (a graphic child, this control or
  // none): the one it left gets CM_MOUSELEAVE, the new one CM_MOUSEENTER,
  // each with the control in LParam.
  void SetMouseControl(TControl* Control);

  HWND FHandle = nullptr;

 private:
  friend class TControl;
  bool IsControlMouseMsg(TMessage& Message);
  void TrackMouse(const TMessage& Message);
  void WMPaint(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void NotifyControls(UINT Msg);

  std::vector<TControl*> FControls;
  TControl* FMouseControl = nullptr;
};

}  // namespace vitrel
