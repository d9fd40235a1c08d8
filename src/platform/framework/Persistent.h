// Objects that can be assigned to each other and stored in form files.
#pragma once

#include <string>

#include "platform/framework/Object.h"

namespace vitrel {

class TFiler;

class TPersistent : public TObject {
  VITREL_CLASS(TPersistent, TObject)

  // Copies Source into this object. The default hands the work to
  // Source->AssignTo, whose default raises EConvertError.
  virtual void Assign(TPersistent* Source);
  // The object that owns this one in the sense of the form file (the
  // component of a sub-object, the collection of an item).
  virtual TPersistent* GetOwner() const { return nullptr; }
  // The dotted path an inspector shows ("Form1.Button1.Font").
  virtual std::string GetNamePath() const;

 protected:
  virtual void AssignTo(TPersistent* Dest) const;
  // Stored values beyond the published properties: Filer->DefineProperty
  // and Filer->DefineBinaryProperty.
  virtual void DefineProperties(TFiler* Filer);

  // Raises "Cannot assign a <Source class or nil> to a <this class>".
  [[noreturn]] void AssignError(const TPersistent* Source) const;

  friend class TReader;
  friend class TWriter;
};

}  // namespace vitrel
