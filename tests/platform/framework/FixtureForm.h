// A small form with every kind of published property, a collection, a
// binary property and children; shared by the form tests and the fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/ClassRegistry.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/framework/Filer.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Stream.h"

namespace vitrel::fixture {

enum TFixAlign : uint8_t { faNone, faTop, faClient };
// Names stand in the order of the enumerators, so faClient is at position 2 as its value is 2. A
// new enumerator needs its name at the same place.
inline const TEnumType FixAlignType{"TFixAlign", {"faNone", "faTop", "faClient"}};
enum TFixOption : uint8_t { foBorder, foShadow, foHover };
inline const TEnumType FixOptionType{"TFixOption", {"foBorder", "foShadow", "foHover"}};
using TFixOptions = TSet<TFixOption>;

// The order components got Loaded in, by name.
inline std::vector<std::string>& LoadedLog() {
  // A static inside an inline function is one object for the whole program, so the tests and this
  // header share it. It grows until someone clears it.
  static std::vector<std::string> log;
  return log;
}

class TFixFont : public TPersistent {
  VITREL_CLASS(TFixFont, TPersistent)
  static void Publish(TPublisher<TFixFont>& p) {
    // A default given here must equal the field's initial value. A property at its default is not
    // written, so if FSize started at another value, a size of 10 would come back as that other
    // value.
    p.String("Name", &TFixFont::Name, &TFixFont::SetName)
        .Int("Size", &TFixFont::Size, &TFixFont::SetSize, 10)
        .Set("Style", &TFixFont::Style, &TFixFont::SetStyle, FixOptionType, "TFixOptions",
             TFixOptions{});
  }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& v) { FName = v; }
  int32_t Size() const { return FSize; }
  void SetSize(int32_t v) { FSize = v; }
  TFixOptions Style() const { return FStyle; }
  void SetStyle(TFixOptions v) { FStyle = v; }
  void Assign(TPersistent* Source) override {
    if (auto* f = dynamic_cast<TFixFont*>(Source)) {
      FName = f->FName;
      FSize = f->FSize;
      FStyle = f->FStyle;
      return;
    }
    inherited::Assign(Source);
  }

 private:
  std::string FName;
  int32_t FSize = 10;
  TFixOptions FStyle;
};

class TFixControl : public TComponent {
  VITREL_CLASS(TFixControl, TComponent)
  using TComponent::TComponent;
  static void Publish(TPublisher<TFixControl>& p) {
    p.Int("Left", &TFixControl::Left, &TFixControl::SetLeft)
        .Component("Buddy", &TFixControl::Buddy, &TFixControl::SetBuddy)
        .Event("OnClick", &TFixControl::FOnClick);
  }
  int32_t Left() const { return FLeft; }
  void SetLeft(int32_t v) { FLeft = v; }
  TFixControl* Buddy() const { return FBuddy; }
  void SetBuddy(TFixControl* v) {
    FBuddy = v;
    // Asks v to report its destruction to this control, which lets Notification clear FBuddy in
    // time. A former buddy stays registered, but the comparison with FBuddy ignores it.
    if (v) v->FreeNotification(this);
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
  }
  void Loaded() override {
    inherited::Loaded();
    LoadedLog().push_back(Name());
  }
  // The parent decides under which object the control is written; it is separate from the owner
  // passed to the constructor.
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* v) override { FParent = v; }
  TNotifyEvent FOnClick;
  bool SawLoadingInSetter = false;

 private:
  int32_t FLeft = 0;
  TFixControl* FBuddy = nullptr;
  TComponent* FParent = nullptr;
};

// A collection item with a published value and a binary property of its own.
class TFixItem : public TCollectionItem {
  VITREL_CLASS(TFixItem, TCollectionItem)
  static void Publish(TPublisher<TFixItem>& p) {
    p.String("Caption", &TFixItem::Caption, &TFixItem::SetCaption)
        .Int("Value", &TFixItem::Value, &TFixItem::SetValue, 0)
        .Component("Link", &TFixItem::Link, &TFixItem::SetLink);
  }
  TFixControl* Link() const { return FLink; }
  // The component owning the collection hears when the link goes and lets go
  // of it (TFixForm::Notification).
  void SetLink(TFixControl* v);
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& v) { FCaption = v; }
  int32_t Value() const { return FValue; }
  void SetValue(int32_t v) { FValue = v; }
  std::vector<uint8_t> Data;

 protected:
  // One method serves both directions: the reader uses the first function, the writer the second,
  // and the last argument says whether there is anything to write. Empty Data is therefore left
  // out of the file.
  void DefineProperties(TFiler* Filer) override {
    inherited::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Data", [this](TStream& s) { Data = s.ReadRemaining(); },
        [this](TStream& s) { s.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size())); },
        !Data.empty());
  }

 private:
  std::string FCaption;
  int32_t FValue = 0;
  TFixControl* FLink = nullptr;
};

