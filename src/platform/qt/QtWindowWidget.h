// The Qt widget behind one window peer: a top-level or child QWidget that shows
// a layered window's premultiplied picture (translucent, its input limited to
// the visible pixels) or an ordinary window's painted back buffer (opaque), and
// reports what happens to it natively to its listener.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/qt/InputMask.h"
#include "platform/widgetset/Widgetset.h"

namespace vitrel::qt {

// What a widget observed, in screen coordinates.
class TQtWindowListener {
 public:
  virtual ~TQtWindowListener() = default;
  virtual void NativeMouse(TMouseInputKind kind, TMouseButton button, TPoint screen,
                           uint32_t modifiers, int32_t wheelDelta) = 0;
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
  QSize PictureSize() const { return FImage.size(); }

  // Copies the picture; returns whether the visible region changed (and so
  // the input shape must be replaced).
  bool TakeLayered(const TPixelView& picture, uint8_t constantAlpha);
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
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ReportMouse(QMouseEvent* event, TMouseInputKind kind);
  void ReportGeometry(const QEvent* event);

  TQtWindowListener* FListener;
  const bool FLayered;
  QImage FImage;  // layered: premultiplied as pushed; else the buffer made opaque
  uint8_t FConstantAlpha = 255;
  TInputMask FMask;
};

}  // namespace vitrel::qt
