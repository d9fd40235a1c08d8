/*
 * Keeps the list of design windows that exist and passes the builder's notices on to them. A
 * window enters the list in its constructor and leaves it in its destructor, so the list holds raw
 * pointers to live windows without owning them. The Notify functions hand Broadcast a lambda that
 * calls the matching virtual method on one window; Broadcast runs it for the windows in list
 * order.
 */
#include "platform/design/DesignWindow.h"

#include <algorithm>
#include <exception>

namespace vitrel {

namespace {

// A function-local static is built on first use, so a window constructed during static
// initialization finds the list ready.
std::vector<TDesignWindow*>& OpenWindows() {
  static std::vector<TDesignWindow*> windows;
  return windows;
}

// Every window hears, even when one of them raises; the first error goes on.
template <class F>
void Broadcast(F notify) {
  std::exception_ptr first;
  // The loop walks a copy, because a reaction may open or close windows and so change the list
  // itself; a window opened meanwhile is not in the copy and misses this notice.
  const std::vector<TDesignWindow*> windows = OpenWindows();
  for (TDesignWindow* w : windows) {
    // A window closed by an earlier one's reaction hears nothing more.
    if (std::find(OpenWindows().begin(), OpenWindows().end(), w) == OpenWindows().end()) continue;
    try {
      notify(w);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace

TDesignWindow::TDesignWindow(TComponent* AOwner) : TForm(AOwner) {
  OpenWindows().push_back(this);
}

TDesignWindow::~TDesignWindow() {
  std::erase(OpenWindows(), this);
}

void TDesignWindow::DesignerOpened(IDesigner*, bool) {}
void TDesignWindow::DesignerClosed(IDesigner*, bool) {}
void TDesignWindow::ItemInserted(IDesigner*, TPersistent*) {}
void TDesignWindow::ItemDeleted(IDesigner*, TPersistent*) {}
void TDesignWindow::ItemsModified(IDesigner*) {}
void TDesignWindow::SelectionChanged(IDesigner*, const TDesignerSelections&) {}
void TDesignWindow::Activated() {}

const std::vector<TDesignWindow*>& DesignWindows() {
  return OpenWindows();
}

void NotifyDesignerOpened(IDesigner* ADesigner, bool AResurrecting) {
  Broadcast([&](TDesignWindow* w) { w->DesignerOpened(ADesigner, AResurrecting); });
}

void NotifyDesignerClosed(IDesigner* ADesigner, bool AGoingDormant) {
  Broadcast([&](TDesignWindow* w) { w->DesignerClosed(ADesigner, AGoingDormant); });
}

void NotifyItemInserted(IDesigner* ADesigner, TPersistent* AItem) {
  Broadcast([&](TDesignWindow* w) { w->ItemInserted(ADesigner, AItem); });
}

void NotifyItemDeleted(IDesigner* ADesigner, TPersistent* AItem) {
  Broadcast([&](TDesignWindow* w) { w->ItemDeleted(ADesigner, AItem); });
}

void NotifyItemsModified(IDesigner* ADesigner) {
  Broadcast([&](TDesignWindow* w) { w->ItemsModified(ADesigner); });
}

void NotifySelectionChanged(IDesigner* ADesigner, const TDesignerSelections& ASelection) {
  Broadcast([&](TDesignWindow* w) { w->SelectionChanged(ADesigner, ASelection); });
}

void ActivateDesignWindow(TDesignWindow* AWindow) {
  if (AWindow) AWindow->Activated();
}

}  // namespace vitrel
