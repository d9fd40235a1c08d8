/*
 * Holds a control's size limits and clamps a proposed size to them. Each setter turns negatives
 * into 0, moves the opposite limit if the two would cross, and only then reports the change, so a
 * listener sees a consistent pair. Apply only computes and changes no state here.
 */
#include "platform/controls/SizeConstraints.h"

#include <algorithm>

#include "platform/controls/Control.h"
#include "platform/framework/PropInfo.h"

namespace vitrel {

void TSizeConstraints::Publish(TPublisher<TSizeConstraints>& p) {
  p.Int("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0)
      .Int("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
      .Int("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
      .Int("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);
}

void TSizeConstraints::SetMaxHeight(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FMaxHeight) return;
  FMaxHeight = Value;
  // The new maximum pulls the minimum down: with a minimum of 150, setting 100 makes both 100. A
  // maximum of 0 means no limit and leaves the minimum alone.
  if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMinHeight = FMaxHeight;
  Changed();
}

void TSizeConstraints::SetMaxWidth(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FMaxWidth) return;
  FMaxWidth = Value;
  if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMinWidth = FMaxWidth;
  Changed();
}

void TSizeConstraints::SetMinHeight(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FMinHeight) return;
  FMinHeight = Value;
  // The mirror case pushes a set maximum up to the new minimum, but never creates one where it is
  // 0.
  if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMaxHeight = FMinHeight;
  Changed();
}

void TSizeConstraints::SetMinWidth(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
  Changed();
}

void TSizeConstraints::Apply(int32_t& Width, int32_t& Height) const {
  if (FMaxWidth > 0) Width = std::min(Width, FMaxWidth);
  if (FMaxHeight > 0) Height = std::min(Height, FMaxHeight);
  Width = std::max(Width, FMinWidth);
  Height = std::max(Height, FMinHeight);
}

void TSizeConstraints::Assign(TPersistent* Source) {
  // A null source or one of another class fails the cast and goes to the base class.
  auto* other = dynamic_cast<TSizeConstraints*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  // The fields are copied directly, so listeners get one notice after all four are in place
  // instead of one for each setter.
  FMaxHeight = other->FMaxHeight;
  FMaxWidth = other->FMaxWidth;
  FMinHeight = other->FMinHeight;
  FMinWidth = other->FMinWidth;
  Changed();
}

TPersistent* TSizeConstraints::GetOwner() const {
  return FControl;
}

void TSizeConstraints::Changed() {
  OnChange(this);
}

}  // namespace vitrel
