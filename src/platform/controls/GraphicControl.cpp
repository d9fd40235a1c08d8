/*
 * Paints a windowless control through a bitmap of its own size. PaintOn copies the parent's pixels
 * into the buffer, sends WM_PAINT with the buffer's device context, and copies the result back;
 * Dispatch turns that message into a call of Paint.
 */
#include "platform/controls/GraphicControl.h"

#include "platform/controls/WinControl.h"
#include "platform/graphics/canvas/Bitmap.h"

namespace vitrel {

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FBuffer(std::make_unique<TBitmap>()) {
  FBuffer->SetPixelFormat(pf32bit);
}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() const {
  return FBuffer->Canvas();
}

void TGraphicControl::PaintOn(TCanvas* ParentCanvas) {
  TRect area;
  if (!IntersectRect(area, BoundsRect(), ParentCanvas->ClipRect())) return;
  // The buffer holds what lies below, the control paints over it, and the
  // result goes back: the control's transparent parts show the parent.
  if (FBuffer->Width() != Width() || FBuffer->Height() != Height())
    FBuffer->SetSize(Width(), Height());
  // The same area in the control's coordinates: with Left 10 and Top 20, (15, 25)-(40, 50) becomes
  // (5, 5)-(30, 30).
  TRect local = area;
  OffsetRect(local, -Left(), -Top());
  TCanvas* canvas = FBuffer->Canvas();
  canvas->CopyRect(local, ParentCanvas, area);
  Perform(WM_PAINT, reinterpret_cast<WPARAM>(canvas->Handle()), 0);
  ParentCanvas->CopyRect(area, canvas, local);
}

void TGraphicControl::Dispatch(TMessage& Message) {
  if (Message.Msg != WM_PAINT) {
    TControl::Dispatch(Message);
    return;
  }
  if (!Message.WParam) return;
  TCanvas* canvas = FBuffer->Canvas();
  const HDC own = canvas->Handle();
  const auto dc = reinterpret_cast<HDC>(Message.WParam);
  // A foreign device context replaces the buffer's own while Paint runs, so Paint draws through
  // Canvas in both cases.
  if (dc != own) canvas->SetHandle(dc);
  Paint();
  if (dc != own) canvas->SetHandle(own);
}

void TGraphicControl::Paint() {}

}  // namespace vitrel
