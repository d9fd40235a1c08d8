// The form of "vitrel run": read from its file as a TPreviewForm and shown;
// when watched, read again whenever the file changes on disk and shown in the
// place of the last one. A file that fails to read leaves the last good form
// on screen and says why.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PreviewForm.h"
#include "platform/windows/Window.h"

namespace vitrel::tool {

class LiveForm {
 public:
  using TLines = std::function<void(const std::string&)>;
  // How often a watched file is looked at, in milliseconds.
  static constexpr uint32_t WatchPeriod = 250;

  // Out hears what happens (reloads, what the preview actions did), Err what
  // went wrong and what was left out.
  LiveForm(std::string Path, TLines Out, TLines Err);
  ~LiveForm();
  LiveForm(const LiveForm&) = delete;
  LiveForm& operator=(const LiveForm&) = delete;

  // Reads the file and shows its form; raises ToolError when it cannot.
  void Open();
  // From now on the file is looked at every WatchPeriod ms of the desktop's
  // clock and read again when it changed.
  void Watch();
  // Reads the file again when it changed since the last look; true when
  // that showed a new form.
  bool CheckFile();
  // Shows the form of Bytes (the file's content as it would be) in the place
  // of the one on screen; true when it did. A form that fails to read leaves
  // the last good one on screen and says why.
  bool ShowBytes(const std::vector<uint8_t>& Bytes);
  // Where the next form shows, instead of the place its file gives.
  void SetPlace(const TPoint& Place);
  // Whether the forms shown from now on take the activation (and so the
  // keys) when they show and when they are clicked; they do by default.
  void SetActivates(bool Value) { FActivates = Value; }

  TPreviewForm* Form() const { return FForm; }
  int Reloads() const { return FReloads; }

 private:
  // What the file looks like from outside; a change means a look inside.
  struct Stamp {
    bool Exists = false;
    ino_t Inode = 0;
    off_t Size = 0;
    int64_t Modified = 0;  // nanoseconds
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  Stamp Look() const;
  // The form of the file's current content, at Place when given; raises
  // ToolError, leaving the current form as it is.
  TPreviewForm* Make(const std::vector<uint8_t>& Bytes, const TPoint* Place);
  void Report(const TLines& To, const std::string& Line) const;
  // Keeps where the form is as designed: its place, unless it shows minimised.
  void NotePlace();

  std::string FPath;
  TLines FOut;
  TLines FErr;
  TPreviewForm* FForm = nullptr;
  HWND FWatcher = nullptr;
  Stamp FStamp;
  std::vector<uint8_t> FBytes;  // of the last look inside, read or not
  std::vector<uint8_t> FGood;   // of the form on screen
  int FReloads = 0;
  TPoint FPlace;
  bool FPlaceSet = false;
  bool FActivates = true;
};

}  // namespace vitrel::tool
