// The form class of "vitrel run": a stand-in for the application's form that
// has handlers of its own, the preview actions, so that a skin's buttons can
// be tried without the application. A form file binds them by name, as it
// binds an application's handlers.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FormClasses.h"
#include "platform/controls/Control.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {
class TCustomVitrel;
}

namespace vitrel::tool {

enum TPreviewAction : uint8_t { paClose, paMinimize, paMinimizeToTray, paRestore, paBalloon };

struct PreviewActionInfo {
  TPreviewAction Action;
  const char* Name;  // the handler names are Name + "Click" and Name + "MouseUp"
  const char* Does;
};

// In the order the help lists them.
const std::vector<PreviewActionInfo>& PreviewActions();

class TPreviewForm : public TStandInForm {
  VITREL_CLASS(TPreviewForm, TStandInForm)

  explicit TPreviewForm(TComponent* AOwner) : TStandInForm(AOwner), FInactive(FMadeInactive) {}

  static void Publish(TPublisher<TPreviewForm>& p);

  // Where an action says what it did, or why it did nothing; one line each.
  std::function<void(const std::string&)> OnReport;

  void Perform(TPreviewAction Action);
  // The form's TVitrel; null when it has none.
  TCustomVitrel* Host() const;

  // While one of these lives, the preview forms made never take the
  // activation (nor the keys): showing them or clicking them leaves it where
  // it was, as for a preview beside the window the user types in.
  class TInactiveScope {
   public:
    explicit TInactiveScope(bool Inactive) : FPrevious(std::exchange(FMadeInactive, Inactive)) {}
    ~TInactiveScope() { FMadeInactive = FPrevious; }
    TInactiveScope(const TInactiveScope&) = delete;
    TInactiveScope& operator=(const TInactiveScope&) = delete;

   private:
    bool FPrevious;
  };

  // For events with a sender (OnClick, OnDblClick, the host's events).
  template <TPreviewAction A>
  void Click(TObject*) {
    Perform(A);
  }
  // For the buttons' OnMouseUp: a left-button release over the control that
  // was pressed, which is what a click on a button is.
  template <TPreviewAction A>
  void MouseUp(TObject* Sender, TMouseButton Button, TShiftState, int32_t, int32_t) {
    if (Button == mbLeft && ReleasedOver(Sender)) Perform(A);
  }

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  static inline bool FMadeInactive = false;
  const bool FInactive;
  static bool ReleasedOver(TObject* Sender);
  void Report(const std::string& Line) const;
  void ReportMinimized(TCustomVitrel* Host) const;
};

}  // namespace vitrel::tool
