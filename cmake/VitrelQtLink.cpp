// Compiled into every program that links Vitrel::Qt. The Qt backend registers
// itself from a static initialiser in libvitrel-qt, which nothing else in the
// program refers to: this reference keeps its object in a static link and the
// library in a shared link that drops unreferenced libraries (--as-needed, the
// default of Debian's compiler).
extern "C" const int vitrel_qt_autoregister;

[[gnu::used]] static const int* const vitrel_qt_link = &vitrel_qt_autoregister;
