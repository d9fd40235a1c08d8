// Errors of the framework's graphics classes.
#pragma once

#include "platform/framework/Exceptions.h"

namespace vitrel {

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};  // a file or stream that holds no picture of the expected kind

class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};  // "Scan line index out of range", "Canvas does not allow drawing", ...

}  // namespace vitrel
