// The main window of "vitrel design": the File menu, the component palette
// with a tab per registered page, the component tree, the form being
// designed, the object inspector and a status line; beside it the designed
// skin as the live window it becomes (the preview), made anew on every
// change. It is a design window, so it hears of every change of the form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/design/ComponentEditor.h"
#include "platform/design/DesignWindow.h"
#include "platform/design/FormDesigner.h"

namespace vitrel {
class TListBox;
class TPanel;
class TPopupMenu;
class TSpeedButton;
}  // namespace vitrel

namespace vitrel::tool {

class LiveForm;
class TCollectionEditor;
class TDesignSurface;
class TPropertyGrid;
class TPreviewForm;

class TDesignerWindow : public TDesignWindow {
  VITREL_CLASS(TDesignerWindow, TDesignWindow)

  explicit TDesignerWindow(TComponent* AOwner);
  ~TDesignerWindow() override;

  // Opens the form file; false (and the reason on the status line and in
  // LastError) when it cannot be read, keeping the form that was open.
  bool OpenFile(const std::string& Path);
  // A new form, not saved yet.
  void NewForm();
  // File menu commands; false when nothing was saved (cancelled or failed).
  bool Save();
  bool SaveAs();
  // Asks whether to save a modified form: true when it may go (saved or
  // discarded), false when the user cancelled or the save failed.
  bool ConfirmLoss();

  TFormDesigner* Designer() const { return FDesigner.get(); }
  TDesignSurface* Surface() const { return FSurface; }
  TPropertyGrid* Inspector() const { return FInspector; }
  TListBox* Tree() const { return FTree; }
  TSpeedButton* FileButton() const { return FFileButton; }
  TSpeedButton* EventsButton() const { return FEventsButton; }
  TSpeedButton* PropertiesButton() const { return FPropertiesButton; }
  // The palette's tab of a page and the button of a class on the shown page;
  // null when there is none.
  TSpeedButton* PageButton(const std::string& Page) const;
  TSpeedButton* PaletteButton(const std::string& ClassName) const;
  const std::string& ShownPage() const { return FPage; }
  // The preview of the designed skin; null when it could not be made.
  TPreviewForm* Preview() const;
  const std::string& LastError() const { return FLastError; }
  std::string StatusText() const;
  // The collection editor last opened; null before the first.
  TCollectionEditor* CollectionEditor() const { return FCollectionEditor; }
  // The text the clipboard of the designer holds (form text).
  const std::string& ClipboardText() const { return FClipboard; }

  // Edit commands, as their keys do them.
  void Copy();
  void Cut();
  void Paste();
  void Undo();
  void Redo();

  // TDesignWindow
  void ItemDeleted(IDesigner* ADesigner, TPersistent* AItem) override;
  void ItemInserted(IDesigner* ADesigner, TPersistent* AItem) override;
  void ItemsModified(IDesigner* ADesigner) override;
  void SelectionChanged(IDesigner* ADesigner, const TDesignerSelections& ASelection) override;
  void DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) override;

 private:
  void BuildWindow();
  void BuildPalette();
  void ShowPage(const std::string& Page);
  void Attach(TInterfaceRef<TFormDesigner> Designer);
  void UpdateTitle();
  void UpdateTree();
  void UpdatePreview();
  void ShowError(const std::string& Message);
  void Say(const std::string& Message);
  void ShowFileMenu();
  void ShowComponentMenu(TComponent* Component, const TPoint& At);
  // Runs a command of the user, showing what it raised.
  bool Guarded(const std::function<void()>& Action);
  void FormKeyDown(WORD& Key, TShiftState Shift);

  TInterfaceRef<TFormDesigner> FDesigner;
  TPanel* FToolbar = nullptr;
  TPanel* FPalette = nullptr;
  TPanel* FStatus = nullptr;
  TPanel* FSide = nullptr;
  TListBox* FTree = nullptr;
  TDesignSurface* FSurface = nullptr;
  TPropertyGrid* FInspector = nullptr;
  TSpeedButton* FFileButton = nullptr;
  TSpeedButton* FPropertiesButton = nullptr;
  TSpeedButton* FEventsButton = nullptr;
  std::vector<TSpeedButton*> FPageButtons;
  std::vector<TSpeedButton*> FClassButtons;
  std::string FPage;
  TPopupMenu* FMenu = nullptr;
  TCollectionEditor* FCollectionEditor = nullptr;
  std::unique_ptr<TComponentEditor> FMenuEditor;
  std::unique_ptr<LiveForm> FPreview;
  std::string FClipboard;
  std::string FLastError;
  bool FSyncingTree = false;
};

}  // namespace vitrel::tool
