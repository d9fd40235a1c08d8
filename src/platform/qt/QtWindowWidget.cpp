#include "platform/qt/QtWindowWidget.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/qt/QtKeys.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vitrel::qt {
namespace {

// How far ahead the row compare fetches.
constexpr int kPrefetchRows = 8;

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
  // Top-level windows take the keyboard; the window manager decides which of
  // its windows a key goes to.
  if (!parent) setFocusPolicy(Qt::StrongFocus);
}

void TQtWindowWidget::Start(const TPixelView& picture, uint8_t constantAlpha) {
  const bool hasPixels = picture.Bits && picture.Width > 0 && picture.Height > 0;
  const int w = hasPixels ? picture.Width : 0;
  const int h = hasPixels ? picture.Height : 0;
  FRemeasure = std::exchange(FThresholdChanged, false);
  FReshaped = false;
  if (FKept.width() != w || FKept.height() != h || (FKept.isNull() && hasPixels)) {
    FKeptShared.reset();
    FKept = hasPixels ? QImage(w, h, QImage::Format_ARGB32_Premultiplied) : QImage();
    FImage = FKept;
    FMask.Reset(w, h);
    FRemeasure = true;
    FReshaped = true;
  }
  const bool alphaChanged = constantAlpha != FConstantAlpha;
  if (alphaChanged) {
    // The visible share of each pixel moved: every row is measured again.
    FRemeasure = FRemeasure || TInputMask::VisibleAlpha(constantAlpha, FMask.Threshold()) !=
                                   TInputMask::VisibleAlpha(FConstantAlpha, FMask.Threshold());
    FConstantAlpha = constantAlpha;
  }
  // Rows and columns outside the part the window manager says changed are the kept ones.
  int top = 0, bottom = h;
  FChangedLeft = 0;
  FChangedRight = w;
  if (picture.Changed && !FReshaped) {
    top = std::clamp(picture.Changed->Top, 0, h);
    bottom = std::clamp(picture.Changed->Bottom, top, h);
    FChangedLeft = std::clamp(picture.Changed->Left, 0, w);
    FChangedRight = std::clamp(picture.Changed->Right, FChangedLeft, w);
  }
  FChangedArea = QRect(0, 0, w, h);
  if (picture.Changed && !FReshaped && !alphaChanged)
    FChangedArea &= QRect(picture.Changed->Left, picture.Changed->Top, picture.Changed->Width(),
                          picture.Changed->Height());
  const size_t first = static_cast<size_t>(FChangedLeft) * 4;
  const size_t compared = static_cast<size_t>(FChangedRight - FChangedLeft) * 4;
  FDirtyRows.assign(static_cast<size_t>(h), FReshaped);
  if (FReshaped) return;
  for (int y = top; y < bottom; ++y) {
#if defined(__SSE2__)
    // A changed row differs early, so each compare reads little more than
    // the row's first line; fetched ahead, those lines arrive together
    // instead of one memory latency a row.
    if (y + kPrefetchRows < bottom) {
      _mm_prefetch(reinterpret_cast<const char*>(FKept.constScanLine(y + kPrefetchRows) + first),
                   _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(
                       picture.Bits + static_cast<intptr_t>(y + kPrefetchRows) * picture.Stride +
                       first),
                   _MM_HINT_T0);
    }
#endif
    FDirtyRows[static_cast<size_t>(y)] =
        std::memcmp(FKept.constScanLine(y) + first,
                    picture.Bits + static_cast<intptr_t>(y) * picture.Stride + first,
                    compared) != 0;
  }
}

bool TQtWindowWidget::Keep(const TPixelView& picture) {
  FImage = QImage();  // so that writing the kept picture copies nothing else
  bool reshaped = FReshaped;
  const int w = FKept.width(), h = FKept.height();
  // A picture the window manager shares is kept as it is: it writes that
  // storage again only once this widget lets go of it.
  const bool share = picture.Shared && picture.Bits == picture.Shared->data() &&
                     picture.Stride == w * 4 &&
                     picture.Shared->size() >= static_cast<size_t>(w) * h * 4;
  // Own storage after a shared picture: it holds nothing yet, every row is copied.
  const bool copyAll = !share && FKeptShared;
  if (copyAll) {
    FKeptShared.reset();
    FKept = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  }
  for (int y = 0; y < h; ++y) {
    const bool dirty = FDirtyRows[static_cast<size_t>(y)];
    const bool copy = !share && (dirty || copyAll);
    if (!dirty && !FRemeasure && !copy) continue;
    const uint8_t* source = picture.Bits + static_cast<intptr_t>(y) * picture.Stride;
    uint8_t* target = copy ? FKept.scanLine(y) : nullptr;
    // A changed row is copied while its runs are measured: its pixels are
    // read once. Only its changed columns, unless every pixel is measured or
    // copied again.
    const bool whole = FRemeasure || copyAll;
    reshaped = (whole ? FMask.SetRow(y, source, FConstantAlpha, target)
                      : FMask.SetRowPart(y, source, FConstantAlpha, FChangedLeft, FChangedRight,
                                         target)) ||
               reshaped;
  }
#if defined(__SSE2__)
  _mm_sfence();
#endif
  if (share && w > 0 && h > 0) {
    FKeptShared = picture.Shared;
    FKept = QImage(FKeptShared->data(), w, h, w * 4, QImage::Format_ARGB32_Premultiplied);
  }
  FImage = FKept;
  return reshaped;
}

void TQtWindowWidget::SetComposed(bool composed) {
  if (composed == FComposed) return;
  FComposed = composed;
  FMask.SetThreshold(composed ? 1 : kUncomposedThreshold);
  FThresholdChanged = true;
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

void TQtWindowWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (FLayered) {
    // The backing store arrives cleared to transparent.
    if (FImage.isNull()) return;
    if (!FComposed) {
      // Straight colours made opaque; the desktop cuts the window to its
      // shape. Only the part repainted is converted.
      const QRect area = event->rect() & FImage.rect();
      if (area.isEmpty()) return;
      painter.drawImage(area.topLeft(), FImage.copy(area)
                                            .convertToFormat(QImage::Format_ARGB32)
                                            .convertToFormat(QImage::Format_RGB32));
      return;
    }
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
  FLastPress = {event->button(), event->timestamp()};
  ReportMouse(event, miPress);
}

void TQtWindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  ReportMouse(event, miRelease);
}

void TQtWindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a double click as this event instead of
  // a press (some versions send both). It is reported as the press it is:
  // the window manager makes double clicks out of press timing itself.
  if (FLastPress.Button == event->button() && FLastPress.Timestamp == event->timestamp()) {
    event->accept();
    return;
  }
  FLastPress = {event->button(), event->timestamp()};
  ReportMouse(event, miPress);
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

void TQtWindowWidget::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (!FListener) return;
  for (const TKeyInput& input : KeyInputsOf(*event)) FListener->NativeKey(input);
}

void TQtWindowWidget::keyReleaseEvent(QKeyEvent* event) {
  event->accept();
  if (!FListener) return;
  for (const TKeyInput& input : KeyInputsOf(*event)) FListener->NativeKey(input);
}

bool TQtWindowWidget::focusNextPrevChild(bool) {
  return false;
}

void TQtWindowWidget::leaveEvent(QEvent*) {
  if (FListener) FListener->NativeLeave();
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
