// TCustomForm and TForm: top-level windows. A form owns its components and
// is usually read from a form file (NewForm, TApplication::CreateForm), which
// binds its component fields and event handlers by name. Its window
// procedure is the replaceable WindowProc of every control, so a component
// can hook the form's messages and give them back.
#pragma once

#include <memory>

#include "platform/controls/WinControl.h"

namespace vitrel {

class TCanvas;
struct TEnumType;

enum TFormBorderStyle : uint8_t {
  bsNone,
  bsSingle,
  bsSizeable,
  bsDialog,
  bsToolWindow,
  bsSizeToolWin,
};
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter,
  poWorkAreaCenter,  // written by the other dialect: centred on the work area
};
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

extern const TEnumType FormBorderStyleType;
extern const TEnumType WindowStateType;
extern const TEnumType PositionType;

// Posted by Release; the form frees itself when it arrives.
constexpr UINT CM_RELEASE = CM_BASE + 33;

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

class TCustomForm;

// The form a control sits on (the control itself for a form), or null.
TCustomForm* GetParentForm(const TControl* Control);

class TCustomForm : public TWinControl {
  VITREL_CLASS(TCustomForm, TWinControl)

  // A form without content; Initialize reads its form file.
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // Reads the form files registered for the form's classes (the most basic
  // first), then runs AfterConstruction. Called once, right after the
  // constructor, by NewForm and TApplication::CreateForm.
  void Initialize();
  // Fires OnCreate, then shows the form when the form file made it visible.
  virtual void AfterConstruction();
  // Fires OnDestroy (once). Whoever frees a form calls it first: Release,
  // close with caFree, TApplication and owning forms do.
  virtual void BeforeDestruction();
  // BeforeDestruction, then delete.
  void Free();

  // The frame the desktop draws round the window: the form's bounds (Left,
  // Top, Width, Height) are its outer ones, its client area is the window.
  // Changing it keeps the outer bounds, except while the form file is read:
  // then the client size it stores stays.
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  // The frame's thickness on each side for the border style (all 0 for bsNone).
  TRect FrameExtents() const;
  TRect ClientRect() const override;
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  // Where the form goes when it is first shown: where it was designed
  // (poDesigned, poDefaultSizeOnly), the desktop's next default place
  // (poDefault, poDefaultPosOnly), or centred on the screen, the desktop, the
  // main form or the owner form.
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }

  // Show: Visible and on top. Hide: not visible.
  void Show();
  void Hide() { SetVisible(false); }
  // Runs a nested message loop until ModalResult is set (or the form is
  // closed, or the application terminates); returns ModalResult.
  virtual TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  // While the form runs modally, a result set from anywhere (a timer, an
  // idle handler, a native event) ends the loop at once, not at the next message.
  void SetModalResult(TModalResult Value);
  bool Modal() const { return FModal; }
  // Asks OnCloseQuery, then does what OnClose's action says. The main form's
  // close terminates the application; a modal form's close ends ShowModal.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages queued before have been handled.
  void Release();

  // The control that has (or, while the form is not active, will get) the
  // focus. Setting it focuses it when the form is active; null focuses the
  // form itself then. Raises EInvalidOperation "Cannot focus a disabled or
  // invisible window" for a control that cannot take the focus on a shown form.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  // Gives Control the focus, activating the form.
  void FocusControl(TWinControl* Control);
  // Control loses the focus (Removing: it is leaving the form).
  void DefocusControl(TWinControl* Control, bool Removing);
  // The control that received the focus: CM_EXIT to the one before, CM_ENTER
  // to it, CM_FOCUSCHANGED to every control of the form.
  void SetFocusedControl(TWinControl* Control);
  // The form sees every key of its controls first (OnKeyDown, OnKeyPress,
  // OnKeyUp of the form; Key := 0 keeps it from the control).
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  // A key combination pressed in the form, before any control or KeyPreview
  // sees it: the form's menu bar (TForm), then its action lists in creation
  // order; true when an entry or action ran.
  virtual bool IsShortCut(uint16_t ShortCut);
  int32_t HelpContext() const { return FHelpContext; }
  void SetHelpContext(int32_t Value) { FHelpContext = Value; }

  // Runs the idle update of the actions of this form: its action lists (each
  // list's OnUpdate first for each action), then the actions of its controls
  // and menus not yet updated. Only shown forms update.
  virtual void UpdateActions();

  // The canvas WM_PAINT paints with; it has a device context while painting.
  TCanvas* Canvas() const { return FCanvas.get(); }

  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }
  int32_t TextHeight() const { return FTextHeight; }
  void SetTextHeight(int32_t Value) { FTextHeight = Value; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandle() override;
  // Outer size = client size + the frame, even below the frame's own size.
  void SetClientSize(int32_t AWidth, int32_t AHeight) override;
  TRect BoundsToWindow(const TRect& Bounds) const override;
  TRect WindowToBounds(const TRect& Window) const override;
  void PaintWindow(TCanvas* ACanvas) override;
  void UpdateShowing() override;
  virtual void Paint();
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);

 private:
  void CloseModal();
  void WMActivate(TMessage& Message);
  TWinControl* FindFocusedControl() const;
  // Tab moves the focus, arrows move it among the active control's
  // siblings; Enter and Escape go to every control (buttons).
  void CMDialogKey(TMessage& Message);
  void ApplyPosition();
  void ApplyBorderStyle();
  DWORD BorderStyleBits(DWORD& ExStyle) const;

  std::unique_ptr<TCanvas> FCanvas;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TWindowState FWindowState = wsNormal;
  TPosition FPosition = poDesigned;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FCreating = false;  // Initialize is reading the form files
  bool FShowing = false;   // the window is shown (OnShow ran, OnHide did not)
  bool FPositioned = false;
  bool FDestroyFired = false;
  int32_t FPixelsPerInch = 96;
  int32_t FTextHeight = 13;
  bool FOldCreateOrder = false;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  bool FKeyPreview = false;
  int32_t FHelpContext = 0;
};

// A form of class T made as the classic constructor makes it: constructed,
// read from its form files, OnCreate fired. Freed again when reading fails.
template <class T>
T* NewForm(TComponent* AOwner) {
  T* form = new T(AOwner);
  try {
    form->Initialize();
  } catch (...) {
    delete form;
    throw;
  }
  return form;
}

}  // namespace vitrel
