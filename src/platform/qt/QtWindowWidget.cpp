#include "platform/qt/QtWindowWidget.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstring>

namespace vitrel::qt {
namespace {

TMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return mbLeft;
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    default:
      return mbNone;
  }
}

uint32_t ModifiersOf(Qt::KeyboardModifiers modifiers) {
  return ((modifiers & Qt::ShiftModifier) ? imShift : 0) |
         ((modifiers & Qt::ControlModifier) ? imControl : 0);
}

TPoint ToPoint(const QPointF& p) {
  const QPoint q = p.toPoint();
  return {q.x(), q.y()};
}

}  // namespace

TQtWindowWidget::TQtWindowWidget(TQtWindowListener* listener, bool layered, QWidget* parent,
                                 Qt::WindowFlags flags)
    : QWidget(parent, flags), FListener(listener), FLayered(layered) {
  setMouseTracking(true);
  // The pictures are whole: Qt must neither fill a background nor keep an old one.
  setAttribute(Qt::WA_OpaquePaintEvent, !layered);
  setAttribute(Qt::WA_NoSystemBackground, true);
  if (layered) setAttribute(Qt::WA_TranslucentBackground, true);
}

bool TQtWindowWidget::TakeLayered(const TPixelView& picture, uint8_t constantAlpha) {
  const bool hasPixels = picture.Bits && picture.Width > 0 && picture.Height > 0;
  const int w = hasPixels ? picture.Width : 0;
  const int h = hasPixels ? picture.Height : 0;
  bool every = false;
  bool changed = false;
  if (FImage.width() != w || FImage.height() != h || (FImage.isNull() && hasPixels)) {
    FImage = hasPixels ? QImage(w, h, QImage::Format_ARGB32_Premultiplied) : QImage();
    FMask.Reset(w, h);
    every = true;
    changed = true;
  }
  if (constantAlpha != FConstantAlpha) {
    // The visible share of each pixel moved: every row is measured again.
    every = every ||
            TInputMask::VisibleAlpha(constantAlpha) != TInputMask::VisibleAlpha(FConstantAlpha);
    FConstantAlpha = constantAlpha;
  }
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    const uint8_t* source = picture.Bits + static_cast<intptr_t>(y) * picture.Stride;
    const uchar* current = FImage.constScanLine(y);
    const bool same = std::memcmp(current, source, rowBytes) == 0;
    if (!same) std::memcpy(FImage.scanLine(y), source, rowBytes);
    if (!same || every) changed = FMask.SetRow(y, source, constantAlpha) || changed;
  }
  return changed;
}

void TQtWindowWidget::TakeBuffer(const TPixelView& buffer) {
  if (!buffer.Bits || buffer.Width <= 0 || buffer.Height <= 0) {
    FImage = QImage();
    return;
  }
  if (FImage.width() != buffer.Width || FImage.height() != buffer.Height)
    FImage = QImage(buffer.Width, buffer.Height, QImage::Format_RGB32);
  for (int y = 0; y < buffer.Height; ++y) {
    const auto* source =
        reinterpret_cast<const uint32_t*>(buffer.Bits + static_cast<intptr_t>(y) * buffer.Stride);
    auto* target = reinterpret_cast<uint32_t*>(FImage.scanLine(y));
    // An ordinary window is opaque whatever its buffer's alpha says.
    for (int x = 0; x < buffer.Width; ++x) target[x] = source[x] | 0xFF000000u;
  }
}

bool TQtWindowWidget::AcceptsAt(TPoint screen) const {
  if (!isVisible()) return false;
  const QPoint local = mapFromGlobal(QPoint(screen.X, screen.Y));
  if (!rect().contains(local)) return false;
  return !FLayered || FMask.Covers({local.x(), local.y()});
}

void TQtWindowWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (FLayered) {
    // The backing store arrives cleared to transparent.
    if (FImage.isNull()) return;
    if (FConstantAlpha != 255) painter.setOpacity(FConstantAlpha / 255.0);
    painter.drawImage(QPoint(0, 0), FImage);
    return;
  }
  // An unpainted ordinary window shows white.
  if (FImage.width() < width() || FImage.height() < height()) painter.fillRect(rect(), Qt::white);
  if (!FImage.isNull()) painter.drawImage(QPoint(0, 0), FImage);
}

void TQtWindowWidget::ReportMouse(QMouseEvent* event, TMouseInputKind kind) {
  event->accept();
  if (!FListener) return;
  const TMouseButton button = kind == miMove ? mbNone : ButtonOf(event->button());
  if (kind != miMove && button == mbNone) return;
  FListener->NativeMouse(kind, button, ToPoint(event->globalPosition()),
                         ModifiersOf(event->modifiers()), 0);
}

void TQtWindowWidget::mousePressEvent(QMouseEvent* event) {
  ReportMouse(event, miPress);
}

void TQtWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  ReportMouse(event, miRelease);
}

void TQtWindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt has already delivered the second press; the window manager makes the
  // double click out of press timing itself.
  event->accept();
}

void TQtWindowWidget::mouseMoveEvent(QMouseEvent* event) {
  ReportMouse(event, miMove);
}

void TQtWindowWidget::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!FListener) return;
  const int32_t delta = event->angleDelta().y();
  if (delta == 0) return;
  FListener->NativeMouse(miWheel, mbNone, ToPoint(event->globalPosition()),
                         ModifiersOf(event->modifiers()), delta);
}

void TQtWindowWidget::leaveEvent(QEvent*) {
  // Where the pointer went may be no window of ours: say where it is now so
  // that the window it left learns about it.
  if (!FListener) return;
  const QPoint at = QCursor::pos();
  FListener->NativeMouse(miMove, mbNone, {at.x(), at.y()},
                         ModifiersOf(QGuiApplication::queryKeyboardModifiers()), 0);
}

void TQtWindowWidget::ReportGeometry(const QEvent* event) {
  // Only what the desktop did; our own requests come back as well and are
  // sorted out by the peer.
  if (!FListener || !isWindow() || !event->spontaneous()) return;
  const QRect g = geometry();
  FListener->NativeGeometry(Bounds(g.x(), g.y(), g.width(), g.height()));
}

void TQtWindowWidget::moveEvent(QMoveEvent* event) {
  ReportGeometry(event);
}

void TQtWindowWidget::resizeEvent(QResizeEvent* event) {
  ReportGeometry(event);
}

void TQtWindowWidget::closeEvent(QCloseEvent* event) {
  // The window manager decides; a window closes when it is destroyed.
  event->ignore();
  if (FListener && event->spontaneous()) FListener->NativeClose();
}

}  // namespace vitrel::qt
