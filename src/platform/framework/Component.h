// Components: objects with an owner that frees them, a name unique among the
// owner's components, a state, and notifications of insertion and removal.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/framework/Persistent.h"
#include "platform/framework/PropInfo.h"
#include "platform/framework/Set.h"

namespace vitrel {

enum TComponentStateItem : uint8_t {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance,
};
using TComponentState = TSet<TComponentStateItem>;

enum TOperation : uint8_t { opInsert, opRemove };

// True for a non-empty ASCII identifier: a letter or '_', then letters,
// digits or '_'.
bool IsValidIdent(std::string_view name);

class TComponent : public TPersistent {
  VITREL_CLASS(TComponent, TPersistent)

  // Joins AOwner's components when AOwner is not null.
  explicit TComponent(TComponent* AOwner);
  // Order: csDestroying (this and everything it owns), opRemove to every
  // component that asked for a free notification, owned components freed
  // last first, then removal from the owner (opRemove to the owner's
  // components). Derived destructors run before all of this; a class whose
  // owned components call back into it while they are destroyed calls
  // Destroying() and DestroyComponents() first in its own destructor.
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  static void Publish(TPublisher<TComponent>& p);

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  // Raises EListError "List index out of bounds (%d)" outside 0..Count-1.
  TComponent* Components(int Index) const;
  const std::vector<TComponent*>& ComponentList() const { return FComponents; }
  // The position in the owner's components; -1 without an owner.
  int ComponentIndex() const;
  void SetComponentIndex(int Value);
  // Case-insensitive; null for an empty name or none found.
  TComponent* FindComponent(std::string_view AName) const;

  const std::string& Name() const { return FName; }
  // Raises EComponentError for an invalid identifier or a name another
  // component of the same owner already has.
  virtual void SetName(const std::string& NewName);
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }

  TComponentState ComponentState() const { return FComponentState; }
  // Where the builder shows a component that is no control (an icon on the
  // form): the left in the low, the top in the high 16 bits. Stored as
  // "Left" and "Top" when not 0.
  int32_t DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(int32_t Value) { FDesignInfo = Value; }

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  // Asks AComponent to send this component opRemove when it is destroyed
  // (and the other way round); components of the same owner hear of each
  // other anyway.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Sets or clears csDesigning, by default also on every owned component.
  void SetDesigning(bool Value, bool SetChildren = true);
  // Sets csDestroying here and on everything owned.
  void Destroying();
  void DestroyComponents();

  // Called on every component read from a form, after the whole form was
  // read and its references resolved, in creation order. Clears csLoading.
  virtual void Loaded();
  // opInsert/opRemove of AComponent; the default passes it on to every owned
  // component (last first) and forgets free notifications of a removed one.
  // Inserts while this component reads a form (csReading) are not passed on.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

  // The components a form file lists inside this one. The default: for the
  // root, the owned components whose parent component is none or the root;
  // otherwise the root's components whose parent component is this one.
  virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // Whether this kind of component lives inside a parent component (controls,
  // menu items, actions); a reader refuses one written inside a component
  // that cannot hold it, rather than moving it elsewhere.
  virtual bool HasParent() const { return false; }
  // A component read inside another one gets that one as parent component.
  virtual void SetParentComponent(TComponent*) {}

  TPersistent* GetOwner() const override { return FOwner; }
  std::string GetNamePath() const override { return FName; }

 protected:
  void DefineProperties(TFiler* Filer) override;
  // Raises EComponentError when NewName is taken by another component.
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName);
  void SetComponentState(TComponentStateItem Item, bool Value);

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void Index(TComponent* AComponent);
  void Unindex(TComponent* AComponent);
  // Points (or stops pointing) the owner's published field of this name at
  // this component.
  void SetReference(bool Enable);
  // Raises EComponentError when AOwner has a field named AName of a class
  // this component is not.
  void CheckReference(const TComponent* AOwner, const std::string& AName) const;
  void RemoveFreeNotifications();

  TComponent* FOwner = nullptr;
  std::string FName;
  int32_t FTag = 0;
  int32_t FDesignInfo = 0;
  TComponentState FComponentState;
  std::vector<TComponent*> FComponents;
  // The named ones of FComponents by their name in lower case, so that
  // finding and checking a name costs the same with ten components or a
  // hundred thousand.
  std::unordered_map<std::string, TComponent*> FNames;
  std::vector<TComponent*> FFreeNotifies;

  friend class TReader;
  friend class TWriter;
};

}  // namespace vitrel
