// Tool windows of the builder that follow the form designers: the builder
// tells every open design window when items of a designed form change or
// go, when a designer closes, when the selection changes and when the window
// is activated.
#pragma once

#include <vector>

#include "platform/controls/Form.h"
#include "platform/design/Designer.h"

namespace vitrel {

class TDesignWindow : public TForm {
  VITREL_CLASS(TDesignWindow, TForm)

  // Open from construction to destruction.
  explicit TDesignWindow(TComponent* AOwner);
  ~TDesignWindow() override;

  virtual void DesignerOpened(IDesigner* ADesigner, bool AResurrecting);
  // AGoingDormant: the form stays loaded but is no longer designed.
  virtual void DesignerClosed(IDesigner* ADesigner, bool AGoingDormant);
  virtual void ItemInserted(IDesigner* ADesigner, TPersistent* AItem);
  // Before AItem is freed.
  virtual void ItemDeleted(IDesigner* ADesigner, TPersistent* AItem);
  virtual void ItemsModified(IDesigner* ADesigner);
  virtual void SelectionChanged(IDesigner* ADesigner, const TDesignerSelections& ASelection);
  // The builder made this window the active one.
  virtual void Activated();
};

// The open design windows, in the order they were opened.
const std::vector<TDesignWindow*>& DesignWindows();

// Tell every open design window, in order. A window that raises does not
// keep the others from hearing; the first error is raised again afterwards.
void NotifyDesignerOpened(IDesigner* ADesigner, bool AResurrecting);
void NotifyDesignerClosed(IDesigner* ADesigner, bool AGoingDormant);
void NotifyItemInserted(IDesigner* ADesigner, TPersistent* AItem);
void NotifyItemDeleted(IDesigner* ADesigner, TPersistent* AItem);
void NotifyItemsModified(IDesigner* ADesigner);
void NotifySelectionChanged(IDesigner* ADesigner, const TDesignerSelections& ASelection);
// The builder made AWindow the active window: it hears Activated.
void ActivateDesignWindow(TDesignWindow* AWindow);

}  // namespace vitrel
