/*
 * Turns the events a form file binds by handler name into actions on the window. Publish maps each
 * name to a Click or MouseUp instantiation; these call Perform, which closes the form or finds the
 * first TCustomVitrel among its components and drives that. What there is to tell goes through
 * Report to OnReport, which may be unset.
 */
#include "PreviewForm.h"

#include "controls/CustomLayerControl.h"
#include "host/CustomVitrel.h"
#include "imaging/ImageList.h"

namespace vitrel::tool {

namespace {

constexpr const char* BalloonText = "Double-click the icon to restore the window.";

// Goes by the name the form file bound, without regard to case, so renaming RestoreClick in
// Publish means changing it here too.
bool RestoresIt(const TNotifyEvent& Event) {
  const std::string& name = Event.HandlerName();
  return SameText(name, "RestoreClick");
}

}  // namespace

// Name has to agree with the strings in Publish: the help and the reports are built from it, while
// binding goes by Publish.
const std::vector<PreviewActionInfo>& PreviewActions() {
  static const std::vector<PreviewActionInfo> actions = {
      {paClose, "Close", "closes the window, which ends vitrel run"},
      {paMinimize, "Minimize", "the host's Minimize: the window shows its ImageMinimize picture"},
      {paMinimizeToTray, "MinimizeToTray",
       "the host's MinimizeToTray: the window hides, its icon shows in the notification area "
       "and a double click on it restores the window"},
      {paRestore, "Restore", "the host's Normalize: the window as designed again"},
      {paBalloon, "Balloon",
       "a balloon hint from the tray icon, titled with the form's caption (the window is "
       "minimised to the tray first when its icon is not shown)"},
  };
  return actions;
}

void TPreviewForm::Publish(TPublisher<TPreviewForm>& p) {
  p.Handler("CloseClick", &TPreviewForm::Click<paClose>)
      .Handler("CloseMouseUp", &TPreviewForm::MouseUp<paClose>)
      .Handler("MinimizeClick", &TPreviewForm::Click<paMinimize>)
      .Handler("MinimizeMouseUp", &TPreviewForm::MouseUp<paMinimize>)
      .Handler("MinimizeToTrayClick", &TPreviewForm::Click<paMinimizeToTray>)
      .Handler("MinimizeToTrayMouseUp", &TPreviewForm::MouseUp<paMinimizeToTray>)
      .Handler("RestoreClick", &TPreviewForm::Click<paRestore>)
      .Handler("RestoreMouseUp", &TPreviewForm::MouseUp<paRestore>)
      .Handler("BalloonClick", &TPreviewForm::Click<paBalloon>)
      .Handler("BalloonMouseUp", &TPreviewForm::MouseUp<paBalloon>);
}

void TPreviewForm::CreateParams(TCreateParams& Params) {
  TStandInForm::CreateParams(Params);
  // FInactive was copied when the form was constructed, so the style still applies when the window
  // is created after the TInactiveScope has ended.
  if (FInactive) Params.ExStyle |= WS_EX_NOACTIVATE;
}

bool TPreviewForm::ReleasedOver(TObject* Sender) {
  auto* layer = dynamic_cast<TCustomLayerControl*>(Sender);
  // A sender that is not a layer control cannot be asked, so its release counts. On a layer, a
  // press dragged off the control before letting go does nothing.
  return !layer || layer->MouseOverControl();
}

TCustomVitrel* TPreviewForm::Host() const {
  for (TComponent* c : ComponentList())
    if (auto* host = dynamic_cast<TCustomVitrel*>(c)) return host;
  return nullptr;
}

void TPreviewForm::Report(const std::string& Line) const {
  if (OnReport) OnReport(Line);
}

void TPreviewForm::ReportMinimized(TCustomVitrel* Host) const {
  const TBitmaps32List* images = Host->Images();
  const int32_t index = Host->ImageMinimize();
  // In a list of 3 pictures the indexes 0 to 2 name one; -1, 3 or a missing list does not.
  const bool picture = images && index >= 0 && index < images->Images()->Count();
  std::string line = "minimised";
  if (!picture)
    line += "; " + Host->Name() +
            ".ImageMinimize names no picture of its Images, so the window keeps its last one";
  if (RestoresIt(Host->OnDblClick))
    line += "; double-click it to restore";
  else if (RestoresIt(Host->OnClick))
    line += "; click it to restore";
  else
    line += "; nothing in the form restores it (" + Host->Name() +
            ".OnDblClick = RestoreClick would), close it to end";
  Report(line);
}

void TPreviewForm::Perform(TPreviewAction Action) {
  // Closing needs no host, so it comes before the lookup and works in a form without one; the
  // paClose case below only completes the switch.
  if (Action == paClose) {
    Close();
    return;
  }
  TCustomVitrel* host = Host();
  if (!host) {
    for (const PreviewActionInfo& a : PreviewActions())
      if (a.Action == Action)
        Report(std::string(a.Name) + ": the form has no TVitrel, so there is nothing to do");
    return;
  }
  switch (Action) {
    case paMinimize:
      host->Minimize();
      ReportMinimized(host);
      break;
    case paMinimizeToTray:
      host->MinimizeToTray();
      Report("in the notification area; double-click its icon to restore the window");
      break;
    case paRestore:
      host->Normalize();
      break;
    case paBalloon:
      // The balloon comes from the tray icon, so the icon has to show first; when it already does,
      // the window is left as it is.
      if (!host->IconVisible()) host->MinimizeToTray();
      if (!host->ShowBalloonHint(Caption(), BalloonText, bitInfo))
        Report("the notification area did not take the balloon");
      else
        Report("a balloon from the tray icon; double-click the icon to restore the window");
      break;
    case paClose:
      break;
  }
}

}  // namespace vitrel::tool
