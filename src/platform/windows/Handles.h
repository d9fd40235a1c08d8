// The window manager's handle and scalar types. Handles are opaque pointers
// whose values are deterministic: a fresh process hands out the same values in
// the same order, and a value is never handed out twice.
#pragma once

#include <cstdint>

#include "platform/framework/Types.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/IconHandle.h"

namespace vitrel {

struct HWND__;
struct HMONITOR__;
struct HMODULE__;
using HWND = HWND__*;
using HMONITOR = HMONITOR__*;
using HMODULE = HMODULE__*;

using UINT = uint32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using SHORT = int16_t;
using BYTE = uint8_t;
using LONG = int32_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;
using ATOM = uint16_t;
using WCHAR = char16_t;
using LPCWSTR = const char16_t*;
using LPWSTR = char16_t*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// The classic records are the framework's own geometry types.
using POINT = TPoint;
using SIZE = TSize;
using RECT = TRect;

inline HWND HandleFromValue(uintptr_t value) {
  return reinterpret_cast<HWND>(value);
}
inline uintptr_t HandleValue(HWND wnd) {
  return reinterpret_cast<uintptr_t>(wnd);
}

}  // namespace vitrel
