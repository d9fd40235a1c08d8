// The bitmap collection editor: the modal dialog in which an image list is
// filled at design time. It edits a private copy of the list's images; the
// property editor copies the copy back when the dialog ends with OK.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Form.h"

namespace vitrel {

class TAction;
class TActionList;
class TBasicAction;
class TBevel;
class TBitBtn;
class TBitmap32Collection;
class TBitmap32Item;
class TBitmaps32List;
class TButton;
class TCanvas;
class TImage;
class TLabel;
class TListBox;
class TOpenPictureDialog;
class TPanel;
class TSavePictureDialog;
class TScrollBox;
class TSpeedButton;

class TFFormBitmap32Collection : public TForm {
  VITREL_CLASS(TFFormBitmap32Collection, TForm)

  explicit TFFormBitmap32Collection(TComponent* AOwner);
  ~TFFormBitmap32Collection() override;
  static void Publish(TPublisher<TFFormBitmap32Collection>& p);

  TPanel* Panel1 = nullptr;
  TLabel* Label10 = nullptr;
  TScrollBox* ScrollBox1 = nullptr;
  TImage* Image1 = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;
  TSpeedButton* SpeedButton2 = nullptr;
  TSpeedButton* SpeedButton3 = nullptr;
  TSpeedButton* SpeedButton4 = nullptr;
  TSpeedButton* btnAction4 = nullptr;
  TListBox* ListBox1 = nullptr;
  TLabel* Label1 = nullptr;
  TBevel* Bevel1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button4 = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;
  TActionList* ActionList1 = nullptr;
  TAction* Action1 = nullptr;
  TAction* Action2 = nullptr;
  TAction* Action3 = nullptr;
  TAction* Action4 = nullptr;
  TAction* Action5 = nullptr;
  TAction* Action6 = nullptr;
  TAction* Action7 = nullptr;
  TAction* Action8 = nullptr;
  TOpenPictureDialog* OpenPictureDialog1 = nullptr;
  TSavePictureDialog* SavePictureDialog1 = nullptr;

  // The image list being edited; the window itself does not use it.
  TBitmaps32List* FBitmaps32List = nullptr;

  TBitmap32Item* Bitmap32Item() const { return FBitmap32Item; }
  // Shows Value in the preview (null: nothing).
  void SetBitmap32Item(TBitmap32Item* Value);
  TBitmap32Collection* Bitmap32Collection() const { return FBitmap32Collection.get(); }
  // Copies Value's images into the working copy and lists them.
  void SetBitmap32Collection(TBitmap32Collection* Value);

  // Position of Obj in the working copy, or -1.
  int FindItemObject(TObject* Obj) const;
  // Numbers the lines 0, 1, 2, ... from the top.
  void UpdateList();
  // A checkerboard of 13 x 13 cells, silver at the top left.
  static void DrawBackground(TCanvas* Canvas, int32_t Width, int32_t Height);
  void Draw();

  // The files the last "Add..." could not read, in the dialog's order.
  const std::vector<std::string>& UnreadFiles() const { return FUnreadFiles; }

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void ListBox1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void ActionList1Update(TBasicAction* Action, bool& Handled);
  void Action1Execute(TObject* Sender);
  void Action2Execute(TObject* Sender);
  void Action3Execute(TObject* Sender);
  void Action4Execute(TObject* Sender);
  void Action5Execute(TObject* Sender);
  void Action6Execute(TObject* Sender);
  void Action7Execute(TObject* Sender);
  void Action8Execute(TObject* Sender);

 private:
  // The line at Index selected and shown.
  void SelectLine(int Index);
  void MoveLine(int From, int To);
  // The preview takes the shown bitmap's size.
  void SizePreview(int32_t Width, int32_t Height);

  TBitmap32Item* FBitmap32Item = nullptr;
  std::unique_ptr<TBitmap32Collection> FBitmap32Collection;
  std::vector<std::string> FUnreadFiles;
};

}  // namespace vitrel
