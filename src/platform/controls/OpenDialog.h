// TOpenDialog and TSaveDialog: choosing files to read or write through the
// desktop's file dialog (a real one on the Qt desktop, a script on the
// headless one).
//
// Filter is the classic "description|patterns|description|patterns..."
// text, patterns separated by ';'; FilterIndex counts its pairs from 1.
// After the user confirms:
//  - a name without an extension gets DefaultExt (a leading '.' ignored);
//  - an open dialog with ofFileMustExist or ofAllowMultiSelect returns false
//    when a chosen file does not exist (any more): nothing is changed;
//  - OnCanClose may still refuse (Execute returns false, nothing changed);
//  - FileName becomes the first file, Files all of them, FilterIndex the
//    filter in use.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/CommonDialog.h"
#include "platform/framework/Set.h"
#include "platform/widgetset/Widgetset.h"

namespace vitrel {

class TStrings;
struct TEnumType;

enum TOpenOption : uint8_t {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden,
};
using TOpenOptions = TSet<TOpenOption>;
extern const TEnumType OpenOptionType;
inline const TOpenOptions kDefaultOpenOptions{ofHideReadOnly, ofEnableSizing};

using TCloseQueryDialogEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

// The filter text as the widgetset takes it: description and patterns pairs
// (a trailing description without patterns is dropped).
std::vector<TFileDialogFilter> ParseDialogFilter(const std::string& Filter);

class TOpenDialog : public TCommonDialog {
  VITREL_CLASS(TOpenDialog, TCommonDialog)

  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;
  static void Publish(TPublisher<TOpenDialog>& p);

  bool Execute() override;

  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  // The chosen files (one unless ofAllowMultiSelect), absolute paths.
  TStrings* Files() const;
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& Value) { FFilter = Value; }
  int32_t FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int32_t Value) { FFilterIndex = Value; }
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  TCloseQueryDialogEvent OnCanClose;

 protected:
  // The request Execute sends; descendants adjust it.
  virtual TFileDialogRequest Request() const;
  virtual TFileDialogKind Kind() const { return fdOpen; }
  // The filter a new dialog has; stored in form files only when it differs.
  virtual const std::string& DefaultFilter() const;

 private:
  bool IsFilterStored() const { return FFilter != DefaultFilter(); }

  std::string FDefaultExt;
  std::string FFileName;
  std::unique_ptr<TStrings> FFiles;
  std::string FFilter;
  int32_t FFilterIndex = 1;
  std::string FInitialDir;
  TOpenOptions FOptions = kDefaultOpenOptions;
  std::string FTitle;
};

class TSaveDialog : public TOpenDialog {
  VITREL_CLASS(TSaveDialog, TOpenDialog)

  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

 protected:
  TFileDialogKind Kind() const override { return fdSave; }
};

}  // namespace vitrel
