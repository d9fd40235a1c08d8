// Linked into every program that links vitrel_qt (not part of the static
// library, which would drop an unreferenced object): the Qt backend takes part
// in the default choice without start-up code of its own.
#include "platform/qt/QtWidgetset.h"

namespace {

const bool kRegistered = [] {
  vitrel::RegisterQtWidgetset();
  return true;
}();

}  // namespace
