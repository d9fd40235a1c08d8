#include "platform/controls/MainMenu.h"

#include "platform/controls/ImageList.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

void TMainMenu::Publish(TPublisher<TMainMenu>& p) {
  p.Bool("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge, false)
      .Component("Images", &TMainMenu::Images, &TMainMenu::SetImages);
}

void TMainMenu::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  FImages = Value;
  if (Value) Value->FreeNotification(this);
}

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

}  // namespace vitrel
