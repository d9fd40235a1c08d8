// Lists of UTF-8 lines, each with an optional object, and their text form
// (lines joined by LF) in files and streams.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/Events.h"
#include "platform/framework/Persistent.h"

namespace vitrel {

class TStream;

class TStrings : public TPersistent {
  VITREL_CLASS(TStrings, TPersistent)

  virtual int Count() const = 0;
  virtual std::string Get(int Index) const = 0;
  virtual void Put(int Index, const std::string& S) = 0;
  virtual TObject* GetObject(int Index) const = 0;
  virtual void PutObject(int Index, TObject* AObject) = 0;
  virtual void Insert(int Index, const std::string& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;

  std::string Strings(int Index) const { return Get(Index); }
  std::string operator[](int Index) const { return Get(Index); }
  TObject* Objects(int Index) const { return GetObject(Index); }
  virtual int Add(const std::string& S);
  int AddObject(const std::string& S, TObject* AObject);
  void InsertObject(int Index, const std::string& S, TObject* AObject);
  void AddStrings(const TStrings& Source);
  virtual int IndexOf(std::string_view S) const;  // case-insensitive, -1 when absent
  int IndexOfObject(const TObject* AObject) const;
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);

  // "Name=Value" lines.
  std::string Names(int Index) const;
  std::string Values(std::string_view Name) const;
  int IndexOfName(std::string_view Name) const;

  // Every line followed by LF.
  std::string Text() const;
  // Splits at LF, CR LF or CR; a final line break adds no empty line.
  void SetText(std::string_view Value);

  void SaveToStream(TStream& Stream) const;
  void LoadFromStream(TStream& Stream);
  // UTF-8 with LF; a UTF-8 byte order mark at the start is skipped on load.
  void SaveToFile(const std::string& FileName) const;
  void LoadFromFile(const std::string& FileName);

  // Copies the lines and objects of another TStrings.
  void Assign(TPersistent* Source) override;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

 protected:
  virtual void SetUpdateState(bool) {}
  void Error(const char* Message, int Index) const;
  // Form files keep the lines as the list "Strings" (objects are not stored).
  void DefineProperties(TFiler* Filer) override;

 private:
  int FUpdateCount = 0;
};

class TStringList : public TStrings {
  VITREL_CLASS(TStringList, TStrings)

  TStringList() = default;
  // With OwnsObjects the list deletes the objects of deleted lines.
  explicit TStringList(bool OwnsObjects) : FOwnsObjects(OwnsObjects) {}
  ~TStringList() override;

  int Count() const override { return static_cast<int>(FItems.size()); }
  std::string Get(int Index) const override;
  void Put(int Index, const std::string& S) override;
  TObject* GetObject(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override;
  int Add(const std::string& S) override;
  int IndexOf(std::string_view S) const override;

  // A sorted list keeps its lines in case-insensitive order; Add puts a line
  // in its place, Insert raises.
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  void Sort();
  bool Find(std::string_view S, int& Index) const;
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  // Fired after each change outside an update bracket, and once when the
  // bracket ends.
  TNotifyEvent OnChange;

 protected:
  void SetUpdateState(bool Updating) override;

 private:
  struct Item {
    std::string S;
    TObject* Object = nullptr;
  };
  void Changed();
  void Check(int Index) const;

  std::vector<Item> FItems;
  bool FSorted = false;
  bool FOwnsObjects = false;
  bool FChangedWhileUpdating = false;
};

}  // namespace vitrel
