// TControl: the base of everything placed on a form. A control has bounds in
// its parent's client coordinates, visibility, an enabled state, a caption and
// a font, and receives messages through a replaceable window procedure
// (WindowProc, WndProc by default) that ends in Dispatch, where the message
// methods are the cases of a switch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/DialectProperties.h"
#include "platform/framework/Component.h"
#include "platform/framework/Events.h"
#include "platform/framework/Set.h"
#include "platform/framework/Types.h"
#include "platform/graphics/canvas/Color.h"
#include "platform/widgetset/Widgetset.h"
#include "platform/windows/Messages.h"
#include "platform/windows/Window.h"

namespace vitrel {

class TFont;
class TWinControl;
class TPopupMenu;
class TSizeConstraints;
class TBasicAction;
class TControlActionLink;
struct TEnumType;

// TMouseButton (mbLeft, mbRight, mbMiddle) is the window manager's, from the
// widgetset interface.

enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

enum TControlStyleItem : uint8_t {
  csAcceptsControls,
  csCaptureMouse,
  csDesignInteractive,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
  csDisplayDragImage,
  csReflector,
  csActionClient,
  csMenuEvents,
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem : uint8_t {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking,
};
using TControlState = TSet<TControlStateItem>;

// Where a control sits in its parent: the classic alignments, laid out in the
// order top, bottom, left, right, client, custom (see TWinControl::AlignControls).
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
extern const TEnumType AlignType;

// The sides of its parent a control keeps its distance to when the parent's
// client area changes size. Left and right together stretch it; neither keeps
// its centre where it was, in proportion.
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
extern const TEnumType AnchorKindType;
inline const TAnchors kDefaultAnchors{akLeft, akTop};

using TMouseEvent =
    TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TKeyEvent = TEvent<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, char16_t& Key)>;

// The shift state the key and button flags of a mouse message describe.
TShiftState KeysToShiftState(WPARAM Keys);
// The shift state of a key message: Alt from its key data, Shift and Control
// from the key state.
TShiftState KeyDataToShiftState(LPARAM KeyData);

class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// Answer of CM_HITTEST: the point is on the control.
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTNOWHERE = 0;

class TControl : public TComponent {
  VITREL_CLASS(TControl, TComponent)

  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Left, Top, Width, Height (and Name, Tag); descendants publish the rest
  // with the helpers below.
  static void Publish(TPublisher<TControl>& p);

  // Bounds, in the parent's client coordinates.
  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& Value) {
    SetBounds(Value.Left, Value.Top, Value.Width(), Value.Height());
  }
  // When anything changes, the control is repainted where it was and where it
  // is, and receives WM_WINDOWPOSCHANGED (through Perform).
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

