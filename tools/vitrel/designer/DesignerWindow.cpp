/*
 * Ties the form designer to its window: palette, component tree, design surface, inspector, menus
 * and a live preview. Attach makes a designer current and hands it to the surface and inspector.
 * User commands mostly run through Guarded, so failures land in the status line. Changes come back
 * as design notifications: ItemsModified refreshes the tree, inspector, surface, title and
 * preview, and SelectionChanged all but the last two. FSyncingTree marks tree updates made by the
 * code, so they are not taken for clicks.
 */
#include "designer/DesignerWindow.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "LiveForm.h"
#include "designer/CollectionEditor.h"
#include "designer/ComponentTree.h"
#include "designer/DesignSurface.h"
#include "designer/PropertyGrid.h"
#include "designer/QuestionDialog.h"
#include "platform/controls/Form.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/MenuItem.h"
#include "platform/controls/OpenDialog.h"
#include "platform/controls/Panel.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/SpeedButton.h"
#include "platform/design/DesignRegistry.h"
#include "platform/framework/Exceptions.h"
#include "platform/graphics/canvas/Bitmap.h"
#include "platform/graphics/canvas/Canvas.h"
#include "platform/windows/Keyboard.h"

namespace vitrel::tool {

namespace {

constexpr const char* FormFilter = "Form files (*.dfm)|*.dfm|All files (*)|*";
constexpr int32_t PaletteButtonSize = 28;

// A palette icon for a class that brings none: a tile in a colour of its
// name with the capitals after the T ("TImageLayerControl": "ILC").
void DrawClassGlyph(TBitmap* Glyph, const std::string& ClassName) {
  // An FNV-1a hash of the name, so a class gets the same colour each time.
  uint32_t hash = 2166136261u;
  for (char c : ClassName) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  // The mask keeps each colour byte at 7F or less, and adding 40 gives 40 to BF. No byte carries
  // into the next, and the tile stays clear of both black and white, the colours of its frame and
  // letters.
  const TColor tile = TColor(0x404040 + (hash & 0x7F7F7F));
  Glyph->SetSize(22, 22);
  TCanvas* canvas = Glyph->Canvas();
  canvas->Brush()->SetColor(tile);
  canvas->FillRect(Rect(0, 0, 22, 22));
  canvas->Brush()->SetColor(clBlack);
  canvas->FrameRect(Rect(0, 0, 22, 22));
  std::string letters;
  for (size_t i = 1; i < ClassName.size() && letters.size() < 3; ++i)
    if (ClassName[i] >= 'A' && ClassName[i] <= 'Z') letters += ClassName[i];
  canvas->Brush()->SetColor(tile);
  canvas->Font()->SetColor(clWhite);
  canvas->Font()->SetSize(7);
  canvas->TextOut(2, 5, letters);
}

// Gives "Main.dfm" for "forms/Main.dfm", and "Form1" for a form that has no file yet.
std::string BaseName(const std::string& Path) {
  return Path.empty() ? "Form1" : std::filesystem::path(Path).filename().string();
}

TSpeedButton* MakeButton(TWinControl* Parent, const std::string& Caption, int32_t Left, int32_t Top,
                         int32_t Width, int32_t Height) {
  auto* b = new TSpeedButton(Parent);
  b->SetParent(Parent);
  b->SetCaption(Caption);
  b->SetBounds(Left, Top, Width, Height);
  b->SetFlat(true);
  return b;
}

}  // namespace

TDesignerWindow::TDesignerWindow(TComponent* AOwner) : TDesignWindow(AOwner) {
  BuildWindow();
  // The hook is static and captures this window, so the destructor has to take it back.
  TFormDesigner::SetCollectionEditor([this](IDesigner* Designer, TPersistent* Instance,
                                            TCollection* Collection,
                                            const std::string& PropertyName) {
    // One editor window, on the collection asked for last.
    if (!FCollectionEditor) FCollectionEditor = new TCollectionEditor(this);
    FCollectionEditor->Edit(Designer, Instance, Collection, PropertyName);
  });
}

// The hook goes first, then the preview, then the designer. The surface and the inspector let go
// of the designer before it closes, as they hold plain pointers or rows into its form.
TDesignerWindow::~TDesignerWindow() {
  TFormDesigner::SetCollectionEditor(nullptr);
  FPreview.reset();
  if (FDesigner) {
    // Moved out first, so that notifications sent while it closes find FDesigner null and are not
    // taken as news of the current form.
    TInterfaceRef<TFormDesigner> designer = std::move(FDesigner);
    FSurface->SetDesigner(nullptr);
    FInspector->SetDesigner(nullptr);
    designer->Close();
  }
}

void TDesignerWindow::BuildWindow() {
  SetCaption("Vitrel designer");
  SetBounds(20, 20, 900, 640);
  // The window sees keys before the focused control does, which the shortcuts in FormKeyDown rely
  // on.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject*, WORD& Key, TShiftState Shift) { FormKeyDown(Key, Shift); };
  // Covers each way of closing the window, the Exit command included, so Exit need not ask by
  // itself.
  OnCloseQuery = [this](TObject*, bool& CanClose) { CanClose = ConfirmLoss(); };
  // The preview is one of the application's forms, which it frees at its
  // end in an order of its own: it goes with the designer, first.
  OnClose = [this](TObject*, TCloseAction&) { FPreview.reset(); };

  FToolbar = new TPanel(this);
  FToolbar->SetParent(this);
  // The File button and the page tabs above the page's buttons.
  FToolbar->SetBounds(0, 0, 900, 26);
  FToolbar->SetAlign(alTop);
  FToolbar->SetBevelOuter(bvNone);
  FToolbar->SetCaption("");
  FFileButton = MakeButton(FToolbar, "File", 2, 2, 48, 22);
  FFileButton->OnClick = [this](TObject*) { ShowFileMenu(); };

  FPalette = new TPanel(this);
  FPalette->SetParent(this);
  FPalette->SetBounds(0, 26, 900, PaletteButtonSize + 4);
  FPalette->SetAlign(alTop);
  FPalette->SetBevelOuter(bvLowered);
  FPalette->SetCaption("");

  FStatus = new TPanel(this);
  FStatus->SetParent(this);
  FStatus->SetAlign(alBottom);
  FStatus->SetHeight(20);
  FStatus->SetBevelOuter(bvLowered);
  FStatus->SetAlignment(taLeftJustify);
  FStatus->SetCaption("");

  FTree = new TListBox(this);
  FTree->SetParent(this);
  FTree->SetAlign(alLeft);
  FTree->SetWidth(170);
  FTree->SetMultiSelect(true);
  FTree->SetExtendedSelect(true);
  FTree->OnClick = [this](TObject*) {
    // UpdateTree selects rows itself; without this check its work would come back here as a new
    // selection.
    if (FSyncingTree || !FDesigner) return;
    TDesignerSelections list;
    std::vector<TPersistent*> items;
    for (int i = 0; i < FTree->Count(); ++i) {
      if (!FTree->Selected(i)) continue;
      TObject* o = FTree->Items()->Objects(i);
      if (auto* c = dynamic_cast<TComponent*>(o)) {
        // The line of a collection property carries the same component as the component's own
        // line, so picking both must not add it twice. The root is left out: picking it alone
        // clears the selection.
        if (c != FDesigner->GetRoot() && !list.Contains(c)) list.Add(c);
      } else if (auto* item = dynamic_cast<TPersistent*>(o)) {
        items.push_back(item);
      }
    }
    // Collection items show in the inspector on their own; the form's
    // selection lets go, so that what the keys do to it (Delete) cannot hit
    // the item's owner.
    Guarded([&] {
      if (list.Count() == 0 && !items.empty()) {
        // The items go to the inspector before the selection is cleared. The SelectionChanged that
        // may follow runs UpdateTree, which marks item rows by what the inspector shows; in the
        // other order the picked rows would lose their mark.
        FInspector->SetObjects(items);
        FDesigner->ClearSelection();
        return;
      }
      // When components and items are picked together, the components win and the items are
      // dropped.
      FInspector->SetObjects({});
      FDesigner->SetSelections(list);
    });
  };

  FSide = new TPanel(this);
  FSide->SetParent(this);
  FSide->SetAlign(alRight);
  FSide->SetWidth(280);
  FSide->SetBevelOuter(bvNone);
  FSide->SetCaption("");
  auto* tabs = new TPanel(this);
  tabs->SetParent(FSide);
  tabs->SetAlign(alTop);
  tabs->SetHeight(24);
  tabs->SetBevelOuter(bvNone);
  tabs->SetCaption("");
  FPropertiesButton = MakeButton(tabs, "Properties", 2, 1, 90, 22);
  FEventsButton = MakeButton(tabs, "Events", 94, 1, 70, 22);
  // Sharing a group makes the two buttons exclude each other, like tabs.
  for (TSpeedButton* b : {FPropertiesButton, FEventsButton}) b->SetGroupIndex(1);
  FPropertiesButton->SetDown(true);
  FPropertiesButton->OnClick = [this](TObject*) { FInspector->SetShowEvents(false); };
  FEventsButton->OnClick = [this](TObject*) { FInspector->SetShowEvents(true); };
  FInspector = new TPropertyGrid(this);
  FInspector->SetParent(FSide);
  FInspector->SetAlign(alClient);
  FInspector->OnError = [this](const std::string& m) { ShowError(m); };

  FSurface = new TDesignSurface(this);
  FSurface->SetParent(this);
  FSurface->SetAlign(alClient);
  FSurface->OnError = [this](const std::string& m) { ShowError(m); };
  FSurface->OnPlaced = [this](TComponent*) {
    // Called both after placing and after cancelling, so the pressed class button comes up in
    // either case.
    for (TSpeedButton* b : FClassButtons) b->SetDown(false);
  };
  FSurface->OnComponentMenu = [this](TComponent* c, const TPoint& at) { ShowComponentMenu(c, at); };
  FSurface->OnEditComponent = [this](TComponent* c) {
    if (!FDesigner || c == FDesigner->GetRoot()) return;
    // The editor lives only for this call, so its Edit has to finish its work before returning.
    std::unique_ptr<TComponentEditor> editor =
        DesignRegistry().GetComponentEditor(c, FDesigner.get());
    editor->Edit();
  };

  FMenu = new TPopupMenu(this);
  BuildPalette();
}

void TDesignerWindow::BuildPalette() {
  // The File button ends at 50, so the tabs start clear of it.
  int32_t x = 60;
  for (const TPalettePage& page : DesignRegistry().Pages()) {
    // An estimate of 7 pixels a letter plus 12 of padding: "Standard" gets 12 + 56 = 68.
    const int32_t width = 12 + 7 * static_cast<int32_t>(page.Name.size());
    TSpeedButton* b = MakeButton(FToolbar, page.Name, x, 2, width, 22);
    b->SetGroupIndex(2);
    // The handler keeps its own copy of the name, as it outlives this loop.
    const std::string name = page.Name;
    b->OnClick = [this, name](TObject*) { ShowPage(name); };
    FPageButtons.push_back(b);
    x += width + 2;
  }
  if (!DesignRegistry().Pages().empty()) ShowPage(DesignRegistry().Pages().front().Name);
}

// Replaces the class buttons with those of one page, its name compared without regard to case. A
// name that matches no page leaves the palette empty.
void TDesignerWindow::ShowPage(const std::string& Page) {
  for (TSpeedButton* b : FClassButtons) delete b;
  FClassButtons.clear();
  // The button that chose the class to place is gone, so the choice goes with it.
  FSurface->SetPlacing(nullptr);
  FPage = Page;
  for (TSpeedButton* b : FPageButtons) b->SetDown(SameText(b->Caption(), Page));
  for (const TPalettePage& page : DesignRegistry().Pages()) {
    if (!SameText(page.Name, Page)) continue;
    int32_t x = 4;
    for (const TClassInfo* c : page.Classes) {
      TSpeedButton* b = MakeButton(FPalette, "", x, 2, PaletteButtonSize, PaletteButtonSize);
      b->SetGroupIndex(3);
      // Lets a second click release the button; the handler then finds it up and cancels placing.
      b->SetAllowAllUp(true);
      // The caption is empty, so the hint is also what PaletteButton finds the class by.
      b->SetHint(c->Name());
      DrawClassGlyph(b->Glyph(), c->Name());
      b->OnClick = [this, b, c](TObject*) { FSurface->SetPlacing(b->Down() ? c : nullptr); };
      FClassButtons.push_back(b);
      x += PaletteButtonSize + 2;
    }
  }
}

TSpeedButton* TDesignerWindow::PageButton(const std::string& Page) const {
  for (TSpeedButton* b : FPageButtons)
    if (SameText(b->Caption(), Page)) return b;
  return nullptr;
}

TSpeedButton* TDesignerWindow::PaletteButton(const std::string& ClassName) const {
  for (TSpeedButton* b : FClassButtons)
    if (SameText(b->Hint(), ClassName)) return b;
  return nullptr;
}

// Null until the first preview is made, and again after the window closes.
TPreviewForm* TDesignerWindow::Preview() const {
  return FPreview ? FPreview->Form() : nullptr;
}

std::string TDesignerWindow::StatusText() const {
  return FStatus->Caption();
}

// Runs an action and tells whether it got through; a failure is shown in the status line. Save and
// SaveAs use the answer so as not to report a file as saved when it was not.
bool TDesignerWindow::Guarded(const std::function<void()>& Action) {
  try {
    Action();
    return true;
  } catch (const Exception& e) {
    ShowError(e.Message());
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  return false;
}

void TDesignerWindow::ShowError(const std::string& Message) {
  // Kept apart from the status line, which the next Say overwrites.
  FLastError = Message;
  FStatus->Font()->SetColor(clMaroon);
  FStatus->SetCaption(" " + Message);
  std::fprintf(stderr, "vitrel design: %s\n", Message.c_str());
}

void TDesignerWindow::Say(const std::string& Message) {
  FStatus->Font()->SetColor(clBtnText);
  FStatus->SetCaption(" " + Message);
}

// Replaces the current designer, closing the old one without asking; callers that could lose
// changes go through ConfirmLoss first.
void TDesignerWindow::Attach(TInterfaceRef<TFormDesigner> Designer) {
  if (FDesigner) {
    // As in the destructor, the old designer leaves FDesigner before it closes. The tree is
    // emptied too, since its rows point to components of the old form.
    TInterfaceRef<TFormDesigner> old = std::move(FDesigner);
    FSurface->SetDesigner(nullptr);
    FInspector->SetDesigner(nullptr);
    FTree->Items()->Clear();
    // The preview takes its path only when it is made, so a new form needs a new one.
    FPreview.reset();
    old->Close();
  }
  FDesigner = std::move(Designer);
  FDesigner->Activate();
  FSurface->SetDesigner(FDesigner.get());
  FInspector->SetDesigner(FDesigner.get());
  UpdateTree();
  UpdateTitle();
  UpdatePreview();
}

bool TDesignerWindow::OpenFile(const std::string& Path) {
  // The file is opened before anything is replaced, so one that fails to open leaves the current
  // form as it was.
  TFormDesignerOpen opened = TFormDesigner::Open(Path);
  if (!opened) {
    ShowError(opened.Error);
    return false;
  }
  Attach(std::move(opened.Designer));
  Say("Opened " + Path);
  return true;
}

void TDesignerWindow::NewForm() {
  Attach(TFormDesigner::New(TForm::ClassInfo()));
  Say("New form");
}

bool TDesignerWindow::Save() {
  if (!FDesigner) return false;
  // A form without a file needs a name first.
  if (FDesigner->FileName().empty()) return SaveAs();
  if (!Guarded([&] { FDesigner->Save(); })) return false;
  UpdateTitle();
  Say("Saved " + FDesigner->FileName());
  return true;
}

bool TDesignerWindow::SaveAs() {
  if (!FDesigner) return false;
  TSaveDialog dialog(nullptr);
  dialog.SetFilter(FormFilter);
  dialog.SetDefaultExt("dfm");
  dialog.SetFileName(FDesigner->FileName());
  dialog.SetTitle("Save form as");
  // Cancelling counts as not saved, which ConfirmLoss passes on as a reason to stop.
  if (!dialog.Execute()) return false;
  // The form keeps the format it was read in (a new one is text).
  const TStreamOriginalFormat format = FDesigner->FileFormat();
  if (!Guarded([&] { FDesigner->SaveAs(dialog.FileName(), format); })) return false;
  UpdateTitle();
  Say("Saved " + FDesigner->FileName());
  return true;
}

// Returns true when the current form may be given up: nothing changed, the user declined to save,
// or saving worked. Yes followed by a cancelled Save As gives false, so the window stays open; so
// does any answer other than Yes or No.
bool TDesignerWindow::ConfirmLoss() {
  if (!FDesigner || !FDesigner->IsModified()) return true;
  switch (TQuestionDialog::AskSaveChanges(BaseName(FDesigner->FileName()))) {
    case mrYes:
      return Save();
    case mrNo:
      return true;
    default:
      return false;
  }
}

void TDesignerWindow::ShowFileMenu() {
  // One popup menu serves both the File and the component menu, so each fills it afresh.
  FMenu->Items()->Clear();
  auto add = [this](const char* Caption, std::function<void()> Action) {
    auto* item = new TMenuItem(FMenu);
    item->SetCaption(Caption);
    item->OnClick = [this, Action](TObject*) { Guarded(Action); };
    FMenu->Items()->Add(item);
  };
  add("New", [this] {
    if (ConfirmLoss()) NewForm();
  });
  add("Open...", [this] {
    if (!ConfirmLoss()) return;
    TOpenDialog dialog(nullptr);
    dialog.SetFilter(FormFilter);
    dialog.SetTitle("Open form");
    if (dialog.Execute()) OpenFile(dialog.FileName());
  });
  add("Save", [this] { Save(); });
  add("Save As...", [this] { SaveAs(); });
  add("Exit", [this] { Close(); });
  // The menu opens at the lower left corner of the button.
  const TPoint at = FFileButton->ClientToScreen({0, FFileButton->Height()});
  FMenu->Popup(at.X, at.Y);
}

void TDesignerWindow::ShowComponentMenu(TComponent* Component, const TPoint& At) {
  if (!FDesigner) return;
  FMenu->Items()->Clear();
  auto add = [this](const std::string& Caption, std::function<void()> Action) {
    auto* item = new TMenuItem(FMenu);
    item->SetCaption(Caption);
    // An entry without an action is shown disabled.
    if (Action)
      item->OnClick = [this, Action](TObject*) { Guarded(Action); };
    else
      item->SetEnabled(false);
    FMenu->Items()->Add(item);
  };
  // The old entries, which point to the previous editor, were cleared above, so it can go now. The
  // new one is kept in a member because its verbs run from the menu's handlers, after this method
  // may have returned.
  FMenuEditor.reset();
  if (Component && Component != FDesigner->GetRoot()) {
    // If making the editor throws, the menu still opens, without the component's verbs.
    Guarded([&] { FMenuEditor = DesignRegistry().GetComponentEditor(Component, FDesigner.get()); });
    if (FMenuEditor) {
      TComponentEditor* editor = FMenuEditor.get();
      for (int i = 0; i < editor->GetVerbCount(); ++i)
        add(editor->GetVerb(i), [this, editor, i] {
          editor->ExecuteVerb(i);
          FSurface->Invalidate();
        });
      if (editor->GetVerbCount() > 0) add("-", {});
    }
  }
  TFormDesigner* d = FDesigner.get();
  const bool selected = d->Selection().Count() > 0;
  const bool several = d->Selection().Count() > 1;
  // Turns a condition into an entry's state: when it is off, the empty function makes add disable
  // the entry. Ordering needs one selected component, aligning at least two.
  auto when = [](bool On, std::function<void()> Action) {
    return On ? Action : std::function<void()>();
  };
  add("Bring to Front", when(selected, [d] { d->BringToFront(); }));
  add("Send to Back", when(selected, [d] { d->SendToBack(); }));
  add("Align Left Edges", when(several, [d] { d->AlignSelection(akLefts); }));
  add("Align Right Edges", when(several, [d] { d->AlignSelection(akRights); }));
  add("Align Tops", when(several, [d] { d->AlignSelection(akTops); }));
  add("Align Bottoms", when(several, [d] { d->AlignSelection(akBottoms); }));
  add("Align Horizontal Centers", when(several, [d] { d->AlignSelection(akHorzCenters); }));
  add("Align Vertical Centers", when(several, [d] { d->AlignSelection(akVertCenters); }));
  add("Space Equally Horizontally", when(several, [d] { d->AlignSelection(akSpaceHorz); }));
  add("Space Equally Vertically", when(several, [d] { d->AlignSelection(akSpaceVert); }));
  add("-", {});
  add("Cut", when(selected, [this] { Cut(); }));
  add("Copy", when(selected, [this] { Copy(); }));
  // Paste depends on what was copied, not on the selection.
  add("Paste", when(!FClipboard.empty(), [this] { Paste(); }));
  add("Delete", when(selected, [d] { d->DeleteSelection(); }));
  FMenu->Popup(At.X, At.Y);
}

void TDesignerWindow::Copy() {
  if (FDesigner && FDesigner->Selection().Count() > 0)
    Guarded([&] { FClipboard = FDesigner->CopySelection(); });
}

void TDesignerWindow::Cut() {
  if (FDesigner && FDesigner->Selection().Count() > 0)
    Guarded([&] { FClipboard = FDesigner->CutSelection(); });
}

void TDesignerWindow::Paste() {
  if (FDesigner && !FClipboard.empty()) Guarded([&] { FDesigner->Paste(FClipboard); });
}

void TDesignerWindow::Undo() {
  if (FDesigner && FDesigner->CanUndo()) Guarded([&] { FDesigner->Undo(); });
}

void TDesignerWindow::Redo() {
  if (FDesigner && FDesigner->CanRedo()) Guarded([&] { FDesigner->Redo(); });
}

void TDesignerWindow::FormKeyDown(WORD& Key, TShiftState Shift) {
  // Typing in the inspector or picking from its list keeps its keys.
  if (FInspector->Editing() || FInspector->DropDown()) return;
  // The tree's selection is the form's: Delete there deletes it.
  if (Key == VK_DELETE && FTree->Focused()) {
    FSurface->DesignKey(Key, Shift);
    Key = 0;
    return;
  }
  // Ctrl with Alt is what AltGr sends on many keyboards, so it is left alone for typing
  // characters.
  if (Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
    switch (Key) {
      case 'Z':
        Undo();
        break;
      case 'Y':
        Redo();
        break;
      case 'S':
        Save();
        break;
      case 'C':
        // With the inspector focused, copy, cut and paste are left to it, while undo, redo and
        // save still act on the form.
        if (FInspector->Focused()) return;
        Copy();
        break;
      case 'X':
        if (FInspector->Focused()) return;
        Cut();
        break;
      case 'V':
        if (FInspector->Focused()) return;
        Paste();
        break;
      default:
        return;
    }
    // Reached only for the shortcuts above; other keys returned earlier and go on to the focused
    // control.
    Key = 0;
  }
}

void TDesignerWindow::UpdateTitle() {
  if (!FDesigner) {
    SetCaption("Vitrel designer");
    return;
  }
  // A changed form reads "Main.dfm * - Vitrel designer".
  SetCaption(BaseName(FDesigner->FileName()) + (FDesigner->IsModified() ? " *" : "") +
             " - Vitrel designer");
}

void TDesignerWindow::UpdateTree() {
  // Set for the whole rebuild, as both refilling and selecting could otherwise run the tree's
  // click handler.
  FSyncingTree = true;
  const std::vector<TTreeEntry> entries =
      FDesigner ? ComponentTree(FDesigner->GetRoot()) : std::vector<TTreeEntry>{};
  // Items the inspector shows on their own that are no longer there (their
  // list changed, their owner was read anew) are let go of.
  const std::vector<TPersistent*>& shown = FInspector->Objects();
  const bool lost = std::any_of(shown.begin(), shown.end(), [&](TPersistent* p) {
    return std::none_of(entries.begin(), entries.end(),
                        [p](const TTreeEntry& e) { return e.Object == p; });
  });
  if (lost) FInspector->Clear(true);
  FTree->Items()->BeginUpdate();
  FTree->Items()->Clear();
  // Rows are added in the order of the entries, so row i stands for entry i in the selecting loop
  // below.
  for (const TTreeEntry& e : entries) FTree->Items()->AddObject(e.Text, e.Object);
  FTree->Items()->EndUpdate();
  for (size_t i = 0; i < entries.size(); ++i) {
    TPersistent* o = entries[i].Object;
    // Item rows follow the inspector and component rows the designer's selection. Property rows
    // stay unmarked; they share their component's pointer and would otherwise light up along with
    // it.
    const bool picked = entries[i].IsItem ? std::find(shown.begin(), shown.end(), o) != shown.end()
                        : entries[i].IsProperty ? false
                                                : FDesigner->Selection().Contains(o);
    FTree->SetSelected(static_cast<int>(i), picked);
  }
  FSyncingTree = false;
}

void TDesignerWindow::UpdatePreview() {
  if (!FDesigner) return;
  const std::string path =
      FDesigner->FileName().empty() ? std::string("Form1.dfm") : FDesigner->FileName();
  try {
    // The bytes come from the designer, not from the file, so changes not yet saved show in the
    // preview.
    const std::vector<uint8_t> bytes = FDesigner->SavedBytes();
    if (!FPreview) {
      FPreview = std::make_unique<LiveForm>(
          path, [](const std::string&) {}, [this](const std::string& line) { ShowError(line); });
      // Beside the designer; then where the user leaves it.
      FPreview->SetPlace({Left() + Width() + 8, Top()});
      // Typing goes on in the designer while the preview is made again.
      FPreview->SetActivates(false);
    }
    // The preview shows without taking the keys from the window that had
    // them (the designer's, a collection editor).
    const HWND active = GetActiveWindow();
    const HWND focus = GetFocus();
    // Taken before ShowBytes, which may replace the preview's window. If that window was the
    // active one, there is nothing to give the activation back to.
    const HWND old = FPreview->Form() ? FPreview->Form()->Handle() : nullptr;
    FPreview->ShowBytes(bytes);
    // The earlier window may have been destroyed meanwhile, hence IsWindow. It is activated before
    // the focus is set, because activation can move the focus itself.
    if (active && active != old && IsWindow(active) && GetActiveWindow() != active) {
      SetActiveWindow(active);
      // Qualified, as a plain SetFocus here would name the window's own method.
      if (focus && IsWindow(focus)) ::vitrel::SetFocus(focus);
    }
  } catch (const Exception& e) {
    // A failed preview is only reported; editing goes on.
    ShowError("preview: " + e.Message());
  } catch (const std::exception& e) {
    ShowError(std::string("preview: ") + e.what());
  }
}

void TDesignerWindow::ItemDeleted(IDesigner* ADesigner, TPersistent* AItem) {
  TDesignWindow::ItemDeleted(ADesigner, AItem);
  // Nothing may keep the item once it goes: the rows edit it (or one of its
  // collection items), the tree lists it, the menu's editor holds it.
  FInspector->Clear(true);
  // Clearing must not look like the user deselecting rows. The whole tree is emptied rather than
  // one row, and the next UpdateTree fills it again.
  FSyncingTree = true;
  FTree->Items()->Clear();
  FSyncingTree = false;
}

void TDesignerWindow::ItemInserted(IDesigner* ADesigner, TPersistent* AItem) {
  TDesignWindow::ItemInserted(ADesigner, AItem);
  UpdateTree();
}

void TDesignerWindow::ItemsModified(IDesigner* ADesigner) {
  TDesignWindow::ItemsModified(ADesigner);
  // Another designer's changes do not concern this window. While a designer is being closed
  // FDesigner is null, so its notices stop here too.
  if (ADesigner != static_cast<IDesigner*>(FDesigner.get())) return;
  // The tree first: it finds out whether the items the inspector shows are
  // still there.
  UpdateTree();
  FInspector->Rebuild();
  FSurface->Invalidate();
  UpdateTitle();
  UpdatePreview();
}

void TDesignerWindow::SelectionChanged(IDesigner* ADesigner,
                                       const TDesignerSelections& ASelection) {
  TDesignWindow::SelectionChanged(ADesigner, ASelection);
  if (ADesigner != static_cast<IDesigner*>(FDesigner.get())) return;
  // A component picked on the form (or by a command) takes the inspector
  // from collection items shown on their own.
  if (ASelection.Count() > 0) FInspector->Clear(true);
  UpdateTree();
  FInspector->Rebuild();
  FSurface->Invalidate();
}

void TDesignerWindow::DesignerClosed(IDesigner* ADesigner, bool AGoingDormant) {
  TDesignWindow::DesignerClosed(ADesigner, AGoingDormant);
}

}  // namespace vitrel::tool
