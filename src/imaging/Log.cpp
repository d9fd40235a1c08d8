#include "imaging/Log.h"

#include <new>
#include <stdexcept>

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace vitrel {

TCustomLogClass* FLogClass = nullptr;  // constant-initialised: valid before any constructor runs

namespace {

int InitCount = 0;

// The current local time as the user's date format, a blank and the user's
// time format.
std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream out;
  try {
    out.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // An unusable locale in the environment: keep the classic one.
  }
  out << std::put_time(&local, "%x %X");
  return out.str();
}

}  // namespace

TCustomLogClass::TCustomLogClass() : FSystemLogList(std::make_unique<TStringList>()) {}

TCustomLogClass::~TCustomLogClass() {
  FOnSystemLog = nullptr;
}

void TCustomLogClass::SetSystemLog(const std::string& Value) {
  if (Value == FSystemLog) return;
  FSystemLog = Value;
  try {
    FSystemLogList->Add(NowText() + '\t' + Value);
    FOnSystemLog(this);
  } catch (...) {
    // Whatever failed, the caller is in the middle of handling an error of
    // its own, so nothing may escape; the collected lines are the price.
    try {
      FSystemLogList->Clear();
    } catch (...) {
    }
  }
}

void TCustomLogClass::SaveSystemLog(const std::string& Value) {
  FSystemLogList->SaveToFile(Value);
}

void LogException(const std::string& Prefix, const Exception& E) {
  if (FLogClass) FLogClass->SetSystemLog(Prefix + E.Message());
}

void LogException(const std::string& Prefix, const std::exception& E) {
  if (!FLogClass) return;
  // The standard library's own texts ("std::bad_alloc") mean nothing to a
  // user; running out of memory is said as the framework says it.
  const bool memory = dynamic_cast<const std::bad_alloc*>(&E) != nullptr ||
                      dynamic_cast<const std::length_error*>(&E) != nullptr;
  FLogClass->SetSystemLog(Prefix + (memory ? std::string("Out of memory") : std::string(E.what())));
}

namespace log_detail {

TSystemLogInit::TSystemLogInit() {
  if (InitCount++ == 0) FLogClass = new TCustomLogClass();
}

TSystemLogInit::~TSystemLogInit() {
  if (--InitCount == 0) {
    delete FLogClass;
    FLogClass = nullptr;
  }
}

}  // namespace log_detail

}  // namespace vitrel
