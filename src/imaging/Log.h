// The system log: one TCustomLogClass, FLogClass, exists from before the first
// static object of any file that includes this header is built until after
// the last one is destroyed (a counted initialiser, so the order in which
// translation units start and stop does not matter). Guarded operations write
// the message of the exception they catch into it.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/Events.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Object.h"
#include "platform/framework/Strings.h"

namespace vitrel {

class TCustomLogClass : public TObject {
  VITREL_CLASS(TCustomLogClass, TObject)

  TCustomLogClass();
  ~TCustomLogClass() override;
  TCustomLogClass(const TCustomLogClass&) = delete;
  TCustomLogClass& operator=(const TCustomLogClass&) = delete;

  const std::string& SystemLog() const { return FSystemLog; }
  // Appends "date time<TAB>Value" unless Value repeats the last message. Never
  // raises: a failure while recording (the handler included) clears the list.
  void SetSystemLog(const std::string& Value);
  TStringList* SystemLogList() const { return FSystemLogList.get(); }
  const TNotifyEvent& OnSystemLog() const { return FOnSystemLog; }
  void SetOnSystemLog(TNotifyEvent Value) { FOnSystemLog = std::move(Value); }

  // Writes every line to the file; file errors propagate, the lines stay.
  void SaveSystemLog(const std::string& Value);

 private:
  std::string FSystemLog;
  TNotifyEvent FOnSystemLog;
  std::unique_ptr<TStringList> FSystemLogList;
};

// The unit's log; null only before the first and after the last initialiser.
extern TCustomLogClass* FLogClass;

// Logs Prefix directly followed by the exception's message. Does nothing once
// the log is gone, so late destructors cannot crash on it.
void LogException(const std::string& Prefix, const Exception& E);
// The same for the standard library's errors; running out of memory is
// logged as "Out of memory".
void LogException(const std::string& Prefix, const std::exception& E);

// Runs a guarded operation: any exception inside it (the framework's or the
// standard library's, such as std::bad_alloc) is logged under Prefix and
// turns into the result false.
template <class F>
bool Guarded(const char* Prefix, F&& Body) {
  try {
    return Body();
  } catch (const Exception& E) {
    LogException(Prefix, E);
    return false;
  } catch (const std::exception& E) {
    LogException(Prefix, E);
    return false;
  }
}

// The object an argument of a guarded operation points at; a nil argument
// raises, so that the operation logs it and fails instead of crashing.
template <class T>
T& NotNil(T* Argument) {
  if (!Argument) throw Exception("Invalid nil argument");
  return *Argument;
}

namespace log_detail {
struct TSystemLogInit {
  TSystemLogInit();
  ~TSystemLogInit();
  TSystemLogInit(const TSystemLogInit&) = delete;
  TSystemLogInit& operator=(const TSystemLogInit&) = delete;
};
// One per translation unit; the first built creates the log, the last
// destroyed frees it.
static const TSystemLogInit SystemLogInit;
}  // namespace log_detail

}  // namespace vitrel
