/*
 * Edits a working copy of a bitmap collection through a list box, a preview and a set of actions.
 * Each line carries its collection item as the attached object, and that link, not the line
 * number, ties the two together. Moving a line changes only the list box; Action5Execute carries
 * the line order over to the collection and ends the dialog with mrOk. FBitmap32Item points at the
 * item in the preview and is owned by the collection, so it must be let go before that item is
 * freed.
 */
#include "design/FormBitmap32Collection.h"

#include <memory>

#include "design/EditorMessage.h"
#include "design/FBitmap32Test.h"
#include "imaging/Bitmap32.h"
#include "imaging/Compositing.h"
#include "imaging/CopyStretch.h"
#include "imaging/ImageFiles.h"
#include "imaging/ImageList.h"
#include "platform/controls/Action.h"
#include "platform/controls/ActionList.h"
#include "platform/controls/Bevel.h"
#include "platform/controls/BitBtn.h"
#include "platform/controls/Button.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Panel.h"
#include "platform/controls/PictureDialog.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/framework/Strings.h"
#include "platform/graphics/GPBitmap.h"
#include "platform/graphics/canvas/Bitmap.h"

namespace vitrel {

namespace {

constexpr int32_t CellSize = 13;
constexpr TColor CellSilver = 0xC0C0C0;
constexpr TColor CellWhite = 0xFFFFFF;

// The line number, a dash and the item's display name, so the first line starts with "0-".
std::string LineText(int Index, const TCollectionItem* Item) {
  return std::to_string(Index) + "-" + Item->DisplayName();
}

}  // namespace

TFFormBitmap32Collection::TFFormBitmap32Collection(TComponent* AOwner) : TForm(AOwner) {}

TFFormBitmap32Collection::~TFFormBitmap32Collection() = default;

void TFFormBitmap32Collection::Publish(TPublisher<TFFormBitmap32Collection>& p) {
  using T = TFFormBitmap32Collection;
  p.Field("Panel1", &T::Panel1)
      .Field("Label10", &T::Label10)
      .Field("ScrollBox1", &T::ScrollBox1)
      .Field("Image1", &T::Image1)
      .Field("SpeedButton1", &T::SpeedButton1)
      .Field("SpeedButton2", &T::SpeedButton2)
      .Field("SpeedButton3", &T::SpeedButton3)
      .Field("SpeedButton4", &T::SpeedButton4)
      .Field("btnAction4", &T::btnAction4)
      .Field("ListBox1", &T::ListBox1)
      .Field("Label1", &T::Label1)
      .Field("Bevel1", &T::Bevel1)
      .Field("Button1", &T::Button1)
      .Field("Button4", &T::Button4)
      .Field("BitBtn1", &T::BitBtn1)
      .Field("BitBtn2", &T::BitBtn2)
      .Field("ActionList1", &T::ActionList1)
      .Field("Action1", &T::Action1)
      .Field("Action2", &T::Action2)
      .Field("Action3", &T::Action3)
      .Field("Action4", &T::Action4)
      .Field("Action5", &T::Action5)
      .Field("Action6", &T::Action6)
      .Field("Action7", &T::Action7)
      .Field("Action8", &T::Action8)
      .Field("OpenPictureDialog1", &T::OpenPictureDialog1)
      .Field("SavePictureDialog1", &T::SavePictureDialog1)
      .Handler("FormCreate", &T::FormCreate)
      .Handler("FormDestroy", &T::FormDestroy)
      .Handler("ListBox1Click", &T::ListBox1Click)
      .Handler("BitBtn2Click", &T::BitBtn2Click)
      .Handler("ActionList1Update", &T::ActionList1Update)
      .Handler("Action1Execute", &T::Action1Execute)
      .Handler("Action2Execute", &T::Action2Execute)
      .Handler("Action3Execute", &T::Action3Execute)
      .Handler("Action4Execute", &T::Action4Execute)
      .Handler("Action5Execute", &T::Action5Execute)
      .Handler("Action6Execute", &T::Action6Execute)
      .Handler("Action7Execute", &T::Action7Execute)
      .Handler("Action8Execute", &T::Action8Execute);
}

void TFFormBitmap32Collection::FormCreate(TObject*) {
  // The working copy must exist before SetBitmap32Collection or an action that adds items is used;
  // both call it without a null check.
  FBitmap32Collection = std::make_unique<TBitmap32Collection>(this, TBitmap32Item::ClassInfo());
  FBitmap32Item = nullptr;
  SetModalResult(mrCancel);
}

void TFFormBitmap32Collection::FormDestroy(TObject*) {
  // Cleared first, because it points into the collection that the next line frees.
  FBitmap32Item = nullptr;
  FBitmap32Collection.reset();
}

void TFFormBitmap32Collection::SetBitmap32Collection(TBitmap32Collection* Value) {
  // The shown item belongs to the old contents, so the preview drops it before Assign replaces
  // them. If the new collection is empty, the preview stays blank.
  SetBitmap32Item(nullptr);
  FBitmap32Collection->Assign(Value);
  TStrings* lines = ListBox1->Items();
  lines->BeginUpdate();
  try {
    lines->Clear();
    for (int i = 0; i < FBitmap32Collection->Count(); ++i) {
      TBitmap32Item* item = FBitmap32Collection->GetItem(i);
      lines->AddObject(LineText(i, item), item);
    }
  } catch (...) {
    // EndUpdate must match BeginUpdate on the failing path too, or the list box would be left in
    // its update state.
    lines->EndUpdate();
    throw;
  }
  lines->EndUpdate();
  if (lines->Count() > 0) SelectLine(0);
}

// Keeps the preview's bitmap and its control at the same size, so that Draw can use one set of
// coordinates for both.
void TFFormBitmap32Collection::SizePreview(int32_t Width, int32_t Height) {
  Image1->Picture()->Bitmap()->SetSize(Width, Height);
  Image1->SetBounds(Image1->Left(), Image1->Top(), Width, Height);
}

void TFFormBitmap32Collection::SetBitmap32Item(TBitmap32Item* Value) {
  // Selecting the item already shown does nothing. Code that changes the pixels of the shown item
  // must therefore refresh the size, the label and the picture itself, as Action8Execute does.
  if (Value == FBitmap32Item) return;
  FBitmap32Item = Value;
  if (Value) {
    const int32_t width = Value->Bitmap32()->Width();
    const int32_t height = Value->Bitmap32()->Height();
    SizePreview(width, height);
    Label1->SetCaption(Format("Size: %d x %d", width, height));
  } else {
    SizePreview(0, 0);
    Label1->SetCaption("");
  }
  Draw();
}

// Compares by identity, not by name, so items with equal names are told apart. Gives -1 as well
// when there is no collection yet.
int TFFormBitmap32Collection::FindItemObject(TObject* Obj) const {
  if (!FBitmap32Collection) return -1;
  for (int i = 0; i < FBitmap32Collection->Count(); ++i)
    if (FBitmap32Collection->GetItem(i) == Obj) return i;
  return -1;
}

void TFFormBitmap32Collection::UpdateList() {
  TStrings* lines = ListBox1->Items();
  for (int i = 0; i < FBitmap32Collection->Count() && i < lines->Count(); ++i)
    lines->Put(i, LineText(i, FBitmap32Collection->GetItem(i)));
}

void TFFormBitmap32Collection::DrawBackground(TCanvas* Canvas, int32_t Width, int32_t Height) {
  // Running up to and including the quotient covers a partial last cell: for a height of 30, 30 /
  // 13 is 2, and rows 0 to 2 cover 39 pixels. What goes past the edge is clipped by the canvas.
  for (int32_t row = 0; row <= Height / CellSize; ++row)
    for (int32_t column = 0; column <= Width / CellSize; ++column) {
      // Silver where row and column are both even or both odd: (0, 0) and (1, 1) are silver, (0,
      // 1) is white.
      Canvas->Brush()->SetColor((row % 2) == (column % 2) ? CellSilver : CellWhite);
      const int32_t x = column * CellSize;
      const int32_t y = row * CellSize;
      Canvas->FillRect(TRect{x, y, x + CellSize, y + CellSize});
    }
}

// Builds the whole picture on a separate bitmap, checkerboard first and image over it, so that
// transparent parts let the cells show through. The finished result is then copied to the preview
// in one step.
void TFFormBitmap32Collection::Draw() {
  TBitmap background;
  background.SetPixelFormat(pf24bit);
  background.SetSize(Image1->Width(), Image1->Height());
  TCanvas* canvas = background.Canvas();
  DrawBackground(canvas, background.Width(), background.Height());
  const TRect clip = canvas->ClipRect();
  if (FBitmap32Item) {
    TBitmap32* shown = FBitmap32Item->Bitmap32();
    DrawAlphaBlend(shown, canvas->Handle(), TRect{0, 0, shown->Width(), shown->Height()}, clip,
                   255);
  }
  TBitmap* picture = Image1->Picture()->Bitmap();
  // With no item the preview is 0 x 0 and there is nothing to copy.
  if (!clip.IsEmpty()) picture->Canvas()->CopyRect(clip, canvas, clip);
  Image1->Invalidate();
}

// Index must be an existing line; the callers check this first. A line whose object is no
// TBitmap32Item blanks the preview, since the cast then gives null.
void TFFormBitmap32Collection::SelectLine(int Index) {
  ListBox1->SetItemIndex(Index);
  SetBitmap32Item(dynamic_cast<TBitmap32Item*>(ListBox1->Items()->Objects(Index)));
}

void TFFormBitmap32Collection::ListBox1Click(TObject*) {
  const int index = ListBox1->ItemIndex();
  if (index < 0) return;
  SetBitmap32Item(dynamic_cast<TBitmap32Item*>(ListBox1->Items()->Objects(index)));
}

void TFFormBitmap32Collection::BitBtn2Click(TObject*) {
  SetModalResult(mrCancel);
}

void TFFormBitmap32Collection::ActionList1Update(TBasicAction*, bool&) {
  const bool present = FBitmap32Collection != nullptr;
  const int index = ListBox1->ItemIndex();
  const int count = ListBox1->Items()->Count();
  const bool shown = FBitmap32Item != nullptr;
  Action1->SetEnabled(present && index > 0);
  Action2->SetEnabled(present && index >= 0 && index < count - 1);
  Action3->SetEnabled(present);
  Action4->SetEnabled(present && index != -1);
  Action5->SetEnabled(present);
  Action6->SetEnabled(shown);
  Action7->SetEnabled(shown);
  Action8->SetEnabled(shown);
}

void TFFormBitmap32Collection::MoveLine(int From, int To) {
  TStrings* lines = ListBox1->Items();
  if (From < 0 || To < 0 || From >= lines->Count() || To >= lines->Count()) return;
  lines->Move(From, To);
  SelectLine(To);
  UpdateList();
}

void TFFormBitmap32Collection::Action1Execute(TObject*) {
  MoveLine(ListBox1->ItemIndex(), ListBox1->ItemIndex() - 1);
}

void TFFormBitmap32Collection::Action2Execute(TObject*) {
  MoveLine(ListBox1->ItemIndex(), ListBox1->ItemIndex() + 1);
}

void TFFormBitmap32Collection::Action3Execute(TObject*) {
  if (!OpenPictureDialog1->Execute()) return;
  // Cleared only once the dialog is confirmed, so a cancelled dialog leaves the earlier result in
  // place.
  FUnreadFiles.clear();
  TStrings* files = OpenPictureDialog1->Files();
  for (int f = 0; f < files->Count(); ++f) {
    const std::string name = files->Strings(f);
    TGPBitmap* loaded = nullptr;
    const bool read = LoadFromFile(loaded, name);
    // Takes ownership before the result is tested, so that a bitmap handed back by a failed read
    // is freed as well.
    const std::unique_ptr<TGPBitmap> image(loaded);
    if (!read) {
      FUnreadFiles.push_back(name);
      continue;
    }
    TBitmap32Item* item = FBitmap32Collection->Add();
    // The pointer is only lent: image still owns the bitmap and frees it at the end of this pass.
    item->Bitmap32()->SetBitmap(image.get());
    TStrings* lines = ListBox1->Items();
    lines->AddObject(item->DisplayName(), item);
    // Done for each file read, so the last readable one ends up selected and shown. The line goes
    // in without a number and UpdateList then gives it one.
    SelectLine(lines->Count() - 1);
    UpdateList();
  }
  // Told once, after the readable files are in, so that one bad file does
  // not keep the others out.
  if (!FUnreadFiles.empty()) {
    std::string text = FUnreadFiles.size() == 1
                           ? "This picture file cannot be read and was not added:"
                           : "These picture files cannot be read and were not added:";
    for (const std::string& name : FUnreadFiles) text += "\n" + name;
    ShowEditorMessage(text);
  }
}

void TFFormBitmap32Collection::Action4Execute(TObject*) {
  const int line = ListBox1->ItemIndex();
  if (line < 0) return;
  const int position = FindItemObject(ListBox1->Items()->Objects(line));
  if (position < 0) return;
  // The preview must not keep the item that goes.
  if (FBitmap32Item == FBitmap32Collection->GetItem(position)) SetBitmap32Item(nullptr);
  FBitmap32Collection->Delete(position);
  ListBox1->Items()->Delete(line);
  if (ListBox1->Items()->Count() == 0) {
    ListBox1->SetItemIndex(-1);
    SetBitmap32Item(nullptr);
  } else {
    SelectLine(0);
  }
  UpdateList();
}

void TFFormBitmap32Collection::Action5Execute(TObject*) {
  TStrings* lines = ListBox1->Items();
  for (int i = 0; i < lines->Count(); ++i) {
    // Looked up anew on each pass, because SetIndex shifts other items. With the collection A B C
    // and the lines C A B, C goes from 2 to 0, after which A is already at 1 and B at 2. Items
    // placed earlier stay put, as later ones are only moved in behind them.
    const int position = FindItemObject(lines->Objects(i));
    if (position >= 0) FBitmap32Collection->GetItem(position)->SetIndex(i);
  }
  SetModalResult(mrOk);
}

void TFFormBitmap32Collection::Action6Execute(TObject*) {
  if (!FBitmap32Item) return;
  // Not freed here: the test window sets caFree when it closes.
  TFBitmap32Test* test = NewForm<TFBitmap32Test>(this);
  test->SetBitmap32(FBitmap32Item->Bitmap32());
  test->ShowModal();
}

void TFFormBitmap32Collection::Action7Execute(TObject*) {
  if (!FBitmap32Item || !SavePictureDialog1->Execute()) return;
  const std::string name = SavePictureDialog1->FileName();
  if (!SaveToFile(FBitmap32Item->Bitmap32()->Bitmap(), name))
    ShowEditorMessage("The picture could not be saved as " + name +
                      ".\nThe folder may not be writable, or the extension names no picture "
                      "format (.png, .bmp, .jpeg, .gif, .tiff, .webp).");
}

void TFFormBitmap32Collection::Action8Execute(TObject*) {
  if (!FBitmap32Item) return;
  // The trimmed result goes into a separate bitmap first, so the item keeps its pixels when Trim32
  // returns false.
  TBitmap32 trimmed;
  if (!Trim32(FBitmap32Item->Bitmap32(), &trimmed)) return;
  FBitmap32Item->Bitmap32()->Assign(&trimmed);
  const int32_t width = trimmed.Width();
  const int32_t height = trimmed.Height();
  // The item pointer has not changed, so SetBitmap32Item would return at once; the refresh is done
  // by hand.
  SizePreview(width, height);
  Label1->SetCaption(Format("Size: %d x %d", width, height));
  Draw();
}

}  // namespace vitrel
