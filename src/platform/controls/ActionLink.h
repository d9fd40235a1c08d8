// Action links: a client's (control's, menu item's) connection to its
// action. The action calls the link's setters when its state changes; the
// link passes on to the client what the client still follows (IsXLinked:
// the client's value equals the action's, so one the client set itself stays).
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/Events.h"
#include "platform/framework/Object.h"

namespace vitrel {

class TBasicAction;
class TControl;

class TBasicActionLink : public TObject {
  VITREL_CLASS(TBasicActionLink, TObject)

  explicit TBasicActionLink(TObject* AClient) : FClient(AClient) {}
  ~TBasicActionLink() override;

  TBasicAction* Action() const { return FAction; }
  // Registers with the new action (null: none) and unregisters from the old.
  void SetAction(TBasicAction* Value);
  TObject* Client() const { return FClient; }

  // Executes the action with AComponent as its ActionComponent.
  virtual bool Execute(TObject* AComponent);
  virtual bool Update();

  // The action changed something; Sender is the action.
  TNotifyEvent OnChange;

 protected:
  friend class TBasicAction;
  // The action tells of a change (nothing particular); fires OnChange.
  virtual void Change();

 private:
  TBasicAction* FAction = nullptr;
  TObject* FClient;
};

class TActionLink : public TBasicActionLink {
  VITREL_CLASS(TActionLink, TBasicActionLink)

  using TBasicActionLink::TBasicActionLink;

  // Whether the client still follows the action's value.
  virtual bool IsCaptionLinked() const { return false; }
  virtual bool IsEnabledLinked() const { return false; }
  virtual bool IsHintLinked() const { return false; }
  virtual bool IsVisibleLinked() const { return false; }
  virtual bool IsCheckedLinked() const { return false; }
  virtual bool IsImageIndexLinked() const { return false; }

  // The action changed one of its values (called before it is stored).
  virtual void SetCaption(const std::string&) {}
  virtual void SetEnabled(bool) {}
  virtual void SetHint(const std::string&) {}
  virtual void SetVisible(bool) {}
  virtual void SetChecked(bool) {}
  virtual void SetImageIndex(int32_t) {}
};

// A control's link: caption, enabled state, hint and visibility. Kinds that
// show an image or a checked state derive from it and add those.
class TControlActionLink : public TActionLink {
  VITREL_CLASS(TControlActionLink, TActionLink)

  explicit TControlActionLink(TControl* AClient);

  bool IsCaptionLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHintLinked() const override;
  bool IsVisibleLinked() const override;

  void SetCaption(const std::string& Value) override;
  void SetEnabled(bool Value) override;
  void SetHint(const std::string& Value) override;
  void SetVisible(bool Value) override;

 protected:
  TControl* FClient;
};

}  // namespace vitrel
