// Linked into every program that links vitrel_qt (not part of the static
// library, which would drop an unreferenced object): the Qt backend takes part
// in the default choice without start-up code of its own. The installed
// libvitrel-qt holds it too; its users link with -u vitrel_qt_autoregister,
// which keeps this object in a static link and the library in one that drops
// unreferenced libraries.
#include "platform/qt/QtWidgetset.h"

extern "C" {
extern const int vitrel_qt_autoregister;
const int vitrel_qt_autoregister = [] {
  vitrel::RegisterQtWidgetset();
  return 1;
}();
}
