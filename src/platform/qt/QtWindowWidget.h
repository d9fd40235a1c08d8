// The Qt widget behind one window peer: a top-level or child QWidget that shows
// a layered window's premultiplied picture (translucent, its input limited to
// the visible pixels) or an ordinary window's painted back buffer (opaque), and
// reports what happens to it natively to its listener.
#pragma once

#include <QImage>
#include <QWidget>

#include <vector>

#include "platform/qt/InputMask.h"
#include "platform/widgetset/Widgetset.h"

namespace vitrel::qt {

// What a widget observed, in screen coordinates.
class TQtWindowListener {
 public:
  virtual ~TQtWindowListener() = default;
  virtual void NativeMouse(TMouseInputKind kind, TMouseButton button, TPoint screen,
                           uint32_t modifiers, int32_t wheelDelta) = 0;
  // The pointer left the widget.
  virtual void NativeLeave() = 0;
  // Key downs, ups and characters; the time is the listener's to stamp.
  virtual void NativeKey(const TKeyInput& input) = 0;
  virtual void NativeGeometry(const TRect& bounds) = 0;
  virtual void NativeClose() = 0;
};

class TQtWindowWidget final : public QWidget {
 public:
  TQtWindowWidget(TQtWindowListener* listener, bool layered, QWidget* parent,
                  Qt::WindowFlags flags);
  // A widget whose peer is gone reports nothing more.
  void Detach() { FListener = nullptr; }

  bool Layered() const { return FLayered; }
  bool HasPicture() const { return !FImage.isNull(); }

  // A push in steps. Start notes the rows that differ from the kept picture
  // (within the part the window manager says changed); Keep copies those
  // rows, measuring their visible runs on the way, and returns whether the
  // visible region changed (the input shape must be replaced). The picture
  // must stay the same from Start to Keep. A picture the window manager
  // shares is kept instead of copied.
  void Start(const TPixelView& picture, uint8_t constantAlpha);
  bool Keep(const TPixelView& picture);
  // What the push started last must repaint: only the part the window
  // manager says changed while size and constant alpha stayed, else all.
  QRect ChangedArea() const { return FChangedArea; }
  // Without a compositing manager the desktop shows no alpha: a layered
  // window then covers only its pixels of at least half opacity (the shape
  // the desktop cuts it to) and shows their straight colours, opaque, so that
  // soft edges and shadows are left out instead of drawn dark. Takes effect
  // from the next push.
  void SetComposed(bool composed);
  bool Composed() const { return FComposed; }
  static constexpr uint8_t kUncomposedThreshold = 128;
  // Copies the back buffer, shown opaque.
  void TakeBuffer(const TPixelView& buffer);
  const TInputMask& Mask() const { return FMask; }
  // Whether a screen point falls on a pixel that takes the mouse.
  bool AcceptsAt(TPoint screen) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab and Shift+Tab are keys of the window manager, not Qt's focus chain.
  bool focusNextPrevChild(bool next) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ReportMouse(QMouseEvent* event, TMouseInputKind kind);
  void ReportGeometry(const QEvent* event);

  TQtWindowListener* FListener;
  const bool FLayered;
  QImage FImage;  // what is painted: layered, premultiplied as pushed; else the buffer made opaque
  QImage FKept;   // layered: the last picture, owned or on FKeptShared's storage
  TSharedPixels FKeptShared;        // the window manager's picture FKept shows, when it shares one
  std::vector<uint8_t> FDirtyRows;  // rows of the picture being pushed that differ from FKept
  int FChangedLeft = 0, FChangedRight = 0;  // the columns those rows may differ in
  bool FRemeasure = false;          // every row's runs are measured again
  bool FReshaped = false;           // the size changed
  QRect FChangedArea;
  uint8_t FConstantAlpha = 255;
  bool FComposed = true;
  bool FThresholdChanged = false;  // every row is measured again at the next push
  TInputMask FMask;
  struct {
    Qt::MouseButton Button = Qt::NoButton;
    uint64_t Timestamp = 0;
  } FLastPress;  // the last press reported, so that a double-click event is not a second one
};

}  // namespace vitrel::qt
