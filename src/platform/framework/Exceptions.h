// The framework's exception classes. Exception is the general class every
// guarded operation catches; the others name the framework's own failures.
#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

namespace vitrel {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const std::string& Message() const { return FMessage; }
  void SetMessage(std::string message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  std::string FMessage;
};

class EListError : public Exception {
 public:
  using Exception::Exception;
};  // "List index out of bounds (%d)"

class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};  // "Cannot assign a %s to a %s"

class EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};  // "Invalid class typecast"

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};  // names, ownership

class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};  // short reads and form file read errors

// A value read for a property that the component refuses once the whole
// form is there, from its Loaded (an index beyond the items or images read
// after it); the reader reports it at the place the property was read from.
class EPropertyValueError : public EReadError {
 public:
  EPropertyValueError(std::string property, std::string message)
      : EReadError(std::move(message)), FProperty(std::move(property)) {}
  const std::string& Property() const { return FProperty; }

 private:
  std::string FProperty;
};

class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EFilerError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EClassNotFound : public EFilerError {
 public:
  using EFilerError::EFilerError;
};  // "Class %s not found"

class EParserError : public EReadError {
 public:
  using EReadError::EReadError;
};  // text form syntax errors

// printf-style formatting for the framework's fixed message texts.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, args...);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace vitrel
