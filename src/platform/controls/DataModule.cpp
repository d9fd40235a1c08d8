#include "platform/controls/DataModule.h"

#include "platform/framework/PropInfo.h"

namespace vitrel {

TDataModule::~TDataModule() {
  OnDestroy(this);
}

void TDataModule::Publish(TPublisher<TDataModule>& p) {
  p.Bool("OldCreateOrder", &TDataModule::OldCreateOrder, &TDataModule::SetOldCreateOrder, false)
      .Int("Height", &TDataModule::Height, &TDataModule::SetHeight)
      .Int("HorizontalOffset", &TDataModule::HorizontalOffset, &TDataModule::SetHorizontalOffset, 0)
      .Int("VerticalOffset", &TDataModule::VerticalOffset, &TDataModule::SetVerticalOffset, 0)
      .Int("Width", &TDataModule::Width, &TDataModule::SetWidth)
      .Int("PixelsPerInch", &TDataModule::PixelsPerInch, &TDataModule::SetPixelsPerInch, 0)
      .Int("PPI", &TDataModule::PPI, &TDataModule::SetPPI, 0)
      .Event("OnCreate", &TDataModule::OnCreate)
      .Event("OnDestroy", &TDataModule::OnDestroy);
}

void TDataModule::Loaded() {
  TComponent::Loaded();
  OnCreate(this);
}

}  // namespace vitrel
