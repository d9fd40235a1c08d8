// TApplication (the global Application): the message loop, the main form,
// and the hidden application window that owns every form's window.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/CustomForm.h"
#include "platform/framework/Component.h"
#include "platform/graphics/canvas/Icon.h"
#include "platform/windows/Messages.h"

namespace vitrel {

using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = TEvent<void(TObject* Sender, const Exception& E)>;

class TApplication : public TComponent {
  VITREL_CLASS(TApplication, TComponent)

  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize() {}

  // Makes a form of class T owned by the application (NewForm) and stores it
  // in Reference; the first form made this way becomes the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = NewForm<T>(this);
    if (!FMainForm) SetMainForm(Reference);
  }

  // Shows the main form (unless ShowMainForm is false) and handles messages
  // until Terminate or the main form's close.
  void Run();
  // Handles every message queued now, then returns.
  void ProcessMessages();
  // Handles one message, or idles when there is none: OnIdle, then (when it
  // leaves Done set) the action update pass of every shown form, then waits.
  void HandleMessage();
  // The action update pass: UpdateActions of every shown form, in the order of Screen->Forms.
  void DoActionIdle();
  // Ends Run and every modal loop once the current message is handled.
  void Terminate();
  bool Terminated() const { return FTerminated; }

  TCustomForm* MainForm() const { return FMainForm; }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool Value) { FShowMainForm = Value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  // The application's icon, empty at first. Notification-area icons that
  // have none of their own show it (else the desktop's default program icon).
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* Value);

  // The hidden application window, made on first use.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }

  // A framework exception that left a message handler: OnException when it
  // is assigned, else the message on the standard error stream.
  void HandleException(TObject* Sender, const Exception& E);

  TIdleEvent OnIdle;
  TExceptionEvent OnException;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TCustomForm;
  // True when a message was taken (WM_QUIT included).
  bool ProcessMessage(MSG& Msg);
  void Idle();
  void SetMainForm(TCustomForm* Form);
  void WndProc(TMessage& Message);
  // Frees the forms the application owns, each after its OnDestroy.
  void DestroyForms();
  static void AtExit();

  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FShowMainForm = true;
  bool FRunning = false;
  std::string FTitle;
  std::unique_ptr<TIcon> FIcon;
  HWND FHandle = nullptr;
};

extern TApplication* Application;

}  // namespace vitrel