class TFixForm : public TComponent {
  VITREL_CLASS(TFixForm, TComponent)
  explicit TFixForm(TComponent* AOwner) : TComponent(AOwner), FItems(this, TFixItem::ClassInfo()) {}
  static void Publish(TPublisher<TFixForm>& p) {
    // The order here is the order in the file. Options defaults to {foBorder}, so an empty set has
    // to be written while the initial one is left out. Font and Items have getters alone, since
    // their objects are filled in place. OnClick values in a file are looked up among the Handler
    // names, and Field receives the component called Button1.
    p.Int("Small", &TFixForm::Small, &TFixForm::SetSmall, 0)
        .Int("Byte", &TFixForm::FByte, &TFixForm::FByte, 0)
        .Int("Word16", &TFixForm::FInt16, &TFixForm::FInt16, 0)
        .Int("UWord16", &TFixForm::FUInt16, &TFixForm::FUInt16, 0)
        .Int("Left", &TFixForm::FLeft, &TFixForm::FLeft)
        .Int("Color", &TFixForm::FColor, &TFixForm::FColor, 0)
        .Int("Big", &TFixForm::FBig, &TFixForm::FBig, 0)
        .Enum("Align", &TFixForm::FAlign, &TFixForm::FAlign, FixAlignType, faNone)
        .Set("Options", &TFixForm::FOptions, &TFixForm::FOptions, FixOptionType, "TFixOptions",
             TFixOptions{foBorder})
        .Float("Ratio", &TFixForm::FRatio, &TFixForm::FRatio)
        .Float("Scale", &TFixForm::FScale, &TFixForm::FScale)
        .Float("Precise", &TFixForm::FPrecise, &TFixForm::FPrecise)
        .Bool("Enabled", &TFixForm::FEnabled, &TFixForm::FEnabled, true)
        .String("Caption", &TFixForm::FCaption, &TFixForm::FCaption)
        .Object("Font", &TFixForm::Font)
        .Component("Buddy", &TFixForm::FBuddy, &TFixForm::FBuddy)
        .Event("OnClick", &TFixForm::FOnClick)
        .Object("Items", &TFixForm::Items)
        .Handler("ButtonClick", &TFixForm::ButtonClick)
        .Handler("FormClick", &TFixForm::FormClick)
        .Field("Button1", &TFixForm::Button1);
  }
  int8_t Small() const { return FSmall; }
  void SetSmall(int8_t v) {
    FSmall = v;
    // Each call overwrites the flag, so it shows the state during the latest call; a call from
    // ordinary code makes it false.
    SawLoadingInSetter = ComponentState().Contains(csLoading);
  }
  // Returns a member object, so the result is not null and must not be deleted. The cast lets a
  // const getter hand out something the reader can change.
  TFixFont* Font() const { return const_cast<TFixFont*>(&FFont); }
  TOwnedCollection* Items() const { return const_cast<TOwnedCollection*>(&FItems); }
  void ButtonClick(TObject* Sender) { Clicks.push_back(Sender); }
  void FormClick(TObject*) { ++FormClicks; }
  // An owner hears of every component it loses; Buddy and the items' links
  // may name one of them.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FBuddy) FBuddy = nullptr;
    // The static_cast holds because FItems was constructed with the class of TFixItem.
    // SetLink(nullptr) leaves the count alone, so the loop can go on.
    for (int i = 0; i < FItems.Count(); ++i)
      if (auto* item = static_cast<TFixItem*>(FItems.Items(i)); item->Link() == AComponent)
        item->SetLink(nullptr);
  }
  void Loaded() override {
    inherited::Loaded();
    LoadedLog().push_back(Name());
  }

  int8_t FSmall = 0;
  uint8_t FByte = 0;
  int16_t FInt16 = 0;
  uint16_t FUInt16 = 0;
  int32_t FLeft = 0;
  uint32_t FColor = 0;
  int64_t FBig = 0;
  TFixAlign FAlign = faNone;
  TFixOptions FOptions{foBorder};
  float FRatio = 0;
  double FScale = 0;
  long double FPrecise = 0;
  bool FEnabled = true;
  std::string FCaption;
  TFixFont FFont;
  TFixControl* FBuddy = nullptr;
  TNotifyEvent FOnClick;
  // Gets the form as its owner on construction, which is how TFixItem::SetLink finds the component
  // to notify.
  TOwnedCollection FItems;
  std::vector<uint8_t> Blob;
  // Kept apart from Blob so that a blob without bytes can still be written.
  bool HasBlob = false;
  TFixControl* Button1 = nullptr;
  std::vector<TObject*> Clicks;
  int FormClicks = 0;
  bool SawLoadingInSetter = false;

 protected:
  void DefineProperties(TFiler* Filer) override {
    inherited::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Blob",
        [this](TStream& s) {
          Blob = s.ReadRemaining();
          HasBlob = true;
        },
        [this](TStream& s) { s.WriteBuffer(Blob.data(), static_cast<int64_t>(Blob.size())); },
        HasBlob);
    // Both functions must take the same steps in the same order. ReadListEnd fails if a value is
    // left over, as in (1 'a' 2). PairB alone decides whether Pair is written, so PairA = 7 with
    // an empty PairB is not stored.
    Filer->DefineProperty(
        "Pair",
        [this](TReader& r) {
          r.ReadListBegin();
          PairA = static_cast<int32_t>(r.ReadInteger());
          PairB = r.ReadString();
          r.ReadListEnd();
        },
        [this](TWriter& w) {
          w.WriteListBegin();
          w.WriteInteger(PairA);
          w.WriteString(PairB);
          w.WriteListEnd();
        },
        !PairB.empty());
  }

 public:
  int32_t PairA = 0;
  std::string PairB;
};

// An item is not a component and cannot be notified itself, so the collection's owner is
// registered with v. Without a collection, or with an owner that is no component, the link is set
// but nobody is registered.
inline void TFixItem::SetLink(TFixControl* v) {
  FLink = v;
  if (v)
    if (auto* owner = dynamic_cast<TComponent*>(Collection() ? Collection()->GetOwner() : nullptr))
      v->FreeNotification(owner);
}

// TFixFont is left out because the form holds it as a member and it is not created by name.
// TFixItem is needed for the error that calls it no component; unregistered, it would be reported
// as not found.
inline void RegisterFixtureClasses() {
  RegisterClasses<TFixForm, TFixControl, TFixItem>();
}

}  // namespace vitrel::fixture
