/*
 * Finds the problems of a form by reading it again and again. The reader stops at its first error,
 * so CheckForm parses that message, records it, takes the offending property, item or object out
 * of the prepared tree and reads once more, until a read succeeds or nothing can be taken out.
 * Only a successful read yields live components, and these are then searched for stored pictures
 * that came out empty. Problems are sorted by place at the end, and lines the library logged
 * meanwhile follow them.
 */
#include "FormCheck.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

#include "FormLoader.h"
#include "PreparedForm.h"
#include "PreviewForm.h"
#include "imaging/ImageList.h"
#include "imaging/Log.h"
#include "platform/framework/Component.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Strings.h"

namespace vitrel::tool {

namespace {

// Bounds the number of reads on a badly damaged form; reaching it marks the result as incomplete.
constexpr int MaxProblems = 200;
const std::string ReadingPrefix = "Error reading ";

struct ReaderError {
  std::string Context;  // component path and property
  std::string Reason;
  TFormPlace Place;
};

// The reader's "Error reading CONTEXT: REASON (line N)" taken apart; what does
// not fit the pattern is all reason.
ReaderError ParseReaderError(const std::string& Message) {
  ReaderError e;
  std::string rest = Message;
  if (rest.rfind(ReadingPrefix, 0) == 0) {
    const size_t colon = rest.find(": ", ReadingPrefix.size());
    if (colon != std::string::npos) {
      e.Context = rest.substr(ReadingPrefix.size(), colon - ReadingPrefix.size());
      rest = rest.substr(colon + 2);
    }
  }
  // Only a suffix that closes the message and holds nothing but digits counts as a place; other
  // brackets stay in the reason. A message without one keeps a zero place, which CheckForm tests
  // for.
  for (const char* kind : {" (line ", " (offset "}) {
    const size_t at = rest.rfind(kind);
    if (at == std::string::npos || rest.back() != ')') continue;
    const std::string number =
        rest.substr(at + std::strlen(kind), rest.size() - 1 - at - std::strlen(kind));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
    const unsigned long long value = std::strtoull(number.c_str(), nullptr, 10);
    // The third character tells the kinds apart: 'l' of "line" or 'o' of "offset".
    if (kind[2] == 'l')
      e.Place.Line = static_cast<int>(value);
    else
      e.Place.Offset = static_cast<size_t>(value);
    rest = rest.substr(0, at);
    break;
  }
  e.Reason = rest;
  return e;
}

// b is the place looked for. A line decides when there is one, otherwise the offset; a b with
// neither matches nothing, so an error without a place removes nothing here.
bool SamePlace(const TFormPlace& a, const TFormPlace& b) {
  if (b.Line > 0) return a.Line == b.Line;
  return b.Offset > 0 && a.Offset == b.Offset;
}

// Takes out the first match only and returns at once, as erase invalidates the iterators. An
// item's own properties are tried before the item, so when both share a line the smaller part goes
// and the rest is still checked.
bool RemoveFromProperties(std::vector<TFormProperty>& Properties, const TFormPlace& Place) {
  for (auto p = Properties.begin(); p != Properties.end(); ++p) {
    if (SamePlace(p->Place, Place)) {
      Properties.erase(p);
      return true;
    }
    std::vector<TFormItem>& items = p->Value.Items;
    for (auto item = items.begin(); item != items.end(); ++item) {
      if (RemoveFromProperties(item->Properties, Place)) return true;
      if (SamePlace(item->Place, Place)) {
        items.erase(item);
        return true;
      }
    }
  }
  return false;
}

// Takes out the property, item or object at Place; the root itself stays.
// An object taken out leaves its name in Removed.
bool RemoveAt(TFormObject& Object, const TFormPlace& Place, std::set<std::string>& Removed) {
  if (RemoveFromProperties(Object.Properties, Place)) return true;
  for (auto child = Object.Children.begin(); child != Object.Children.end(); ++child) {
    // The object is compared before its contents, so an error at its own place removes it with
    // everything inside.
    if (SamePlace(child->Place, Place)) {
      Removed.insert(child->Name);
      Object.Children.erase(child);
      return true;
    }
    if (RemoveAt(*child, Place, Removed)) return true;
  }
  return false;
}

bool RemoveNamed(TFormObject& Object, const std::string& Name, std::set<std::string>& Removed) {
  for (auto child = Object.Children.begin(); child != Object.Children.end(); ++child) {
    // Unnamed objects are passed over, so an empty name can never take out the first of them.
    if (!Name.empty() && SameText(child->Name, Name)) {
      Removed.insert(child->Name);
      Object.Children.erase(child);
      return true;
    }
    if (RemoveNamed(*child, Name, Removed)) return true;
  }
  return false;
}

// A reference to a component taken out earlier is no problem of its own.
bool FollowsFromRemoval(const std::string& Reason, const std::set<std::string>& Removed) {
  // For "Unresolved reference to Form1.List1" the part after the last dot, "List1", is looked up
  // among the removed names.
  const std::string prefix = "Unresolved reference to ";
  if (Reason.rfind(prefix, 0) != 0) return false;
  std::string name = Reason.substr(prefix.size());
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
  return std::any_of(Removed.begin(), Removed.end(),
                     [&](const std::string& r) { return SameText(r, name); });
}

// Taken before reading, the count marks where this check's own lines begin; without a log it is 0.
int LogCount() {
  return FLogClass ? FLogClass->SystemLogList()->Count() : 0;
}

// The log's new lines without their time stamps.
std::vector<std::string> LoggedSince(int First) {
  std::vector<std::string> lines;
  if (!FLogClass) return lines;
  TStringList* log = FLogClass->SystemLogList();
  for (int i = First; i < log->Count(); ++i) {
    const std::string line = log->Strings(i);
    const size_t tab = line.find('\t');
    lines.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
  }
  return lines;
}

int CountComponents(const TFormObject& Object) {
  int n = 1;
  for (const TFormObject& child : Object.Children) n += CountComponents(child);
  return n;
}

std::string FormatProblem(const std::string& Path, const TFormPlace& Place,
                          const std::string& Context, const std::string& Reason) {
  std::string line = Path;
  // Gives "a.txt:12: ..." for text and "a.dfm: offset 340: ..." for binary; a problem without a
  // place follows the path directly.
  if (Place.Line > 0)
    line += ":" + std::to_string(Place.Line);
  else if (Place.Offset > 0)
    line += ": offset " + std::to_string(Place.Offset);
  line += ": ";
  if (!Context.empty()) line += Context + ": ";
  return line + Reason;
}

// A problem and where it is, to list them in the order of the file.
struct Found {
  TFormPlace Place;
  std::string Line;
};

const TFormObject* FindObject(const TFormObject& Object, const std::string& Name) {
  if (SameText(Object.Name, Name)) return &Object;
  for (const TFormObject& child : Object.Children)
    if (const TFormObject* found = FindObject(child, Name)) return found;
  return nullptr;
}

// A stored picture that does not decode reads as an empty bitmap without a
// word; a skin's author wants to hear of it.
void FindUndecodedPictures(const std::string& Path, TComponent* Root, const TFormObject& Tree,
                           std::vector<Found>& Problems) {
  std::vector<TComponent*> components = Root->ComponentList();
  // The root is added so that it is examined like the others.
  components.insert(components.begin(), Root);
  const std::string rootName = Root->Name().empty() ? Tree.ClassName : Root->Name();
  for (TComponent* c : components) {
    auto* list = dynamic_cast<TBitmaps32List*>(c);
    const TFormObject* object = list ? FindObject(Tree, c->Name()) : nullptr;
    if (!object) continue;
    for (const TFormProperty& images : object->Properties) {
      if (!SameText(images.Name, "Images") || images.Value.Type != vaCollection) continue;
      // Stored items and loaded images are paired by index, so the shorter of the two sets the
      // limit.
      const int32_t count = std::min<int32_t>(static_cast<int32_t>(images.Value.Items.size()),
                                              list->Images()->Count());
      for (int32_t i = 0; i < count; ++i)
        for (const TFormProperty& p : images.Value.Items[size_t(i)].Properties) {
          // An item with no stored bytes simply has no picture; only bytes that left the bitmap
          // empty are a problem.
          if (!SameText(p.Name, "Bitmap32.Bitmap") || p.Value.Type != vaBinary ||
              p.Value.Bytes.empty() || !list->GetBitmap32(i)->Empty())
            continue;
          const std::string context = (c == Root ? rootName : rootName + "." + c->Name()) +
                                      ".Images[" + std::to_string(i) + "].Bitmap32.Bitmap";
          Problems.push_back({p.Place, FormatProblem(Path, p.Place, context,
                                                     "the stored picture (" +
                                                         std::to_string(p.Value.Bytes.size()) +
                                                         " bytes) cannot be decoded")});
        }
    }
  }
}

}  // namespace

// Gives a single reader message the same form as the lines of CheckForm.
std::string ProblemLine(const std::string& Path, const std::string& ReaderMessage) {
  const ReaderError e = ParseReaderError(ReaderMessage);
  return FormatProblem(Path, e.Place, e.Context, e.Reason);
}

CheckResult CheckForm(const FormFile& File) {
  CheckResult result;
  PreparedForm prepared = PrepareForm(File.Root);
  if (prepared.IsForm && prepared.RootClass != "TForm" && prepared.RootClass != "TStandInForm")
    result.Notes.push_back("the root class " + prepared.RootClass +
                           " is the application's; checked as a form");
  // Handlers that vitrel run binds to its preview actions stay bound there.
  const PreparedForm previewed = PrepareForm(File.Root, TPreviewForm::ClassInfo());
  for (const UnboundHandler& h : prepared.Handlers) {
    // A handler still unbound for the plain form but absent from the preview form's list is one
    // that the preview took over.
    const bool preview =
        std::none_of(previewed.Handlers.begin(), previewed.Handlers.end(),
                     [&](const UnboundHandler& p) { return p.Property == h.Property; });
    result.Notes.push_back(h.Property + " = " + h.Handler + ": a handler of the application" +
                           (preview ? " (vitrel run previews it)" : ""));
  }

  std::vector<Found> found;
  std::set<std::string> removed;
  const int logStart = LogCount();
  while (true) {
    try {
      TComponent* root = ReadRoot(prepared.Tree);
      FindUndecodedPictures(File.Path, root, prepared.Tree, found);
      FreeRoot(root);
      break;
    } catch (const EReadError& e) {
      const ReaderError error = ParseReaderError(e.Message());
      const bool consequence = FollowsFromRemoval(error.Reason, removed);
      // A consequence is not reported, yet its property is still removed below, or the next read
      // would stop at it again.
      if (!consequence) found.push_back({error.Place, ProblemLine(File.Path, e.Message())});
      bool taken = RemoveAt(prepared.Tree, error.Place, removed);
      if (!taken && !error.Place.Line && !error.Place.Offset) {
        // Without a place (a component failing once loaded) the path names it.
        const std::string& context = error.Context;
        // "Form1.List1" gives "List1"; a context without a dot removes nothing.
        const size_t dot = context.rfind('.');
        taken = dot != std::string::npos &&
                RemoveNamed(prepared.Tree, context.substr(dot + 1), removed);
      }
      // Each further pass needs something removed, which is what makes the loop end. An error at
      // the root itself stops it, since the root cannot be taken out.
      if (!taken || static_cast<int>(found.size()) >= MaxProblems) {
        result.Complete = false;
        break;
      }
    }
  }
  // In the order of the file, whatever order the reader met them in.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    // In a binary form all lines are 0, so the offsets decide. Problems without a place come
    // first, and equal places keep the order they were found in.
    return a.Place.Line != b.Place.Line ? a.Place.Line < b.Place.Line
                                        : a.Place.Offset < b.Place.Offset;
  });
  for (const Found& f : found) result.Problems.push_back(f.Line);
  for (const std::string& line : LoggedSince(logStart))
    result.Problems.push_back(File.Path + ": logged while reading: " + line);
  // Counts the tree after all removals, the root included.
  result.Components = CountComponents(prepared.Tree);
  return result;
}

}  // namespace vitrel::tool
