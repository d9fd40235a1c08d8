// Values one classic dialect writes for its own designer and nothing reads
// at run time: a control's bounds before it was aligned or anchored
// (ExplicitLeft, ExplicitTop, ExplicitWidth, ExplicitHeight) and a parent's
// size at design time (DesignSize = (width height)). They are kept as read
// and written back, so such form files read without a problem and write back
// the same bytes.
#pragma once

#include <cstdint>
#include <optional>

namespace vitrel {

class TFiler;

struct TExplicitBounds {
  std::optional<int32_t> Left, Top, Width, Height;
  void Define(TFiler* Filer);
};

struct TDesignSize {
  std::optional<int32_t> Width, Height;
  void Define(TFiler* Filer);
};

}  // namespace vitrel
