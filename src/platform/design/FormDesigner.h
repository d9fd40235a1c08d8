// The model of the builder's form designer, without any window: a form read
// from a form file in the designing state, its selection, the changes a
// designer makes (create, delete, move and resize with grid snapping,
// stacking order, alignment, clipboard as text form), undo and redo of every
// change, and lossless saving in the file's own format.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/design/Designer.h"
#include "platform/framework/FormConvert.h"
#include "platform/framework/FormData.h"
#include "platform/framework/Types.h"

namespace vitrel {

class TComponent;

enum TAlignKind : uint8_t {
  akLefts,        // left edges on the first selected
  akRights,       // right edges on the first selected
  akTops,         // top edges on the first selected
  akBottoms,      // bottom edges on the first selected
  akHorzCenters,  // horizontal centres on the first selected's
  akVertCenters,  // vertical centres on the first selected's
  akSpaceHorz,    // equal gaps between left and right-most, by position
  akSpaceVert,    // equal gaps between top and bottom-most, by position
};

class TFormDesigner;

// What opening a form gives: the designer, or why there is none.
struct TFormDesignerOpen {
  TInterfaceRef<TFormDesigner> Designer;
  std::string Error;  // the file, and the reader's message with its line or offset
  explicit operator bool() const { return static_cast<bool>(Designer); }
};

class TFormDesigner : public TInterfacedObject, public IDesigner {
 public:
  // Reads the file; nothing is opened when it cannot be read. A root class
  // that is not registered is designed as a TForm and saved with its name.
  static TFormDesignerOpen Open(const std::string& Path);
  // A new form of AClass (a registered form class), named Form1, not saved
  // yet (Save needs SaveAs first).
  static TInterfaceRef<TFormDesigner> New(const TClassInfo* AClass,
                                          TStreamOriginalFormat Format = sofText);
  static TFormDesignerOpen FromText(const std::string& Text, const std::string& Path = {});

  // IDesigner
  int32_t AddRef() override { return TInterfacedObject::AddRef(); }
  int32_t Release() override { return TInterfacedObject::Release(); }
  TComponent* GetRoot() const override { return FRoot; }
  void Modified() override;
  void SelectComponent(TPersistent* Instance) override;
  void SetSelections(const TDesignerSelections& List) override;
  void GetSelections(TDesignerSelections& List) const override;
  void ClearSelection() override;
  void Activate() override;
  std::string UniqueName(const std::string& BaseName) const override;
  TComponent* CreateComponent(const TClassInfo* AClass, TComponent* Parent, int32_t Left,
                              int32_t Top, int32_t Width, int32_t Height) override;
  void DeleteSelection() override;
  void GetMethods(std::type_index Signature,
                  const std::function<void(const std::string&)>& Proc) const override;
  void EditCollection(TPersistent* Instance, TCollection* Collection,
                      const std::string& PropertyName) override;

  // The designer program's collection editor; without one EditCollection
  // raises an Exception saying so.
  using TCollectionEditorProc =
      std::function<void(IDesigner*, TPersistent*, TCollection*, const std::string&)>;
  static void SetCollectionEditor(TCollectionEditorProc Proc);
  // The designer last activated; null when none is open.
  static TFormDesigner* Active();

  const std::string& FileName() const { return FFileName; }
  TStreamOriginalFormat FileFormat() const { return FFormat; }
  // Set by every modification notice; cleared by saving, and by undo or redo
  // back to what was saved.
  bool IsModified() const { return FModified; }
  TComponent* Component(const std::string& Name) const;
  const TDesignerSelections& Selection() const { return FSelection; }

  // Grid: moves and new bounds snap to it while SnapToGrid is on.
  int32_t GridSize() const { return FGridSize; }
  void SetGridSize(int32_t Value);
  bool SnapToGrid() const { return FSnapToGrid; }
  void SetSnapToGrid(bool Value) { FSnapToGrid = Value; }

  // Moves the selected components by (DX, DY); with snapping the first one's
  // new top-left corner goes to the nearest grid point and the others keep
  // their places relative to it.
  void MoveSelection(int32_t DX, int32_t DY, bool Snap = true);
  // Changes the selected controls' size by (DW, DH), never below 1 pixel.
  void ResizeSelection(int32_t DW, int32_t DH, bool Snap = true);
  void SetBounds(TComponent* Component, int32_t Left, int32_t Top, int32_t Width, int32_t Height,
                 bool Snap = true);
  // The component's bounds on the form: a control's own; for a non-visual
  // component its icon's, NonVisualSize square at its DesignInfo. False for
  // the form itself.
  static bool GetBounds(TComponent* Component, TRect& Bounds);
  static constexpr int32_t NonVisualSize = 28;

