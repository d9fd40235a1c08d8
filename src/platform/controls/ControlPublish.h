// The protected properties of TControl as descendants publish them, under
// their classic names, types and defaults. Included by Control.h.
#pragma once

#include "platform/controls/Action.h"
#include "platform/controls/Control.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/SizeConstraints.h"
#include "platform/framework/PropInfo.h"
#include "platform/graphics/canvas/Font.h"

namespace vitrel {

template <class T>
void TControl::PublishVisible(TPublisher<T>& p) {
  p.Bool("Visible", &TControl::Visible, &TControl::SetVisible, true)
      .Stored(&TControl::IsVisibleStored);
}

template <class T>
void TControl::PublishEnabled(TPublisher<T>& p) {
  p.Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
      .Stored(&TControl::IsEnabledStored);
}

template <class T>
void TControl::PublishCaption(TPublisher<T>& p) {
  p.String("Caption", &TControl::Caption, &TControl::SetCaption)
      .Type("TCaption")
      .Stored(&TControl::IsCaptionStored);
}

// Font is stored only while the control does not follow its parent's font.
template <class T>
void TControl::PublishFont(TPublisher<T>& p) {
  // Stored belongs to Font, named just before it; ParentFont carries no such condition.
  p.Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
      .Object("Font", &TControl::Font, &TControl::SetFont)
      .Stored(&TControl::IsFontStored);
}

template <class T>
void TControl::PublishColor(TPublisher<T>& p, TColor Default) {
  p.Int("Color", &TControl::Color, &TControl::SetColor, Default)
      .Type("TColor")
      .Idents(ColorToIdent, IdentToColor)
      .Stored(&TControl::IsColorStored);
}

// Before Color and Caption in a kind's table: the form file sets them after it.
template <class T>
void TControl::PublishAction(TPublisher<T>& p) {
  p.Component("Action", &TControl::Action, &TControl::SetAction);
}

template <class T>
void TControl::PublishLayout(TPublisher<T>& p) {
  p.Enum("Align", &TControl::Align, &TControl::SetAlign, AlignType, alNone)
      .Set("Anchors", &TControl::Anchors, &TControl::SetAnchors, AnchorKindType, "TAnchors")
      .Stored(&TControl::IsAnchorsStored)
      .Object("Constraints", &TControl::Constraints, &TControl::SetConstraints);
}

template <class T>
void TControl::PublishAutoSize(TPublisher<T>& p) {
  p.Bool("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, false);
}

template <class T>
void TControl::PublishParentColor(TPublisher<T>& p) {
  p.Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false);
}

template <class T>
void TControl::PublishPopupMenu(TPublisher<T>& p) {
  p.Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
}

template <class T>
void TControl::PublishClickEvents(TPublisher<T>& p) {
  p.Event("OnClick", &TControl::OnClick).Event("OnDblClick", &TControl::OnDblClick);
}

// Each Type describes the event just before it, so the pairs must stay together. The click events
// need none here: both are plain TNotifyEvent.
template <class T>
void TControl::PublishMouseEvents(TPublisher<T>& p) {
  p.Event("OnMouseDown", &TControl::OnMouseDown)
      .Type("TMouseEvent")
      .Event("OnMouseMove", &TControl::OnMouseMove)
      .Type("TMouseMoveEvent")
      .Event("OnMouseUp", &TControl::OnMouseUp)
      .Type("TMouseEvent");
}

}  // namespace vitrel
