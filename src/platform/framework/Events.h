// Event properties: a callable plus, when the event was bound from a form
// file, the name of the form's handler, so that writing the form gives the
// same name back.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace vitrel {

class TObject;

template <class Signature>
class TEvent;

template <class R, class... Args>
class TEvent<R(Args...)> {
 public:
  using TSignature = R(Args...);
  using TCode = std::function<R(Args...)>;

  TEvent() = default;
  TEvent(std::nullptr_t) {}
  // Any callable; bound in code, so it carries no handler name.
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEvent> &&
                                              std::is_invocable_r_v<R, F&, Args...>>>
  TEvent(F&& code) : FCode(std::forward<F>(code)) {}
  TEvent(TCode code, std::string handlerName)
      : FCode(std::move(code)), FHandlerName(std::move(handlerName)) {}

  bool Assigned() const { return static_cast<bool>(FCode); }
  explicit operator bool() const { return Assigned(); }
  const TCode& Code() const { return FCode; }
  // The form handler this event was bound to; empty when bound in code.
  const std::string& HandlerName() const { return FHandlerName; }

  // An unassigned event does nothing (and returns a value-initialised R).
  R operator()(Args... args) const {
    if (!FCode) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return FCode(std::forward<Args>(args)...);
  }

 private:
  TCode FCode;
  std::string FHandlerName;
};

// The framework's event with a sender.
using TNotifyEvent = TEvent<void(TObject* Sender)>;

}  // namespace vitrel
