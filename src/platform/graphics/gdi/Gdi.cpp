#include "platform/graphics/Gdi.h"

#include <cstdlib>
#include <limits>
#include <new>

#include "platform/framework/ResourceLimits.h"

namespace vitrel {

struct TGdiObject {
  int32_t Width = 0;
  int32_t Height = 0;
  uint16_t BitCount = 32;
  int32_t Stride = 0;
  uint8_t* Bits = nullptr;
  TDeviceContext* SelectedInto = nullptr;
  bool IsStock = false;  // owned by its device context; DeleteObject refuses it
};

struct TDeviceContext {
  TGdiObject* Selected = nullptr;
  // A memory device context starts with a 1 x 1 monochrome stock bitmap; this
  // stands in for it so SelectObject can hand something back.
  TGdiObject Stock{.IsStock = true};
};

HDC CreateCompatibleDC(HDC) {
  return new (std::nothrow) TDeviceContext();
}

BOOL DeleteDC(HDC dc) {
  if (!dc) return 0;
  if (dc->Selected) dc->Selected->SelectedInto = nullptr;
  delete dc;
  return 1;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, uint32_t usage, void** bits, void*,
                         uint32_t) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biCompression != BI_RGB || (h.biBitCount != 24 && h.biBitCount != 32)) return nullptr;
  const int64_t width = h.biWidth;
  const int64_t height = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
  if (width <= 0 || height <= 0 || !WithinBitmapLimits(width, height)) return nullptr;
  // Rows are padded to 4 bytes, as device-independent bitmaps are.
  const int64_t stride = ((width * h.biBitCount + 31) / 32) * 4;
  if (stride > std::numeric_limits<int32_t>::max() ||
      height > std::numeric_limits<int64_t>::max() / stride)
    return nullptr;
  const int64_t bytes = stride * height;
  if (bytes > (int64_t(1) << 34)) return nullptr;
  void* memory = std::calloc(static_cast<size_t>(bytes), 1);
  if (!memory) return nullptr;
  auto* object = new (std::nothrow) TGdiObject();
  if (!object) {
    std::free(memory);
    return nullptr;
  }
  object->Width = static_cast<int32_t>(width);
  object->Height = static_cast<int32_t>(height);
  object->BitCount = h.biBitCount;
  object->Stride = static_cast<int32_t>(stride);
  object->Bits = static_cast<uint8_t*>(memory);
  if (bits) *bits = memory;
  return object;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  // A bitmap can be selected into one device context at a time.
  if (object->SelectedInto && object->SelectedInto != dc) return nullptr;
  TGdiObject* previous = dc->Selected ? dc->Selected : &dc->Stock;
  if (dc->Selected) dc->Selected->SelectedInto = nullptr;
  if (object == &dc->Stock) {
    dc->Selected = nullptr;
  } else {
    dc->Selected = object;
    object->SelectedInto = dc;
  }
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object || object->IsStock) return 0;
  // A selected bitmap cannot be deleted; select it out first.
  if (object->SelectedInto) return 0;
  std::free(object->Bits);
  delete object;
  return 1;
}

bool GetDCSurface(HDC dc, TGPSurface& surface) {
  surface = {};
  if (!dc || !dc->Selected) return false;
  const TGdiObject& b = *dc->Selected;
  surface.Bits = b.Bits;
  surface.Width = b.Width;
  surface.Height = b.Height;
  surface.Stride = b.Stride;
  surface.Format = b.BitCount == 32 ? sfPremultipliedBGRA : sfBGR24;
  return true;
}

}  // namespace vitrel
