#include "platform/controls/Form.h"

#include "platform/controls/MainMenu.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

void TForm::Publish(TPublisher<TForm>& p) {
  // A form has no frame of its own: its size is its client size, stored as such.
  p.Component("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
  p.Int("Width", &TControl::Width, &TControl::SetWidth)
      .Stored(false)
      .Int("Height", &TControl::Height, &TControl::SetHeight)
      .Stored(false);
  p.Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
         FormBorderStyleType, bsSizeable);
  PublishCaption(p);
  p.Int("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight)
      .Int("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth);
  PublishColor(p, clBtnFace);
  PublishEnabled(p);
  PublishFont(p);
  p.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, false);
  p.Int("HelpContext", &TCustomForm::HelpContext, &TCustomForm::SetHelpContext, 0)
      .Bool("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
      .Component("Menu", &TForm::Menu, &TForm::SetMenu);
  p.Bool("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder, false)
      .Int("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
      .Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition, PositionType, poDesigned)
      .Int("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight);
  PublishPopupMenu(p);
  p.Bool("Visible", &TControl::Visible, &TControl::SetVisible, false)
      .Enum("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, WindowStateType,
            wsNormal);
  PublishClickEvents(p);
  p.Event("OnClose", &TCustomForm::OnClose)
      .Type("TCloseEvent")
      .Event("OnCloseQuery", &TCustomForm::OnCloseQuery)
      .Type("TCloseQueryEvent")
      .Event("OnCreate", &TCustomForm::OnCreate)
      .Event("OnDestroy", &TCustomForm::OnDestroy)
      .Event("OnHide", &TCustomForm::OnHide)
      .Event("OnKeyDown", &TWinControl::OnKeyDown)
      .Type("TKeyEvent")
      .Event("OnKeyPress", &TWinControl::OnKeyPress)
      .Type("TKeyPressEvent")
      .Event("OnKeyUp", &TWinControl::OnKeyUp)
      .Type("TKeyEvent");
  PublishMouseEvents(p);
  p.Event("OnPaint", &TCustomForm::OnPaint).Event("OnShow", &TCustomForm::OnShow);
  // Last, where that dialect writes it.
  p.String("LCLVersion", &TForm::LCLVersion, &TForm::SetLCLVersion);
}

bool TForm::IsShortCut(uint16_t ShortCut) {
  if (ShortCut == 0 || ComponentState().Contains(csDesigning)) return false;
  if (FMenu && FMenu->IsShortCut(ShortCut)) return true;
  return TCustomForm::IsShortCut(ShortCut);
}

void TForm::SetMenu(TMainMenu* Value) {
  if (FMenu == Value) return;
  FMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TForm::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomForm::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMenu) FMenu = nullptr;
}

}  // namespace vitrel
