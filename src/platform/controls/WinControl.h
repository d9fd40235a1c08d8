// TWinControl: a control with a window of its own (a handle made by the window
// manager, whose native peer the widgetset makes) and child controls. It
// routes mouse input to the graphic child under the point and paints its
// graphic children on WM_PAINT. The handle is made on demand and can be
// destroyed and made again from the control's state.
//
// The seams a control kind uses:
//  - Painting: PaintWindow draws the control's own face on its back buffer
//    (WM_PAINT), before its graphic children; TControlLook has the one plain
//    look every kind shares. Invalidate when the state shown changes.
//  - Focus: a kind that takes the focus sets TabStop (and csClickEvents for
//    clicks); SetFocus, Tab and Shift+Tab (in TabOrder), clicks and the form's
//    ActiveControl move it. WM_SETFOCUS makes the control the form's
//    ActiveControl (CM_EXIT to the old one, CM_ENTER to the new, OnExit and
//    OnEnter); a kind repaints its focus mark in DoEnter / DoExit.
//  - Keys: a WM_KEYDOWN that is a shortcut of a pop-up menu of the control or
//    a parent, of the form's menu bar or of one of its actions runs that and
//    goes no further (IsMenuKey). Otherwise it goes to the form first when it has KeyPreview, then to
//    KeyDown (OnKeyDown); a key left unhandled (Key not 0) that is Tab, an
//    arrow, Enter or Escape, and that WantKeys (WM_GETDLGCODE) does not ask
//    for, becomes the form's CM_DIALOGKEY: Tab moves the focus, arrows move
//    it among siblings, Enter and Escape reach the default and cancel
//    buttons. WM_CHAR goes to KeyPress (OnKeyPress), WM_KEYUP to KeyUp
//    (OnKeyUp), the same way.
//  - Native controls: a kind the backend can show as a native control of
//    its own names its window class in CreateParams (CreateSubClass). The
//    control keeps the state: NativeState says all it shows, and is pushed
//    to the native control when the handle is made and on every Invalidate
//    (so the seam of painting serves both); what the user did there comes
//    back as NativeAction calls, after which the state is pushed again. A
//    native control does its own editing and navigation: of the key
//    handling only the events (the form's KeyPreview, OnKeyDown, OnKeyPress,
//    OnKeyUp) and the dialog keys run, and the keys left over go on to it.
//  - Layout: AlignControls places the aligned children inside
//    AdjustClientRect's rectangle in the order top, bottom, left, right,
//    client, custom (CustomAlignPosition), then moves the anchored ones, each
//    time the client area or a child changes.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/framework/Alignment.h"
#include "platform/widgetset/NativeControl.h"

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
  // The native control the window is shown as; null while there is no
  // handle, or when the control paints its window itself.
  TNativeControlPeer* NativeControl() const;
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

  // Layout of the children (see above). Between DisableAlign and EnableAlign
  // nothing is laid out; the last EnableAlign lays out once.
  void DisableAlign();
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return FAlignLevel > 0; }
  // The child's place changed, or the client area (AControl null).
  void AlignControls(TControl* AControl);

  // Focus and tab order.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  // The position among the parent's windowed children for Tab; -1 without a
  // parent. Setting it moves the control there (clamped to the list).
  int TabOrder() const;
  void SetTabOrder(int Value);
  // Visible and enabled, with every parent up to a visible, enabled form.
  virtual bool CanFocus() const;
  bool Focused() const;
  // Gives the control the focus; raises EInvalidOperation "Cannot focus a
  // disabled or invisible window" when it cannot take it.
  virtual void SetFocus();
  // The windowed children and theirs, in tab order, depth first.
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  // The next (or previous) control after CurControl that can take the focus,
  // among this control's descendants, wrapping round; with CheckTabStop only
  // tab stops. Null when there is none.
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  void SelectFirst();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  void Loaded() override;

  // Publishing helpers of windowed kinds: TabOrder and TabStop (with the
  // kind's default), and the focus and key events.
  template <class T>
  static void PublishTabs(TPublisher<T>& p, bool TabStopDefault);
  template <class T>
  static void PublishKeyEvents(TPublisher<T>& p);
  void Invalidate() override;
  void Update() override;
  void Repaint() override;

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  // Messages nobody handled go to the window manager's default handling.
  void DefaultHandler(TMessage& Message) override;

 protected:
  // Keeps the other dialect's design-time size (see DialectProperties.h).
  void DefineProperties(TFiler* Filer) override;
  // Tells every child (CM_PARENTFONTCHANGED, CM_PARENTCOLORCHANGED, ...).
  void NotifyControls(UINT Msg);
  virtual void CreateParams(TCreateParams& Params);
  // Names the class of window the kind is: a native control where the
  // backend has one. A designed control stays painted, so that the designer
  // keeps its mouse.
  void CreateSubClass(TCreateParams& Params, const char16_t* ClassName);
  // What the native control shows; the default gives the text and the font.
  virtual void NativeState(TNativeControlState& State);
  // What the user did to the native control; the default takes the focus
  // and shows the control's pop-up menu.
  virtual void NativeAction(const TNativeAction& Action);
  // Pushes NativeState to the native control, when there is one.
  void UpdateNative();
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Makes the window (and the native peer) and sends it the control's state.
  virtual void CreateHandle();
  virtual void DestroyHandle();
  // Paints the window's own content before the graphic children.
  virtual void PaintWindow(TCanvas* Canvas);
  // The area the aligned children share; kinds with borders shrink it.
  virtual void AdjustClientRect(TRect& Rect);
  // Where an alCustom child goes; the default leaves it where it is.
  virtual void CustomAlignPosition(TControl* Control, int32_t& NewLeft, int32_t& NewTop,
                                   int32_t& NewWidth, int32_t& NewHeight, TRect& AlignRect);
  // Key handling of the control itself; setting Key (or the character) to 0
  // ends it. The defaults fire the events.
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char16_t& Key);
  // The keys the control handles itself instead of the dialog: DLGC_ bits of
  // WM_GETDLGCODE (the default answers 0).
  virtual LRESULT WantKeys();
  // A key down that is a shortcut of a pop-up menu of this control or a
  // parent, or of the form (TCustomForm::IsShortCut), runs it: true.
  bool IsMenuKey(const TMessage& Message);
  virtual void DoEnter();
  virtual void DoExit();
  // True when the form's preview or the control used the key message.
  bool DoKeyDown(TMessage& Message);
  bool DoKeyUp(TMessage& Message);
  bool DoKeyPress(TMessage& Message);
  // Paints the visible graphic children that meet Area, bottom to top.
  void PaintControls(TCanvas* Canvas, const TRect& Area);
  // Shows or hides the window as Visible says.
  virtual void UpdateShowing();
  // Takes the bounds the window really has.
  void UpdateBounds();
  // The window's rectangle for the control's bounds, and back: the same for
  // controls; a form's bounds include the frame the desktop draws outside
  // its window.
  virtual TRect BoundsToWindow(const TRect& Bounds) const { return Bounds; }
  virtual TRect WindowToBounds(const TRect& Window) const { return Window; }
  // The control the mouse is over now (a graphic child, this control or
  // none): the one it left gets CM_MOUSELEAVE, the new one CM_MOUSEENTER,
  // each with the control in LParam.
  void SetMouseControl(TControl* Control);

  HWND FHandle = nullptr;

 private:
  TDesignSize FDesignSize;
  friend class TControl;
  bool IsControlMouseMsg(TMessage& Message);
  void TrackMouse(const TMessage& Message);
  void WMPaint(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void WMKey(TMessage& Message);
  void ArrangeControls(TControl* AControl);
  void FixupTabList();

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;  // windowed children in tab order
  TControl* FMouseControl = nullptr;
  int FAlignLevel = 0;
  bool FAlignPending = false;
  bool FAligning = false;
  bool FTabStop = false;
  int FReadTabOrder = -1;  // TabOrder as read, applied in the parent's Loaded
};

template <class T>
void TWinControl::PublishTabs(TPublisher<T>& p, bool TabStopDefault) {
  p.Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
      .Type("TTabOrder")
      .Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, TabStopDefault);
}

template <class T>
void TWinControl::PublishKeyEvents(TPublisher<T>& p) {
  p.Event("OnEnter", &TWinControl::OnEnter)
      .Event("OnExit", &TWinControl::OnExit)
      .Event("OnKeyDown", &TWinControl::OnKeyDown)
      .Type("TKeyEvent")
      .Event("OnKeyPress", &TWinControl::OnKeyPress)
      .Type("TKeyPressEvent")
      .Event("OnKeyUp", &TWinControl::OnKeyUp)
      .Type("TKeyEvent");
}

}  // namespace vitrel
