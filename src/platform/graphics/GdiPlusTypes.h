// Status codes, enumerations and small records of the GDI+-style graphics
// objects. Values match the classic platform's so stored numbers mean the same.
#pragma once

#include <cstdint>
#include <cstring>

namespace vitrel {

enum Status : int32_t {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

using ARGB = uint32_t;  // 0xAARRGGBB; in memory B, G, R, A

// Each channel is widened before its shift, because a plain uint8_t would promote to signed int
// and an alpha of 128 or more would reach the sign bit. MakeARGB(255, 16, 32, 48) gives
// 0xFF102030.
inline constexpr ARGB MakeARGB(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
}

using PixelFormat = int32_t;
// In these four values bits 8 to 15 hold the bits per pixel: 0x18 is 24 and 0x20 is 32.
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

struct TGPPoint {
  int32_t X = 0;
  int32_t Y = 0;
};
struct TGPPointF {
  float X = 0;
  float Y = 0;
};
struct TGPRect {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // The defaulted comparison needs C++20 and covers all four fields, so a field added here joins
  // it automatically.
  friend bool operator==(const TGPRect&, const TGPRect&) = default;
};
struct TGPRectF {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
};

// These are bits to be combined: reading and writing together is 3. Or-ing two enumerators yields
// an integer, which must be cast back to this type.
enum ImageLockMode : uint32_t {
  ImageLockModeRead = 1,
  ImageLockModeWrite = 2,
  ImageLockModeUserInputBuf = 4,
};

// Copying this record copies the Scan0 pointer, not the pixels behind it.
struct TBitmapData {
  uint32_t Width = 0;
  uint32_t Height = 0;
  int32_t Stride = 0;
  ::vitrel::PixelFormat PixelFormat = 0;  // qualified: the member hides the type
  void* Scan0 = nullptr;
  uintptr_t Reserved = 0;
};

enum CompositingMode : int32_t {
  CompositingModeSourceOver = 0,
  CompositingModeSourceCopy = 1,
};

enum InterpolationMode : int32_t {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

enum TextRenderingHint : int32_t {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};

enum MatrixOrder : int32_t {
  MatrixOrderPrepend = 0,
  MatrixOrderAppend = 1,
};

enum Unit : int32_t {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6,
};

enum ColorMatrixFlags : int32_t {
  ColorMatrixFlagsDefault = 0,
  ColorMatrixFlagsSkipGrays = 1,
  ColorMatrixFlagsAltGray = 2,
};

// TGPImageAttributes uses these values as array indexes and sizes the array as ColorAdjustTypeText
// + 1, so they must stay contiguous from 0 with the text category last.
enum ColorAdjustType : int32_t {
  ColorAdjustTypeDefault = 0,
  ColorAdjustTypeBitmap = 1,
  ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4,
};

// 5 x 5 singles, row-major; applied to row vectors (R, G, B, A, 1).
struct ColorMatrix {
  // The default is all zeros, not the identity, and would turn any colour into transparent black.
  // Row 4 meets the constant 1 of the vector and so acts as an offset: 0.1 in m[4][0] adds 0.1 to
  // red.
  float m[5][5] = {};
};

// Styles are bits, and bold italic is 1 | 2 = 3; bold with underline would be 5.
enum FontStyle : int32_t {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};

enum StringAlignment : int32_t {
  StringAlignmentNear = 0,
  StringAlignmentCenter = 1,
  StringAlignmentFar = 2,
};

// String format flags (subset the layout honours).
constexpr int32_t StringFormatFlagsDirectionVertical = 0x0002;
// Flags combine by or: no wrapping plus no clipping is 0x5000.
constexpr int32_t StringFormatFlagsNoWrap = 0x1000;
constexpr int32_t StringFormatFlagsNoClip = 0x4000;

struct TGUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};
  friend bool operator==(const TGUID& a, const TGUID& b) {
    // Comparing raw bytes works because the fields fill 4 + 2 + 2 + 8 = 16 bytes with no padding
    // between them; a new field that brought padding in would break it.
    return std::memcmp(&a, &b, sizeof(TGUID)) == 0;
  }
};
using CLSID = TGUID;

}  // namespace vitrel