  // Stacking order (and order in the form file): the selection moves to the
  // top (last) or the bottom (first), keeping its own order. Layer controls
  // compose in this order.
  void BringToFront();
  void SendToBack();
  void AlignSelection(TAlignKind Kind);

  // The selected components (with what they hold) as text form objects.
  std::string CopySelection() const;
  std::string CutSelection();
  // Adds the components of the text, renamed where a name is taken; their
  // references to components the form lacks are dropped. They end up
  // selected. Raises EParserError or EReadError for text that is no form
  // text, leaving the form as it was.
  void Paste(const std::string& Text);

  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  void Undo();
  void Redo();
  int UndoCount() const { return static_cast<int>(FUndo.size()); }

  // Writes to a new file beside the target and renames it over the target
  // only when the whole write succeeded; raises EWriteError (EFCreateError)
  // naming the file otherwise, leaving the old file as it was.
  void Save();
  void SaveAs(const std::string& Path, TStreamOriginalFormat Format);
  // The bytes Save would write.
  std::vector<uint8_t> SavedBytes() const;

  // Closes the designer: every design window hears DesignerClosed and the
  // designed form is freed. Also done when the last reference goes.
  void Close();

 private:
  class TWatcher;
  TFormDesigner();
  ~TFormDesigner() override;
  // Hears of every component of the form that is freed, by the designer or
  // by anyone else, so that no selection or origin outlives it.
  void Watch();
  void ComponentFreed(TComponent* Component);

  struct TState {
    TFormObject Tree;
    std::map<std::string, std::string> Origins;  // current name -> name in the file
    std::vector<std::string> Selection;
  };
  static TFormDesignerOpen Load(const std::vector<uint8_t>& Bytes, const std::string& Path);
  TState CaptureState() const;
  void RestoreState(const TState& State);
  // The origins and the selection of State, by name, on the components the
  // form has now.
  void TakeNamesBack(const TState& State);
  // Runs Change with FApplying set, so that the changes it makes are not
  // recorded as the user's.
  template <class F>
  void Applying(F&& Change) {
    FApplying = true;
    try {
      Change();
    } catch (...) {
      FApplying = false;
      throw;
    }
    FApplying = false;
  }
  // Undo or redo: the last state of From becomes the form's, the form's goes
  // to To.
  void Step(std::vector<TState>& From, std::vector<TState>& To);
  // Makes the form hold Tree: property changes in place when the same
  // components are there, else the form's components read anew.
  void ApplyTree(const TFormObject& Tree);
  bool ApplyInPlace(const TFormObject& Current, const TFormObject& Target);
  void Rebuild(const TFormObject& Target);
  void Restack();
  static bool SameState(const TState& A, const TState& B);
  void ReadPartial(const TFormObject& Partial);
  // A form of the designed form's class read from Tree, in the designing
  // state, beside the designed one; raises what the reader raises.
  std::unique_ptr<TObject> ReadCopy(const TFormObject& Tree) const;
  // Whether a form read from Tree writes as Live does.
  bool ReadsBackAs(const TFormObject& Tree, const TFormObject& Live) const;
  void SelectionChanged();
  int32_t Snapped(int32_t Value) const;
  std::vector<TComponent*> SelectedComponents() const;
  std::vector<TComponent*> SelectedInStackOrder() const;
  // The selected components that have bounds, with them.
  std::vector<std::pair<TComponent*, TRect>> PlacedSelection() const;
  std::map<std::string, std::string> OriginsByName() const;
  void ForgetComponent(TComponent* Component);

  TComponent* FRoot = nullptr;
  std::unique_ptr<TComponent> FWatcher;
  std::string FRootClassName;  // as the file names it
  std::string FFileName;
  TStreamOriginalFormat FFormat = sofText;
  std::vector<uint8_t> FOriginalBytes;
  TFormObject FOriginal;  // the tree the file holds
  TFormObject FBaseline;  // the writer's tree when the file was read
  std::map<const TComponent*, std::string> FOrigins;
  TState FState;  // after the last recorded change
  TState FSavedState;
  std::vector<TState> FUndo;
  std::vector<TState> FRedo;
  TDesignerSelections FSelection;
  bool FModified = false;
  bool FApplying = false;
  int32_t FGridSize = 8;
  bool FSnapToGrid = true;
};

}  // namespace vitrel
