#include "LiveForm.h"

#include <sys/stat.h>

#include "CommandLine.h"
#include "FormFile.h"
#include "FormLoader.h"
#include "PreparedForm.h"
#include "host/CustomVitrel.h"
#include "platform/windows/MessageQueue.h"

namespace vitrel::tool {

namespace {

constexpr UINT_PTR WatchTimer = 1;

void SetPosition(TFormObject& Root, const char* Name, int32_t Value) {
  TFormValue v;
  v.Type = vaInt32;
  v.Int = Value;
  for (TFormProperty& p : Root.Properties)
    if (SameText(p.Name, Name)) {
      p.Value = v;
      return;
    }
  TFormProperty p;
  p.Name = Name;
  p.Value = v;
  Root.Properties.insert(Root.Properties.begin(), std::move(p));
}

}  // namespace

LiveForm::LiveForm(std::string Path, TLines Out, TLines Err)
    : FPath(std::move(Path)), FOut(std::move(Out)), FErr(std::move(Err)) {}

LiveForm::~LiveForm() {
  if (FWatcher) {
    KillTimer(FWatcher, WatchTimer);
    DeallocateHWnd(FWatcher);
  }
  // Without draining the queue: other windows of the program (the
  // designer's) may still want their messages.
  if (FForm) FreeRoot(FForm, false);
}

void LiveForm::SetPlace(const TPoint& Place) {
  FPlace = Place;
  FPlaceSet = true;
}

void LiveForm::Report(const TLines& To, const std::string& Line) const {
  if (To) To(Line);
}

LiveForm::Stamp LiveForm::Look() const {
  struct stat st {};
  if (stat(FPath.c_str(), &st) != 0) return {};
  return {true, st.st_ino, st.st_size,
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

TPreviewForm* LiveForm::Make(const std::vector<uint8_t>& Bytes, const TPoint* Place) {
  PreparedForm prepared = PrepareForm(ParseFormFile(FPath, Bytes).Root, TPreviewForm::ClassInfo());
  const std::vector<std::string> leftOut = LeaveOutUnknownClasses(prepared, FPath);
  if (Place) {
    SetPosition(prepared.Tree, "Left", Place->X);
    SetPosition(prepared.Tree, "Top", Place->Y);
  }
  // Everything that can fail is tried before the form on screen goes. The
  // trial read makes a form too, whose host makes its window at once: it
  // must not take the activation, or the keys typed meanwhile would follow
  // the focus into a window that is freed right away.
  {
    const TPreviewForm::TInactiveScope trial(true);
    CheckReadable(FPath, prepared, false);
  }
  for (const std::string& line : leftOut) Report(FErr, line);
  if (FForm) {
    FForm->Free();
    FForm = nullptr;
  }
  const TPreviewForm::TInactiveScope inactive(!FActivates);
  TPreviewForm* form = CreateMainForm<TPreviewForm>(FPath, prepared, false);
  form->OnReport = [this](const std::string& line) { Report(FOut, line); };
  form->Show();
  return form;
}

void LiveForm::Open() {
  FStamp = Look();
  FBytes = ReadFileBytes(FPath);
  FForm = Make(FBytes, nullptr);
  FGood = FBytes;
  NotePlace();
}

void LiveForm::Watch() {
  if (FWatcher) return;
  FWatcher = AllocateHWnd([this](TMessage& m) {
    if (m.Msg == WM_TIMER && m.WParam == WatchTimer) {
      CheckFile();
      return;
    }
    m.Result = DefWindowProcW(FWatcher, m.Msg, m.WParam, m.LParam);
  });
  SetTimer(FWatcher, WatchTimer, WatchPeriod, nullptr);
}

void LiveForm::NotePlace() {
  if (!FForm) return;
  const TCustomVitrel* host = FForm->Host();
  if (host && host->LayerState() == lsMinimize) return;
  FPlace = {FForm->Left(), FForm->Top()};
}

bool LiveForm::CheckFile() {
  NotePlace();
  const Stamp now = Look();
  if (now == FStamp) return false;
  FStamp = now;
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(FPath);
  } catch (const ToolError& e) {
    FBytes.clear();
    Report(FErr, std::string(e.what()) + "\nthe last good form stays on screen");
    return false;
  }
  if (bytes == FBytes) return false;
  FBytes = bytes;
  if (!ShowBytes(bytes)) return false;
  Report(FOut, FPath + ": read again");
  return true;
}

bool LiveForm::ShowBytes(const std::vector<uint8_t>& bytes) {
  NotePlace();
  const TPoint place = FPlace;
  std::string failure;
  try {
    FForm = Make(bytes, FForm || FPlaceSet ? &place : nullptr);
  } catch (const ToolError& e) {
    failure = e.what();
  } catch (const Exception& e) {
    // Raised by a component while the form was made, not by the reader.
    failure = FPath + ": " + e.Message();
  }
  if (!failure.empty()) {
    Report(FErr, failure + "\nthe last good form stays on screen");
    // Made from what read before, should the new one have failed after the
    // old one went.
    if (!FForm && !FGood.empty()) FForm = Make(FGood, &place);
    return false;
  }
  FGood = bytes;
  ++FReloads;
  NotePlace();
  return true;
}

}  // namespace vitrel::tool
