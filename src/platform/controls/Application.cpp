/*
 * Runs the message loop: queued messages are dispatched one at a time, and when there are none the
 * idle work runs and visible forms update their actions. Run repeats HandleMessage until
 * FTerminated, which ProcessMessage sets on taking WM_QUIT; Terminate only posts that message.
 * Framework exceptions from dispatch and idle work go to HandleException, so the loop carries on.
 * The application also frees the forms it owns, in its destructor or at desktop exit.
 */
#include "platform/controls/Application.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/controls/Screen.h"
#include "platform/windows/DesktopExit.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/ShellIcon.h"
#include "platform/windows/Window.h"

namespace vitrel {

TApplication* Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FIcon(std::make_unique<TIcon>()) {}

void TApplication::SetIcon(TIcon* Value) {
  FIcon->Assign(Value);
  SetApplicationIcon(FIcon->Handle());
}

TApplication::~TApplication() {
  DestroyForms();
  if (FHandle) DeallocateHWnd(FHandle);
  FHandle = nullptr;
}

// The list is searched afresh each round, since freeing one form may remove others and leave saved
// pointers stale. With forms A, B and C, C goes first; if its clean-up frees B, the next round
// finds A.
void TApplication::DestroyForms() {
  // Last made first; a form's clean-up may free other forms.
  for (;;) {
    TCustomForm* last = nullptr;
    for (TComponent* c : ComponentList())
      if (auto* form = dynamic_cast<TCustomForm*>(c)) last = form;
    if (!last) return;
    last->Free();
  }
}

void TApplication::AtExit() {
  if (Application) Application->DestroyForms();
}

HWND TApplication::Handle() {
  if (!FHandle) {
    // The window's messages come back to WndProc through the lambda. The static below is
    // initialised once per process, so AtExit is registered a single time.
    FHandle = AllocateHWnd([this](TMessage& m) { WndProc(m); });
    // Forms still owned when the program ends are freed while the backend
    // still works, each after its OnDestroy.
    static const bool registered = (AtDesktopExit(&TApplication::AtExit), true);
    (void)registered;
  }
  return FHandle;
}

void TApplication::WndProc(TMessage& Message) {
  Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TApplication::SetMainForm(TCustomForm* Form) {
  FMainForm = Form;
  if (Form) Form->HandleNeeded();
}

void TApplication::Run() {
  FRunning = true;
  if (FMainForm && FShowMainForm) FMainForm->Show();
  while (!FTerminated) HandleMessage();
  FRunning = false;
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  // WM_QUIT is not dispatched but counts as taken, so HandleMessage does not go on to idle and
  // wait after it.
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  TranslateMessage(&Msg);
  try {
    DispatchMessageW(&Msg);
  } catch (const Exception& e) {
    HandleException(this, e);
  }
  return true;
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) Idle();
}

// Done starts true, so without an objection from OnIdle the action pass runs and the loop sleeps.
// When OnIdle clears it, both are skipped and Run comes straight back here while the queue is
// empty.
void TApplication::Idle() {
  bool done = true;
  try {
    OnIdle(this, done);
  } catch (const Exception& e) {
    HandleException(this, e);
  }
  if (done) {
    try {
      DoActionIdle();
    } catch (const Exception& e) {
      HandleException(this, e);
    }
  }
  // An idle handler may itself have taken WM_QUIT through ProcessMessages; waiting then could
  // block with no further message to come.
  if (done && !FTerminated) WaitMessage();
}

void TApplication::DoActionIdle() {
  // A handler may close or free forms: each is looked up again before it runs.
  std::vector<TCustomForm*> forms;
  for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i));
  for (TCustomForm* form : forms) {
    bool present = false;
    for (int i = 0; i < Screen->FormCount() && !present; ++i) present = Screen->Forms(i) == form;
    if (present && form->Visible()) form->UpdateActions();
  }
}

void TApplication::Terminate() {
  PostQuitMessage(0);
}

void TApplication::HandleException(TObject* Sender, const Exception& E) {
  if (OnException.Assigned()) {
    OnException(Sender, E);
    return;
  }
  std::fprintf(stderr, "%s\n", E.Message().c_str());
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Clearing the pointer keeps Run from showing a freed form and lets the next CreateForm pick a
  // new main form.
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

}  // namespace vitrel
