/*
 * Runs the file dialog and takes over its answer. Execute builds a request from the properties,
 * shows the dialog, completes and checks the chosen names, asks OnCanClose, and only then changes
 * FileName, Files and FilterIndex. Thus every return of false leaves those three as Execute found
 * them. The open and save dialogs share this path and differ in Kind, which decides the options
 * that count.
 */
#include "platform/controls/OpenDialog.h"

#include <filesystem>

#include "platform/framework/PropInfo.h"
#include "platform/framework/Strings.h"
#include "platform/windows/FileDialog.h"
#include "platform/windows/Window.h"

namespace vitrel {

// The names stand in the order of TOpenOption; a new option has to be added at the same place in
// both.
const TEnumType OpenOptionType{
    "TOpenOption",
    {"ofReadOnly",         "ofOverwritePrompt",    "ofHideReadOnly",        "ofNoChangeDir",
     "ofShowHelp",         "ofNoValidate",         "ofAllowMultiSelect",    "ofExtensionDifferent",
     "ofPathMustExist",    "ofFileMustExist",      "ofCreatePrompt",        "ofShareAware",
     "ofNoReadOnlyReturn", "ofNoTestFileCreate",   "ofNoNetworkButton",     "ofNoLongNames",
     "ofOldStyleDialog",   "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing",
     "ofDontAddToRecent",  "ofForceShowHidden"}};

// "Text|*.txt|All" splits into three parts and gives one pair, Text with *.txt. An empty text
// gives no filters.
std::vector<TFileDialogFilter> ParseDialogFilter(const std::string& Filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Allowing start to equal the size keeps the empty part after a final bar: "Text|" becomes Text
  // with empty patterns.
  while (start <= Filter.size() && !Filter.empty()) {
    const size_t bar = Filter.find('|', start);
    parts.push_back(
        Filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<TFileDialogFilter> filters;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
  return filters;
}

TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

TStrings* TOpenDialog::Files() const {
  return FFiles.get();
}

void TOpenDialog::Publish(TPublisher<TOpenDialog>& p) {
  p.String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt)
      .String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName)
      .Type("TFileName")
      .String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
      .Stored(&TOpenDialog::IsFilterStored)
      .Int("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1)
      .Int("HelpContext", &TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext, 0)
      .String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir)
      .Set("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions, OpenOptionType,
           "TOpenOptions", kDefaultOpenOptions)
      .String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle)
      .Bool("Ctl3D", &TCommonDialog::Ctl3D, &TCommonDialog::SetCtl3D, true)
      .Event("OnCanClose", &TOpenDialog::OnCanClose)
      .Type("TCloseQueryEvent")
      .Event("OnClose", &TCommonDialog::OnClose)
      .Event("OnShow", &TCommonDialog::OnShow);
}

const std::string& TOpenDialog::DefaultFilter() const {
  // Static, because the caller gets a reference that must outlive the call.
  static const std::string none;
  return none;
}

TFileDialogRequest TOpenDialog::Request() const {
  TFileDialogRequest r;
  r.Kind = Kind();
  r.Title = FTitle;
  r.InitialDir = FInitialDir;
  r.FileName = FFileName;
  r.Filters = ParseDialogFilter(FFilter);
  // The property counts from 1 and the request from 0: 3 becomes 2, and both 1 and 0 become 0.
  r.FilterIndex = std::max(0, FFilterIndex - 1);
  // One leading dot goes, since Execute puts its own before the extension.
  r.DefaultExt = FDefaultExt.starts_with('.') ? FDefaultExt.substr(1) : FDefaultExt;
  r.AllowMultiSelect = r.Kind == fdOpen && FOptions.Contains(ofAllowMultiSelect);
  r.FileMustExist = r.Kind == fdOpen && FOptions.Contains(ofFileMustExist);
  r.OverwritePrompt = r.Kind == fdSave && FOptions.Contains(ofOverwritePrompt);
  r.HideReadOnly = FOptions.Contains(ofHideReadOnly);
  r.EnableSizing = FOptions.Contains(ofEnableSizing);
  return r;
}

bool TOpenDialog::Execute() {
  // Taken before DoShow, so property changes made while the dialog is being shown do not affect
  // this run.
  const TFileDialogRequest request = Request();
  DoShow();
  const TFileDialogAnswer answer = RunFileDialog(GetActiveWindow(), request);
  DoClose();
  if (!answer.Accepted || answer.Files.empty()) return false;
  std::vector<std::string> files;
  for (std::string file : answer.Files) {
    const std::filesystem::path path(file);
    // With the extension "txt", "report" becomes "report.txt" and "report.doc" stays. This
    // precedes the existence check, which must see the final name.
    if (!request.DefaultExt.empty() && path.extension().empty() && !path.filename().empty())
      file += "." + request.DefaultExt;
    files.push_back(std::move(file));
  }
  if (request.Kind == fdOpen && (request.FileMustExist || request.AllowMultiSelect)) {
    // With an error code, a path that cannot be examined counts as no regular file instead of
    // throwing.
    std::error_code error;
    for (const std::string& file : files)
      if (!std::filesystem::is_regular_file(file, error)) return false;
  }
  bool canClose = true;
  OnCanClose(this, canClose);
  if (!canClose) return false;
  FFiles->Clear();
  for (const std::string& file : files) FFiles->Add(file);
  FFileName = files.front();
  // An index outside the request's filters leaves FilterIndex alone; a valid 0 is stored as 1.
  if (answer.FilterIndex >= 0 && answer.FilterIndex < static_cast<int32_t>(request.Filters.size()))
    FFilterIndex = answer.FilterIndex + 1;
  return true;
}

}  // namespace vitrel