  // Layout. Setting Align or Anchors, or the bounds of an aligned control,
  // makes the parent lay its children out again. Anchors are measured against
  // the parent's client area as it is when the bounds are set from outside.
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  // Minimum and maximum sizes (0: none), applied by SetBounds.
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* Value);
  // With AutoSize, the control takes the size CanAutoSize gives.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);

  // The client area in the control's own coordinates.
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int32_t ClientWidth() const { return ClientRect().Width(); }
  int32_t ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int32_t Value) { SetClientSize(Value, ClientHeight()); }
  void SetClientHeight(int32_t Value) { SetClientSize(ClientWidth(), Value); }
  // The screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(const TPoint& Point) const;
  TPoint ScreenToClient(const TPoint& Point) const;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  // The control's text; Caption and Text are two names for it.
  const std::string& Caption() const { return FText; }
  void SetCaption(const std::string& Value) { SetText(Value); }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);

  // Any change of the font sends CM_FONTCHANGED and ends ParentFont.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TColor Color() const { return FColor; }
  // An explicit colour ends ParentColor.
  void SetColor(TColor Value);
  // The control takes its parent's colour, now and whenever it changes.
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);

  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  // Stacking among the parent's controls.
  void BringToFront();
  void SendToBack();

  // Delivers a message at once through WindowProc and returns its result.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  // The method every message of this control goes through. Replacing it hooks
  // the control; setting the old method back unhooks it. An empty method
  // restores WndProc.
  const TWndMethod& WindowProc() const { return FWindowProc; }
  void SetWindowProc(TWndMethod Value);
  virtual void WndProc(TMessage& Message);
  // The message methods; what a class does not handle goes to its parent
  // class and in the end to DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }

  // While a control captures the mouse, its parent window receives all mouse
  // input and hands it to this control.
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);

  // Asks the parent to repaint the control's area.
  virtual void Invalidate();
  // Repaints at once.
  virtual void Repaint();
  virtual void Update();
  void Refresh() { Repaint(); }

  // True where the control takes the mouse at a point of its own coordinates
  // (the answer of CM_HITTEST).
  bool HitTest(int32_t X, int32_t Y);

  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  // The action the control follows: a click executes it, and the control
  // takes the action's caption, enabled and visible state and hint (and,
  // where the kind shows them, image and checked state) when it is linked and
  // whenever they change. A property that differs from the action's (a
  // caption the form file gives the control itself) is the control's own and
  // no longer follows; linking fills in only what the control leaves empty.
  // Properties equal to the action's are not stored. Null: none.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);
  TControlActionLink* ActionLink() const { return FActionLink.get(); }
  // Asks the linked action to update itself (the idle pass calls this).
  virtual void InitiateAction();

  void SetName(const std::string& NewName) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* Value) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  virtual void Click();
  virtual void DblClick();
  void Loaded() override;

  // What an action link hands the control; kinds with more to show (images,
  // checked state) override and call these.
  virtual void ActionChange(TBasicAction* Sender, bool CheckDefaults);

 protected:
  // Keeps the other dialect's designer bounds (see DialectProperties.h).
  void DefineProperties(TFiler* Filer) override;
  // The link a kind uses for its action (TControlActionLink by default).
  virtual std::unique_ptr<TControlActionLink> CreateActionLink();
  // The size AutoSize gives; false keeps the current one.
  virtual bool CanAutoSize(int32_t& NewWidth, int32_t& NewHeight);
  // Applies AutoSize now.
  void AdjustSize();
  // Records the distances Anchors keep, against the parent's client area now.
  void UpdateAnchorRules();
  // Bounds from the anchors for a parent client area of the given size.
  TRect AnchoredBounds(int32_t ParentWidth, int32_t ParentHeight) const;
  // Makes the parent lay out its children again (aligned or anchored ones).
  void RequestAlign();
  // Sets bounds as layout does: anchors are not measured again.
  void SetAlignedBounds(const TRect& Bounds);
  // Width and height within Constraints.
  void Constrain(int32_t& AWidth, int32_t& AHeight) const;
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  // Shows PopupMenu at a point of the control when it pops up by itself.
  virtual void DoContextPopup(const TPoint& MousePos);
  virtual void SetClientSize(int32_t AWidth, int32_t AHeight);
  // Repaints the rectangle in the parent; Erase when what lies below must be
  // drawn again (the control is not opaque).
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  // The font changed; the control no longer follows its parent's font.
  virtual void FontChanged();

  // Publishing helpers for descendants that publish the protected properties
  // of the classic control under their classic names and defaults.
  template <class T>
  static void PublishVisible(TPublisher<T>& p);
  template <class T>
  static void PublishEnabled(TPublisher<T>& p);
  template <class T>
  static void PublishCaption(TPublisher<T>& p);
  template <class T>
  static void PublishFont(TPublisher<T>& p);
  template <class T>
  static void PublishColor(TPublisher<T>& p, TColor Default);
  template <class T>
  static void PublishPopupMenu(TPublisher<T>& p);
  template <class T>
  static void PublishClickEvents(TPublisher<T>& p);
  template <class T>
  static void PublishMouseEvents(TPublisher<T>& p);
  // Align, Anchors and Constraints.
  template <class T>
  static void PublishLayout(TPublisher<T>& p);
  template <class T>
  static void PublishAutoSize(TPublisher<T>& p);
  template <class T>
  static void PublishParentColor(TPublisher<T>& p);
  template <class T>
  static void PublishAction(TPublisher<T>& p);

  int32_t FLeft = 0;
  int32_t FTop = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  bool FVisible = true;

 private:
  TExplicitBounds FExplicitBounds;
  friend class TWinControl;

  void WMMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
  void WMMouseUp(TMessage& Message, TMouseButton Button);
  void CMParentFontChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  bool IsFontStored() const { return !FParentFont; }
  bool IsColorStored() const { return !FParentColor; }
  bool IsCaptionStored() const;
  bool IsEnabledStored() const;
  bool IsHintStored() const;
  bool IsVisibleStored() const;
  bool IsAnchorsStored() const { return FAlign == alNone && FAnchors != kDefaultAnchors; }
  void FontChangeHandler(TObject* Sender);

  TWinControl* FParent = nullptr;
  bool FEnabled = true;
  std::string FText;
  std::string FHint;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FUpdatingFromParent = false;  // a font change made by the parent
  TColor FColor;
  bool FParentColor = false;
  bool FUpdatingColorFromParent = false;
  TAlign FAlign = alNone;
  TAnchors FAnchors = kDefaultAnchors;
  bool FAnchoring = false;  // bounds set by layout: anchors are not measured again
  // The anchor distances: to the parent's right and bottom edges, and the
  // centre as a fraction of the parent's size, when last measured.
  int32_t FAnchorRight = 0;
  int32_t FAnchorBottom = 0;
  double FAnchorCenterX = 0;
  double FAnchorCenterY = 0;
  bool FAnchorsMeasured = false;
  std::unique_ptr<TSizeConstraints> FConstraints;
  bool FAutoSize = false;
  std::unique_ptr<TControlActionLink> FActionLink;
  TControlStyle FControlStyle;
  TControlState FControlState;
  TWndMethod FWindowProc;
  TPopupMenu* FPopupMenu = nullptr;
};

// The control that holds the mouse capture, or null.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);

}  // namespace vitrel

#include "platform/controls/ControlPublish.h"
