/*
 * Implements list operations twice over: TStrings builds searching, moving, text conversion and
 * loading on a few virtual primitives, and TStringList supplies those primitives over a vector of
 * line and object pairs. Bulk operations run inside BeginUpdate and EndUpdate, so that TStringList
 * reports them with one OnChange when the outermost bracket closes. Files and streams go through
 * Text and SetText. A sorted list is ordered by the same CompareText that the searches use, and
 * its binary search depends on that order.
 */
#include "platform/framework/Strings.h"

#include <algorithm>

#include "platform/framework/Filer.h"
#include "platform/framework/Stream.h"

namespace vitrel {

namespace {

// Folds A to Z only and compares other bytes by unsigned value, so letters outside ASCII match
// only in the same case. A prefix sorts first: "ab" comes before "ABC".
int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto lower = [](char c) {
      return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    };
    const int d = lower(a[i]) - lower(b[i]);
    if (d != 0) return d;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

// TStrings

void TStrings::Error(const char* Message, int Index) const {
  throw EStringListError(Format(Message, Index));
}

int TStrings::Add(const std::string& S) {
  const int index = Count();
  Insert(index, S);
  return index;
}

// The object goes to the index that Add returns, because a sorted list chooses the place itself
// and it need not be the last one.
int TStrings::AddObject(const std::string& S, TObject* AObject) {
  const int index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings& Source) {
  BeginUpdate();
  try {
    for (int i = 0; i < Source.Count(); ++i) AddObject(Source.Get(i), Source.GetObject(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TStrings::IndexOf(std::string_view S) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareText(Get(i), S) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

void TStrings::Exchange(int Index1, int Index2) {
  BeginUpdate();
  const std::string s = Get(Index1);
  TObject* o = GetObject(Index1);
  Put(Index1, Get(Index2));
  PutObject(Index1, GetObject(Index2));
  Put(Index2, s);
  PutObject(Index2, o);
  EndUpdate();
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  BeginUpdate();
  const std::string s = Get(CurIndex);
  TObject* o = GetObject(CurIndex);
  // Takes the object off the line before Delete, which would otherwise destroy it in a list that
  // owns its objects.
  PutObject(CurIndex, nullptr);
  Delete(CurIndex);
  InsertObject(NewIndex, s, o);
  EndUpdate();
}

std::string TStrings::Names(int Index) const {
  const std::string s = Get(Index);
  const size_t eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

// Returns the first line whose text before its first '=' matches Name without regard to ASCII
// case. Lines without '=' are passed over.
int TStrings::IndexOfName(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    const size_t eq = s.find('=');
    if (eq != std::string::npos && CompareText(std::string_view(s).substr(0, eq), Name) == 0)
      return i;
  }
  return -1;
}

std::string TStrings::Values(std::string_view Name) const {
  const int i = IndexOfName(Name);
  if (i < 0) return {};
  const std::string s = Get(i);
  // Cuts at the first '=' only, so "a=b=c" has the value "b=c". An absent name and an empty value
  // both give an empty string.
  return s.substr(s.find('=') + 1);
}

std::string TStrings::Text() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    out += '\n';
  }
  return out;
}

void TStrings::SetText(std::string_view Value) {
  BeginUpdate();
  try {
    Clear();
    size_t start = 0;
    while (start < Value.size()) {
      size_t end = start;
      while (end < Value.size() && Value[end] != '\n' && Value[end] != '\r') ++end;
      Add(std::string(Value.substr(start, end - start)));
      // Steps over the LF of a CR LF pair so that it does not count as a second break: a, CR, LF,
      // LF, b gives the three lines "a", "" and "b".
      if (end < Value.size() && Value[end] == '\r' && end + 1 < Value.size() &&
          Value[end + 1] == '\n')
        ++end;
      // After a final line break start equals the size and the loop ends, which is why no empty
      // line is added.
      start = end + 1;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::SaveToStream(TStream& Stream) const {
  const std::string text = Text();
  // Loading drops one byte order mark; a first line that starts with one
  // keeps it only behind another.
  if (std::string_view(text).substr(0, 3) == "\xEF\xBB\xBF") Stream.WriteBuffer("\xEF\xBB\xBF", 3);
  Stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStrings::LoadFromStream(TStream& Stream) {
  const std::vector<uint8_t> bytes = Stream.ReadRemaining();
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  SetText(text);
}

void TStrings::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

void TStrings::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead);
  LoadFromStream(file);
}

void TStrings::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TStrings*>(Source)) {
    // Assigning a list to itself must stop here, since Clear would empty the source before it is
    // copied.
    if (source == this) return;
    BeginUpdate();
    try {
      Clear();
      AddStrings(*source);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

void TStrings::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineProperty(
      "Strings",
      [this](TReader& reader) {
        // Reading replaces the present lines, and the bracket is closed even when the reader
        // raises, so that the list does not stay silent afterwards.
        BeginUpdate();
        try {
          Clear();
          reader.ReadListBegin();
          while (!reader.EndOfList()) Add(reader.ReadString());
          reader.ReadListEnd();
        } catch (...) {
          EndUpdate();
          throw;
        }
        EndUpdate();
      },
      [this](TWriter& writer) {
        writer.WriteListBegin();
        for (int i = 0; i < Count(); ++i) writer.WriteString(Get(i));
        writer.WriteListEnd();
      },
      Count() > 0);
}

void TStrings::BeginUpdate() {
  // Brackets nest: only the outermost pair reaches SetUpdateState. Assign, for example, calls
  // AddStrings inside its own bracket and still causes one notification.
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

// TStringList

TStringList::~TStringList() {
  if (FOwnsObjects)
    for (Item& item : FItems) delete item.Object;
}

void TStringList::Check(int Index) const {
  if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
}

void TStringList::Changed() {
  // Inside a bracket a change is only remembered; SetUpdateState fires OnChange for it when the
  // bracket ends.
  if (UpdateCount() > 0) {
    FChangedWhileUpdating = true;
    return;
  }
  OnChange(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating) {
    FChangedWhileUpdating = false;
  } else if (FChangedWhileUpdating) {
    FChangedWhileUpdating = false;
    // The update count is already 0 here, so a change that the handler makes to the list fires
    // OnChange again.
    OnChange(this);
  }
}

std::string TStringList::Get(int Index) const {
  Check(Index);
  return FItems[static_cast<size_t>(Index)].S;
}

void TStringList::Put(int Index, const std::string& S) {
  if (FSorted) Error("Operation not allowed on sorted list", Index);
  Check(Index);
  FItems[static_cast<size_t>(Index)].S = S;
  Changed();
}

TObject* TStringList::GetObject(int Index) const {
  Check(Index);
  return FItems[static_cast<size_t>(Index)].Object;
}

void TStringList::PutObject(int Index, TObject* AObject) {
  Check(Index);
  // The former object is not deleted, even in an owning list. Move and Exchange rely on this while
  // they hold it in a local variable.
  FItems[static_cast<size_t>(Index)].Object = AObject;
  Changed();
}

void TStringList::Insert(int Index, const std::string& S) {
  if (FSorted) Error("Operation not allowed on sorted list", Index);
  if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
  FItems.insert(FItems.begin() + Index, Item{S, nullptr});
  Changed();
}

int TStringList::Add(const std::string& S) {
  if (!FSorted) return TStrings::Add(S);
  int index = 0;
  Find(S, index);
  // Inserts directly because Insert raises on a sorted list. Find yields the first line not less
  // than S, so a duplicate goes in front of its equals.
  FItems.insert(FItems.begin() + index, Item{S, nullptr});
  Changed();
  return index;
}

void TStringList::Delete(int Index) {
  Check(Index);
  if (FOwnsObjects) delete FItems[static_cast<size_t>(Index)].Object;
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list is no change and fires no OnChange.
  if (FItems.empty()) return;
  if (FOwnsObjects)
    for (Item& item : FItems) delete item.Object;
  FItems.clear();
  Changed();
}

int TStringList::IndexOf(std::string_view S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  int index = 0;
  return Find(S, index) ? index : -1;
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // Sorts before the flag is set, so the list is in order by the time Find is used on it.
  // Switching the flag off leaves the order as it is.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::Sort() {
  // The stable sort keeps lines that differ only in ASCII case in their previous relative order.
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const Item& a, const Item& b) { return CompareText(a.S, b.S) < 0; });
  Changed();
}

// Binary search, valid only while the lines are in CompareText order. When S is absent, Index is
// the place to insert it: "b" in "a", "c" gives false and 1.
bool TStringList::Find(std::string_view S, int& Index) const {
  auto it =
      std::lower_bound(FItems.begin(), FItems.end(), S,
                       [](const Item& a, std::string_view b) { return CompareText(a.S, b) < 0; });
  Index = static_cast<int>(it - FItems.begin());
  return it != FItems.end() && CompareText(it->S, S) == 0;
}

}  // namespace vitrel
