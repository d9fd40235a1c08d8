// TStatusBar: the line at the bottom of a form (Align alBottom) with panels
// of text side by side, each with its width, alignment and bevel; the last
// panel takes the rest. With SimplePanel it shows SimpleText alone.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/WinControl.h"
#include "platform/framework/Collection.h"

namespace vitrel {

class TStatusBar;

enum TStatusPanelBevel : uint8_t { pbNone, pbLowered, pbRaised };
extern const TEnumType StatusPanelBevelType;

class TStatusPanel : public TCollectionItem {
  VITREL_CLASS(TStatusPanel, TCollectionItem)

  TStatusPanel() = default;
  static void Publish(TPublisher<TStatusPanel>& p);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { Change(FAlignment, Value); }
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel Value) { Change(FBevel, Value); }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value) { Change(FText, Value); }
  int32_t Width() const { return FWidth; }
  // A negative width is stored as 0: SetWidth(-5) keeps 0, and a following SetWidth(-1) then finds
  // nothing changed.
  void SetWidth(int32_t Value) { Change(FWidth, Value < 0 ? 0 : Value); }

  std::string DisplayName() const override;
  void Assign(TPersistent* Source) override;

 private:
  // The setters share this: an equal value returns before the field is written, so setting the
  // same text twice calls Changed once. V is deduced from both arguments, so field and value must
  // have exactly the same type.
  template <class V>
  void Change(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Changed(false);
  }

  TAlignment FAlignment = taLeftJustify;
  TStatusPanelBevel FBevel = pbLowered;
  std::string FText;
  int32_t FWidth = 50;
};

class TStatusPanels : public TOwnedCollection {
  VITREL_CLASS(TStatusPanels, TOwnedCollection)

  explicit TStatusPanels(TStatusBar* AOwner);
  // The casts here and in Items are unchecked, so the collection must hold nothing but
  // TStatusPanel items.
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int Index) const {
    return static_cast<TStatusPanel*>(TCollection::Items(Index));
  }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  // A plain pointer back to the bar, which holds this collection in a unique_ptr; nothing is
  // released through it.
  TStatusBar* FStatusBar;
};

class TStatusBar : public TWinControl {
  VITREL_CLASS(TStatusBar, TWinControl)

  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  static void Publish(TPublisher<TStatusBar>& p);

  TStatusPanels* Panels() const { return FPanels.get(); }
  // Assigns into the collection the bar already has. FPanels keeps its object, so a pointer got
  // earlier from Panels() still points to the bar's panels.
  void SetPanels(TStatusPanels* Value) { FPanels->Assign(Value); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool Value) { Change(FSimplePanel, Value); }
  const std::string& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string& Value) { Change(FSimpleText, Value); }
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool Value) { Change(FSizeGrip, Value); }
  // Where panel Index is drawn.
  TRect PanelRect(int Index) const;

 protected:
  void PaintWindow(TCanvas* Canvas) override;

 private:
  // Same test as in TStatusPanel, but a real change here asks for a repaint of the bar itself
  // through Invalidate.
  template <class V>
  void Change(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }

  std::unique_ptr<TStatusPanels> FPanels;
  bool FSimplePanel = false;
  std::string FSimpleText;
  bool FSizeGrip = true;
};

}  // namespace vitrel
