/*
 * Loads a form file into live components, edits them in designing mode and writes the form back.
 * An edit changes the live components and then calls Modified, which writes the form as a tree,
 * compares it with FState and puts the old state on the undo stack when they differ. Undo and Redo
 * apply a stored tree, in place if possible, else through Rebuild. Since that may free components
 * and make new ones, states refer to them by name. Saving merges three trees: the file as read,
 * the form as first written back, and the form now.
 */
#include "platform/design/FormDesigner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

#include <unistd.h>

#include "platform/controls/Control.h"
#include "platform/design/DesignWindow.h"
#include "platform/design/FormMerge.h"
#include "platform/design/FormTextPatch.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/framework/Filer.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/FormText.h"
#include "platform/framework/Stream.h"

namespace vitrel {

namespace {

TFormDesigner::TCollectionEditorProc& CollectionEditor() {
  static TFormDesigner::TCollectionEditorProc proc;
  return proc;
}

TFormObject WriteTree(TComponent* Root) {
  TWriter writer;
  return writer.WriteRootComponent(Root);
}

const TFormProperty* FindProp(const std::vector<TFormProperty>& list, const std::string& name) {
  for (const TFormProperty& p : list)
    if (SameText(p.Name, name)) return &p;
  return nullptr;
}

// The published property a dotted form-file name ends at, and the object
// that has it; null when the path leaves the published properties.
const TPropInfo* ResolvePath(TPersistent* Instance, const std::string& Path, TPersistent*& Owner) {
  // For "Font.Color" the first round finds Font, a class property, and steps Owner to the object
  // it holds; the second finds Color and returns it, with Owner at the font. A sub-object that is
  // null ends the loop, and the path counts as unresolved.
  Owner = Instance;
  size_t start = 0;
  while (Owner) {
    const size_t dot = Path.find('.', start);
    const std::string part = Path.substr(start, dot == std::string::npos ? dot : dot - start);
    const TPropInfo* p = PublishedProperties(Owner).Find(part);
    if (!p || dot == std::string::npos) return p;
    if (p->Kind != tkClass) return nullptr;
    Owner = dynamic_cast<TPersistent*>(p->GetObj(Owner));
    start = dot + 1;
  }
  return nullptr;
}

// The same for a class instead of an instance (for pasted text).
const TPropInfo* ResolveClassPath(const TClassInfo* AClass, const std::string& Path) {
  size_t start = 0;
  while (AClass) {
    const size_t dot = Path.find('.', start);
    const std::string part = Path.substr(start, dot == std::string::npos ? dot : dot - start);
    const TPropInfo* p = PublishedProperties(AClass).Find(part);
    if (!p || dot == std::string::npos) return p;
    if (p->Kind != tkClass) return nullptr;
    AClass = p->ClassType;
    start = dot + 1;
  }
  return nullptr;
}

// Whether a property that is left out of a form file can be given its
// left-out value; with Apply it is.
bool ResetProperty(TPersistent* Instance, const std::string& Path, bool Apply) {
  // With Apply false this only asks: the answer is whether there is a setter, a default or a
  // collection to clear. ApplyInPlace asks about its resets first, so that it can still refuse
  // before the form is touched.
  TPersistent* owner = nullptr;
  const TPropInfo* p = ResolvePath(Instance, Path, owner);
  auto* component = dynamic_cast<TComponent*>(Instance);
  if (!p && component && (SameText(Path, "Left") || SameText(Path, "Top"))) {
    // The place of a component that is no control; both halves go together.
    if (Apply) component->SetDesignInfo(0);
    return true;
  }
  if (!p) return false;
  switch (p->Kind) {
    case tkFloat:
      if (Apply) p->SetFloat(owner, 0);
      return static_cast<bool>(p->SetFloat);
    case tkString:
      if (Apply) p->SetStr(owner, {});
      return static_cast<bool>(p->SetStr);
    case tkComponent:
      if (Apply) p->SetObj(owner, nullptr);
      return static_cast<bool>(p->SetObj);
    case tkMethod:
      if (Apply) p->SetMethod(owner, nullptr, nullptr);
      return static_cast<bool>(p->SetMethod);
    case tkClass: {
      auto* collection = dynamic_cast<TCollection*>(p->GetObj(owner));
      if (collection && Apply) collection->Clear();
      return collection != nullptr;
    }
    default:
      // The left-out value of the remaining kinds is the declared default; a property without one
      // has no known value to go back to.
      if (!p->HasDefault || !p->SetOrd) return false;
      if (Apply) p->SetOrd(owner, p->Default);
      return true;
  }
}

// Whether a stored property can be read into the live instance to change it
// in place: a published property is set, replacing what it had. A property a
// class defines for its own stored form (a block of bytes, a list) is read by
// the class's own reader, which may add to what is there (a transformation
// chain appends what it reads), so it is never read into the live instance
// (see ReplaceableOwner). The place of a component that is no control is the
// designer's own.
bool ReadsInPlace(TPersistent* Instance, const std::string& Path) {
  TPersistent* owner = nullptr;
  if (ResolvePath(Instance, Path, owner)) return true;
  return dynamic_cast<TComponent*>(Instance) && (SameText(Path, "Left") || SameText(Path, "Top"));
}

// The published sub-object whose own stored form Path (a property the
// sub-object defines, "Transformation.List") belongs to, when it can take
// another's content through its published setter: one that publishes no
// references, so that the content of a copy refers to nothing of the copy's.
const TPropInfo* ReplaceableOwner(TPersistent* Instance, const std::string& Path,
                                  TPersistent*& Owner) {
  // "Transformation.List" splits at its last dot: "Transformation" must resolve to a class
  // property, and List is left to the sub-object. A name without a dot belongs to the component
  // itself, which has no setter to go through.
  const size_t dot = Path.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const TPropInfo* p = ResolvePath(Instance, Path.substr(0, dot), Owner);
  if (!p || p->Kind != tkClass || !p->SetObj || !p->GetObj || !p->ClassType) return nullptr;
  for (const TPropInfo& inner : PublishedProperties(p->ClassType).Properties())
    if (inner.Kind == tkComponent || inner.Kind == tkMethod || inner.Kind == tkClass) return nullptr;
  return p;
}

bool IsEmptyCollection(const TFormValue& v) {
  return v.Type == vaCollection && v.Items.empty();
}

// Children are compared by position, so a changed order counts as another structure. Names are
// compared exactly, unlike class names, so a rename that changes only the case of a name also
// leads to Rebuild.
bool SameStructure(const TFormObject& a, const TFormObject& b) {
  if (a.Children.size() != b.Children.size()) return false;
  for (size_t i = 0; i < a.Children.size(); ++i) {
    const TFormObject& x = a.Children[i];
    const TFormObject& y = b.Children[i];
    if (x.Name != y.Name || !SameText(x.ClassName, y.ClassName) || !SameStructure(x, y))
      return false;
  }
  return true;
}

const TFormObject* FindNode(const TFormObject& tree, const std::string& name) {
  for (const TFormObject& c : tree.Children) {
    if (SameText(c.Name, name)) return &c;
    if (const TFormObject* inner = FindNode(c, name)) return inner;
  }
  return nullptr;
}

void CollectNames(const TFormObject& node, std::vector<std::string>& out) {
  for (const TFormObject& c : node.Children) {
    out.push_back(c.Name);
    CollectNames(c, out);
  }
}

std::string Lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Writes Bytes to a new file beside Path and renames it over Path.
void WriteFileAtomically(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  std::string temporary;
  // The temporary file lies in the directory of Path, because rename replaces a file in one step
  // only within one file system. The loop takes the first number whose name cannot be opened for
  // reading, so a readable leftover under the same process id is passed over.
  for (int attempt = 0;; ++attempt) {
    temporary = Path + ".saving-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    if (std::FILE* probe = std::fopen(temporary.c_str(), "rb")) {
      std::fclose(probe);
      continue;
    }
    break;
  }
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out)
    throw EFCreateError(
        Format("Cannot create file \"%s\". %s", Path.c_str(), std::strerror(errno)));
  // The bytes must reach the disk before the rename, otherwise a crash could leave Path naming an
  // empty or partial file. The chain stops at the first call that fails.
  const bool written = std::fwrite(Bytes.data(), 1, Bytes.size(), out) == Bytes.size() &&
                       std::fflush(out) == 0 && fsync(fileno(out)) == 0;
  // fclose may set errno itself, so the reason of a failed write is put aside first.
  const int writeErrno = errno;
  const bool closed = std::fclose(out) == 0;
  if (written && closed && std::rename(temporary.c_str(), Path.c_str()) == 0) return;
  const std::string reason = std::strerror(written && closed ? errno : writeErrno);
  std::remove(temporary.c_str());
  throw EWriteError(Format("Cannot write file \"%s\". %s", Path.c_str(), reason.c_str()));
}

TFormDesigner* GActive = nullptr;

}  // namespace

// A component without an owner, there so that the designer can receive free notifications: it
// turns opRemove into ComponentFreed, which drops the pointer from the selection and the origins.
// Without it, a component freed by other means than the designer's own deletions would leave
// dangling pointers there.
class TFormDesigner::TWatcher : public TComponent {
 public:
  explicit TWatcher(TFormDesigner* ADesigner) : TComponent(nullptr), FDesigner(ADesigner) {}
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) FDesigner->ComponentFreed(AComponent);
  }

 private:
  TFormDesigner* FDesigner;
};

TFormDesigner::TFormDesigner() : FWatcher(std::make_unique<TWatcher>(this)) {}

void TFormDesigner::Watch() {
  if (!FRoot) return;
  for (TComponent* c : FRoot->ComponentList()) FWatcher->FreeNotification(c);
}

void TFormDesigner::ComponentFreed(TComponent* Component) {
  FSelection.Remove(Component);
  FOrigins.erase(Component);
}

// Opening

TFormDesignerOpen TFormDesigner::Open(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  if (!in)
    return {nullptr, Format("Cannot open file \"%s\". %s", Path.c_str(), std::strerror(errno))};
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) return {nullptr, Format("Cannot read file \"%s\".", Path.c_str())};
  return Load(bytes, Path);
}

TFormDesignerOpen TFormDesigner::FromText(const std::string& Text, const std::string& Path) {
  return Load(std::vector<uint8_t>(Text.begin(), Text.end()), Path);
}

TFormDesignerOpen TFormDesigner::Load(const std::vector<uint8_t>& Bytes, const std::string& Path) {
  const std::string file = Path.empty() ? std::string("form") : Path;
  TFormObject tree;
  TStreamOriginalFormat format = sofUnknown;
  try {
    TMemoryStream stream(Bytes);
    format = TestStreamFormat(stream);
    if (format == sofUnknown)
      return {nullptr, file +
                           ": not a form file (neither binary, starting with \"TPF0\", nor "
                           "text, starting with \"object\")"};
    tree = ReadFormObject(stream);
  } catch (const Exception& e) {
    return {nullptr, file + ": " + e.Message()};
  }
  // An application's own form class is not here: its form is designed as a
  // TForm and keeps its class name in the file.
  const TClassInfo* rootClass = GetClass(tree.ClassName);
  if (!rootClass) rootClass = GetClass("TForm");
  if (!rootClass || !rootClass->InheritsFrom(TComponent::ClassInfo()) || !rootClass->CanCreate())
    return {nullptr, file + ": class " + tree.ClassName + " not found"};
  TInterfaceRef<TFormDesigner> designer(new TFormDesigner());
  try {
    std::unique_ptr<TObject> made(rootClass->Create(nullptr));
    auto* root = dynamic_cast<TComponent*>(made.get());
    root->SetDesigning(true);
    // The reader gets a copy under the name of the class that was really created; tree keeps the
    // class name of the file, which goes into FRootClassName and from there back into what is
    // saved.
    TFormObject readable = tree;
    readable.ClassName = rootClass->Name();
    TReader reader;
    reader.ReadRootComponent(readable, root);
    // The designer takes the root only after the read has succeeded. If reading raises, made frees
    // the half-read form, and the designer, still without a root, closes without notifying design
    // windows.
    designer->FRoot = root;
    made.release();
  } catch (const Exception& e) {
    return {nullptr, file + ": " + e.Message()};
  } catch (const std::bad_alloc&) {
    return {nullptr, file + ": out of memory"};
  } catch (const std::exception& e) {
    return {nullptr, file + ": " + e.what()};
  }
  designer->FFileName = Path;
  designer->FFormat = format;
  designer->FRootClassName = tree.ClassName;
  designer->FOriginalBytes = Bytes;
  designer->FOriginal = std::move(tree);
  // FOriginal is what the file says, FBaseline what the writer makes of the same form just after
  // reading. The two can differ with no edit made, so edits are later measured against FBaseline,
  // while FOriginal supplies what the file has of its own.
  designer->FBaseline = WriteTree(designer->FRoot);
  // An origin is the name a component has in the file. It stays when the component is renamed, so
  // that saving can tell a renamed component from one deleted and another added.
  for (TComponent* c : designer->FRoot->ComponentList()) designer->FOrigins[c] = c->Name();
  designer->FState = designer->CaptureState();
  designer->FSavedState = designer->FState;
  designer->Watch();
  NotifyDesignerOpened(designer.get(), false);
  return {designer, {}};
}

TInterfaceRef<TFormDesigner> TFormDesigner::New(const TClassInfo* AClass,
                                                TStreamOriginalFormat Format) {
  if (!AClass || !AClass->InheritsFrom(TComponent::ClassInfo()) || !AClass->CanCreate())
    throw Exception("A form needs a component class");
  TInterfaceRef<TFormDesigner> designer(new TFormDesigner());
  designer->FRoot = As<TComponent>(AClass->Create(nullptr));
  designer->FRoot->SetDesigning(true);
  designer->FRoot->SetName("Form1");
  designer->FFormat = Format == sofBinary ? sofBinary : sofText;
  designer->FRootClassName = AClass->Name();
  designer->FOriginal = WriteTree(designer->FRoot);
  designer->FBaseline = designer->FOriginal;
  designer->FState = designer->CaptureState();
  designer->FSavedState = designer->FState;
  // Never saved: modified until it is.
  designer->FModified = true;
  NotifyDesignerOpened(designer.get(), false);
  return designer;
}

TFormDesigner::~TFormDesigner() {
  try {
    Close();
  } catch (...) {
    // A design window's error cannot leave a destructor; the form is freed.
  }
}

// A null FRoot marks a closed designer, so a second call, such as the destructor's after an
// explicit Close, does nothing. Design windows are told while the form is still alive; an error of
// theirs waits until the form is freed.
void TFormDesigner::Close() {
  if (!FRoot) return;
  if (GActive == this) GActive = nullptr;
  std::exception_ptr error;
  try {
    NotifyDesignerClosed(this, false);
  } catch (...) {
    error = std::current_exception();
  }
  FSelection.Clear();
  FOrigins.clear();
  delete FRoot;
  FRoot = nullptr;
  if (error) std::rethrow_exception(error);
}

void TFormDesigner::SetCollectionEditor(TCollectionEditorProc Proc) {
  CollectionEditor() = std::move(Proc);
}

TFormDesigner* TFormDesigner::Active() {
  return GActive;
}

// State, undo and redo

std::map<std::string, std::string> TFormDesigner::OriginsByName() const {
  // Keyed by the present name, because undo may free components and make them anew: a pointer kept
  // in a state would not survive that, a name does.
  std::map<std::string, std::string> out;
  for (const auto& [component, origin] : FOrigins) out[component->Name()] = origin;
  return out;
}

TFormDesigner::TState TFormDesigner::CaptureState() const {
  TState s;
  s.Tree = WriteTree(FRoot);
  s.Origins = OriginsByName();
  for (TPersistent* p : FSelection.List())
    if (auto* c = dynamic_cast<TComponent*>(p)) s.Selection.push_back(c->Name());
  return s;
}

// The selection is left out, so selecting alone makes no undo step.
bool TFormDesigner::SameState(const TState& A, const TState& B) {
  return A.Origins == B.Origins && FormObjectsEqual(A.Tree, B.Tree);
}

void TFormDesigner::Modified() {
  // While the designer applies a tree or runs a composite edit, FApplying holds back the notices
  // that the steps cause; the caller records the finished result once.
  if (FApplying || !FRoot) return;
  Watch();
  TState now = CaptureState();
  if (!SameState(now, FState)) {
    // FState is the form as of the last recorded change, so it is what goes on the undo stack, and
    // a new edit voids the redo stack. Three edits leading from S0 to S3 leave S0, S1 and S2 in
    // FUndo and S3 in FState.
    FUndo.push_back(std::move(FState));
    FRedo.clear();
    FState = std::move(now);
  }
  // The notice marks the form even when nothing it stores changed.
  FModified = true;
  NotifyItemsModified(this);
}

void TFormDesigner::Undo() {
  Step(FUndo, FRedo);
}

void TFormDesigner::Redo() {
  Step(FRedo, FUndo);
}

void TFormDesigner::Step(std::vector<TState>& From, std::vector<TState>& To) {
  if (From.empty()) return;
  // Taken from the live form, not from FState, so that changes not yet announced through Modified
  // are kept for the way back.
  TState now = CaptureState();
  try {
    RestoreState(From.back());
  } catch (...) {
    // The form goes back to where it was, and both histories stay whole.
    try {
      RestoreState(now);
    } catch (...) {
      // Nothing better is left than what the failed step made.
    }
    throw;
  }
  // The stacks change only after the restore has succeeded. Undoing from S3 takes S2 out of FUndo
  // and puts S3 into FRedo; Redo runs the same code with the stacks swapped.
  From.pop_back();
  To.push_back(std::move(now));
}

// Both lists are filled again by name, since applying the tree may have replaced the components
// they pointed to. A name that is no longer found is dropped silently.
void TFormDesigner::TakeNamesBack(const TState& State) {
  FOrigins.clear();
  // Origins are kept for the owned components only; one may share the root's
  // name but for its case.
  if (FRoot)
    for (const auto& [name, origin] : State.Origins)
      if (TComponent* c = FRoot->FindComponent(name)) FOrigins[c] = origin;
  FSelection.Clear();
  for (const std::string& name : State.Selection)
    if (TComponent* c = Component(name)) FSelection.Add(c);
}

void TFormDesigner::RestoreState(const TState& State) {
  Applying([&] { ApplyTree(State.Tree); });
  TakeNamesBack(State);
  Watch();
  FState = CaptureState();
  // Undoing back to the saved state clears the mark; a form without a file stays modified whatever
  // its content.
  FModified = FFileName.empty() || !SameState(FState, FSavedState);
  NotifyItemsModified(this);
  SelectionChanged();
}

void TFormDesigner::ApplyTree(const TFormObject& Target) {
  const TFormObject current = WriteTree(FRoot);
  if (FormObjectsEqual(current, Target)) return;
  // Selected collection items and the like may go with what is read anew.
  std::vector<TPersistent*> keep;
  for (TPersistent* p : FSelection.List())
    if (dynamic_cast<TComponent*>(p)) keep.push_back(p);
  FSelection.Clear();
  for (TPersistent* p : keep) FSelection.Add(p);
  // What changes in place must end in what Target holds; else the form is
  // read anew.
  if (!ApplyInPlace(current, Target) || !FormObjectsEqual(WriteTree(FRoot), Target))
    Rebuild(Target);
}

namespace {

// What changes Current into Target for one object: the properties to read,
// and the names of those to give their left-out value.
void DiffProperties(const TFormObject& Current, const TFormObject& Target,
                    std::vector<TFormProperty>& Read, std::vector<std::string>& Reset) {
  // A property with equal values on both sides needs nothing. An empty collection goes to Reset,
  // where ResetProperty clears the live one. A property that Current has and Target lacks is at
  // its left-out value in Target, so it is reset too.
  for (const TFormProperty& t : Target.Properties) {
    const TFormProperty* c = FindProp(Current.Properties, t.Name);
    if (c && FormValuesEqual(c->Value, t.Value)) continue;
    if (IsEmptyCollection(t.Value))
      Reset.push_back(t.Name);
    else
      Read.push_back(t);
  }
  for (const TFormProperty& c : Current.Properties)
    if (!FindProp(Target.Properties, c.Name)) Reset.push_back(c.Name);
}

}  // namespace

// Works in two phases. First the walk sorts each differing property into read, replace or reset
// and returns false when one fits none, with the form untouched; then the replacements, resets and
// reads are carried out. ApplyTree checks the outcome and falls back to Rebuild. Changing in place
// keeps the component objects, so pointers that design windows hold to them stay valid.
bool TFormDesigner::ApplyInPlace(const TFormObject& Current, const TFormObject& Target) {
  if (Current.Name != Target.Name || !SameStructure(Current, Target)) return false;
  struct TChange {
    TComponent* Instance;
    std::vector<std::string> Reset;
  };
  // A sub-object whose own stored form changed: it takes the content of its
  // twin in a copy of the form read from Target, through its published
  // setter, as a property editor would give it.
  struct TReplace {
    TComponent* Instance;
    std::string Path;  // the stored property, under the sub-object's path
  };
  std::vector<TChange> changes;
  std::vector<TReplace> replaces;
  TFormObject partial;
  partial.ClassName = FRoot->ClassName();
  partial.Name = FRoot->Name();
  // Builds the partial tree, which names the components it changes as
  // inherited (read into the existing instance).
  std::function<bool(const TFormObject&, const TFormObject&, TComponent*, TFormObject&)> walk =
      [&](const TFormObject& c, const TFormObject& t, TComponent* instance, TFormObject& out) {
        TChange change{instance, {}};
        DiffProperties(c, t, out.Properties, change.Reset);
        std::vector<TFormProperty> read;
        for (TFormProperty& p : out.Properties) {
          TPersistent* owner = nullptr;
          if (ReadsInPlace(instance, p.Name))
            read.push_back(std::move(p));
          else if (ReplaceableOwner(instance, p.Name, owner))
            replaces.push_back({instance, p.Name});
          else
            return false;
        }
        out.Properties = std::move(read);
        for (const std::string& name : change.Reset)
          if (!ResetProperty(instance, name, false)) return false;
        changes.push_back(std::move(change));
        // SameStructure has shown that the children agree by position and name, so index i serves
        // for both trees; the live child is looked up by name at the root.
        for (size_t i = 0; i < c.Children.size(); ++i) {
          TComponent* child = FRoot->FindComponent(c.Children[i].Name);
          if (!child) return false;
          TFormObject node;
          node.Flags = ffInherited;
          node.ClassName = child->ClassName();
          node.Name = child->Name();
          if (!walk(c.Children[i], t.Children[i], child, node)) return false;
          out.Children.push_back(std::move(node));
        }
        return true;
      };
  if (!walk(Current, Target, FRoot, partial)) return false;
  // The copy and every sub-object of it before anything changes.
  std::unique_ptr<TObject> copy;
  std::vector<std::tuple<const TPropInfo*, TPersistent*, TObject*>> assigns;
  if (!replaces.empty()) {
    try {
      copy = ReadCopy(Target);
    } catch (const Exception&) {
      return false;
    }
    auto* root = dynamic_cast<TComponent*>(copy.get());
    for (const TReplace& r : replaces) {
      TComponent* twin = r.Instance == FRoot ? root : root->FindComponent(r.Instance->Name());
      TPersistent* owner = nullptr;
      TPersistent* twinOwner = nullptr;
      const TPropInfo* p = ReplaceableOwner(r.Instance, r.Path, owner);
      const TPropInfo* q = twin ? ReplaceableOwner(twin, r.Path, twinOwner) : nullptr;
      if (!p || !q || q != p) return false;
      assigns.emplace_back(p, owner, q->GetObj(twinOwner));
    }
  }
  // Components with nothing to read are left out, so that they are not
  // loaded again; a parent stays when something inside it changes.
  std::function<bool(TFormObject&)> prune = [&prune](TFormObject& node) {
    std::erase_if(node.Children, [&prune](TFormObject& child) { return !prune(child); });
    return !node.Properties.empty() || !node.Children.empty();
  };
  prune(partial);
  // Resets come before reads: resetting Left of a non-visual component zeroes Top as well, and a
  // Top that is read afterwards still gets its value. copy stays alive to the end of the function,
  // because content belongs to it.
  for (const auto& [p, owner, content] : assigns) p->SetObj(owner, content);
  for (const TChange& change : changes)
    for (const std::string& name : change.Reset) ResetProperty(change.Instance, name, true);
  ReadPartial(partial);
  return true;
}

// Replaces the components of the form but keeps the root object, so pointers to the form itself
// stay valid. Errors of design windows are held until the end, because leaving midway would leave
// a form with only part of its components.
void TFormDesigner::Rebuild(const TFormObject& Target) {
  // Design windows let go of what is freed before it goes.
  std::exception_ptr error;
  while (FRoot->ComponentCount() > 0) {
    TComponent* c = FRoot->Components(FRoot->ComponentCount() - 1);
    try {
      NotifyItemDeleted(this, c);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
    ForgetComponent(c);
    delete c;
  }
  // With the components gone, bare holds only the root's own properties, so the comparison yields
  // just what the root needs; the children are then read in full from Target.
  const TFormObject bare = WriteTree(FRoot);
  TFormObject partial;
  partial.ClassName = FRoot->ClassName();
  partial.Name = FRoot->Name();
  std::vector<std::string> reset;
  DiffProperties(bare, Target, partial.Properties, reset);
  for (const std::string& name : reset) ResetProperty(FRoot, name, true);
  partial.Children = Target.Children;
  ReadPartial(partial);
  for (TComponent* c : FRoot->ComponentList()) {
    try {
      NotifyItemInserted(this, c);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  if (error) std::rethrow_exception(error);
}

void TFormDesigner::ReadPartial(const TFormObject& Partial) {
  TReader reader;
  reader.ReadRootComponent(Partial, FRoot);
}

void TFormDesigner::ForgetComponent(TComponent* Component) {
  FOrigins.erase(Component);
  FSelection.Remove(Component);
}

// Selection

void TFormDesigner::SelectionChanged() {
  // The selection is written into the current state without an undo step. When the next edit
  // pushes FState, the stored state carries the selection from just before that edit, and undoing
  // it selects the same components again.
  FState.Selection.clear();
  for (TPersistent* p : FSelection.List())
    if (auto* c = dynamic_cast<TComponent*>(p)) FState.Selection.push_back(c->Name());
  NotifySelectionChanged(this, FSelection);
}

void TFormDesigner::SelectComponent(TPersistent* Instance) {
  FSelection.Clear();
  if (Instance) FSelection.Add(Instance);
  SelectionChanged();
}

void TFormDesigner::SetSelections(const TDesignerSelections& List) {
  FSelection = List;
  SelectionChanged();
}

void TFormDesigner::GetSelections(TDesignerSelections& List) const {
  List = FSelection;
}

void TFormDesigner::ClearSelection() {
  if (FSelection.Count() == 0) return;
  FSelection.Clear();
  SelectionChanged();
}

void TFormDesigner::Activate() {
  GActive = this;
}

std::vector<TComponent*> TFormDesigner::SelectedComponents() const {
  std::vector<TComponent*> out;
  for (TPersistent* p : FSelection.List())
    if (auto* c = dynamic_cast<TComponent*>(p); c && c != FRoot && c->Owner() == FRoot)
      out.push_back(c);
  return out;
}

TComponent* TFormDesigner::Component(const std::string& Name) const {
  if (!FRoot) return nullptr;
  if (SameText(FRoot->Name(), Name)) return FRoot;
  return FRoot->FindComponent(Name);
}

// Components

std::string TFormDesigner::UniqueName(const std::string& BaseName) const {
  std::string base = BaseName;
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  if (base.empty() || !IsValidIdent(base)) base = "Component";
  // The lowest free number wins: with Button1 and Button3 on the form, a TButton is called
  // Button2. Component also compares with the root's name, so the form's own name is not given
  // out.
  for (int i = 1;; ++i) {
    const std::string name = base + std::to_string(i);
    if (!Component(name)) return name;
  }
}

TComponent* TFormDesigner::CreateComponent(const TClassInfo* AClass, TComponent* Parent,
                                           int32_t Left, int32_t Top, int32_t Width,
                                           int32_t Height) {
  if (!AClass || !AClass->InheritsFrom(TComponent::ClassInfo()) || !AClass->CanCreate())
    throw Exception("Cannot create a component of this class");
  std::unique_ptr<TObject> made(AClass->Create(FRoot));
  auto* component = dynamic_cast<TComponent*>(made.get());
  component->SetName(UniqueName(AClass->Name()));
  component->SetParentComponent(Parent ? Parent : FRoot);
  TRect bounds;
  if (GetBounds(component, bounds)) {
    // SetBounds ends in Modified, which would record a step of its own; under Applying it does
    // not, and the single Modified below covers creation and placing together.
    Applying([&] {
      SetBounds(component, Left, Top, Width > 0 ? Width : bounds.Width(),
                Height > 0 ? Height : bounds.Height());
    });
  }
  made.release();
  NotifyItemInserted(this, component);
  Modified();
  SelectComponent(component);
  return component;
}

void TFormDesigner::DeleteSelection() {
  std::vector<TComponent*> doomed = SelectedComponents();
  if (doomed.empty()) return;
  // What a deleted component holds (a panel's controls) goes with it, first.
  auto inside = [this, &doomed](TComponent* c) {
    for (TComponent* p = c->GetParentComponent(); p && p != FRoot; p = p->GetParentComponent())
      if (std::find(doomed.begin(), doomed.end(), p) != doomed.end()) return true;
    return false;
  };
  std::vector<TComponent*> held;
  for (TComponent* c : FRoot->ComponentList())
    if (std::find(doomed.begin(), doomed.end(), c) == doomed.end() && inside(c)) held.push_back(c);
  doomed.insert(doomed.begin(), held.rbegin(), held.rend());
  std::exception_ptr error;
  // Design windows hear of a component while it still exists, and it is deleted even when one of
  // them raises. Modified comes once after the loop, so one undo brings back the whole group.
  for (TComponent* c : doomed) {
    try {
      NotifyItemDeleted(this, c);
    } catch (...) {
      if (!error) error = std::current_exception();
    }
    ForgetComponent(c);
    delete c;
  }
  Modified();
  SelectionChanged();
  if (error) std::rethrow_exception(error);
}

void TFormDesigner::GetMethods(std::type_index Signature,
                               const std::function<void(const std::string&)>& Proc) const {
  if (!FRoot) return;
  std::set<std::string> names;
  for (const THandlerInfo& h : PublishedProperties(FRoot).Handlers())
    if (h.Signature == Signature) names.insert(h.Name);
  std::vector<TComponent*> all{FRoot};
  all.insert(all.end(), FRoot->ComponentList().begin(), FRoot->ComponentList().end());
  for (TComponent* c : all)
    for (const TPropInfo& p : PublishedProperties(c).Properties())
      if (p.Kind == tkMethod && p.Signature == Signature) {
        const std::string name = p.GetMethodName(c);
        if (!name.empty()) names.insert(name);
      }
  std::vector<std::string> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
  for (const std::string& n : sorted) Proc(n);
}

void TFormDesigner::EditCollection(TPersistent* Instance, TCollection* Collection,
                                   const std::string& PropertyName) {
  if (!CollectionEditor())
    throw Exception("No collection editor is available to edit " + PropertyName);
  CollectionEditor()(this, Instance, Collection, PropertyName);
}

// Bounds

bool TFormDesigner::GetBounds(TComponent* Component, TRect& Bounds) {
  if (auto* control = dynamic_cast<TControl*>(Component)) {
    Bounds = control->BoundsRect();
    return true;
  }
  if (!Component || !Component->Owner()) return false;
  // Left is in the low 16 bits and Top in the high 16, both signed: 0x0010FFF8 gives Left -8 and
  // Top 16. The casts to int16_t restore the sign.
  const int32_t info = Component->DesignInfo();
  const int32_t left = static_cast<int16_t>(info & 0xFFFF);
  const int32_t top = static_cast<int16_t>(info >> 16);
  Bounds = Rect(left, top, left + NonVisualSize, top + NonVisualSize);
  return true;
}

namespace {

// Moves a component to (Left, Top) keeping its size; a non-visual one keeps
// its place in DesignInfo, which holds 16 bits each.
void PlaceAt(TComponent* c, int32_t Left, int32_t Top) {
  if (auto* control = dynamic_cast<TControl*>(c)) {
    control->SetBounds(Left, Top, control->Width(), control->Height());
    return;
  }
  // Out-of-range values stop at the 16-bit limits instead of wrapping round: 40000 becomes 32767.
  // The step through uint16_t keeps the sign bits of a negative Left out of the half that holds
  // Top.
  const auto clamp = [](int32_t v) {
    return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
  };
  c->SetDesignInfo(static_cast<int32_t>(static_cast<uint32_t>(clamp(Left)) |
                                        (static_cast<uint32_t>(clamp(Top)) << 16)));
}

}  // namespace

std::vector<std::pair<TComponent*, TRect>> TFormDesigner::PlacedSelection() const {
  std::vector<std::pair<TComponent*, TRect>> out;
  for (TComponent* c : SelectedComponents()) {
    TRect bounds;
    if (GetBounds(c, bounds)) out.emplace_back(c, bounds);
  }
  return out;
}

void TFormDesigner::SetGridSize(int32_t Value) {
  // Snapped divides by the grid size, so zero must not get in.
  if (Value < 1) throw Exception("The value can not be less than 1");
  FGridSize = Value;
}

int32_t TFormDesigner::Snapped(int32_t Value) const {
  // Rounds to the nearest grid line, halves upward: with a grid of 8, 11 gives 8, 12 gives 16 and
  // -12 gives -8. floor keeps the rule the same below zero, where a cast alone would round toward
  // zero.
  const double cells = std::floor(static_cast<double>(Value) / FGridSize + 0.5);
  return static_cast<int32_t>(cells) * FGridSize;
}

void TFormDesigner::SetBounds(TComponent* Component, int32_t Left, int32_t Top, int32_t Width,
                              int32_t Height, bool Snap) {
  TRect bounds;
  if (!GetBounds(Component, bounds)) return;
  if (Snap && FSnapToGrid) {
    // The edges are snapped, not the size, so that right and bottom lie on grid lines as well.
    // With a grid of 8, Left 3 and Width 10 give edges 0 and 16, hence Width 16. Both must be
    // computed before Left and Top are overwritten; the minimum of 1 serves edges that snap to the
    // same line.
    const int32_t right = Snapped(Left + Width);
    const int32_t bottom = Snapped(Top + Height);
    Left = Snapped(Left);
    Top = Snapped(Top);
    Width = std::max(right - Left, 1);
    Height = std::max(bottom - Top, 1);
  }
  if (auto* control = dynamic_cast<TControl*>(Component))
    control->SetBounds(Left, Top, std::max(Width, 1), std::max(Height, 1));
  else
    PlaceAt(Component, Left, Top);
  Modified();
}

void TFormDesigner::MoveSelection(int32_t DX, int32_t DY, bool Snap) {
  const auto placed = PlacedSelection();
  if (placed.empty()) return;
  // The first one snaps; the others keep their places relative to it.
  if (Snap && FSnapToGrid) {
    // With a grid of 8, a first component at 13 moved by 5 would land on 18; it snaps to 16, so DX
    // becomes 3 for the whole selection.
    const TRect& first = placed[0].second;
    DX = Snapped(first.Left + DX) - first.Left;
    DY = Snapped(first.Top + DY) - first.Top;
  }
  if (DX == 0 && DY == 0) return;
  for (const auto& [c, bounds] : placed) PlaceAt(c, bounds.Left + DX, bounds.Top + DY);
  Modified();
}

void TFormDesigner::ResizeSelection(int32_t DW, int32_t DH, bool Snap) {
  bool changed = false;
  for (TComponent* c : SelectedComponents()) {
    // Non-visual components have the size of their icon.
    auto* control = dynamic_cast<TControl*>(c);
    if (!control) continue;
    int32_t width = control->Width() + DW;
    int32_t height = control->Height() + DH;
    if (Snap && FSnapToGrid) {
      // The right edge snaps, not the width: with a grid of 8, Left 3 and a wanted width of 24 end
      // at 27, which snaps to 24 and gives a width of 21. A direction with no change asked is not
      // snapped, so widening does not alter an off-grid height.
      if (DW) width = Snapped(control->Left() + width) - control->Left();
      if (DH) height = Snapped(control->Top() + height) - control->Top();
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == control->Width() && height == control->Height()) continue;
    control->SetBounds(control->Left(), control->Top(), width, height);
    changed = true;
  }
  if (changed) Modified();
}

void TFormDesigner::AlignSelection(TAlignKind Kind) {
  auto placed = PlacedSelection();
  if (placed.size() < 2) return;
  const TRect first = placed[0].second;
  if (Kind == akSpaceHorz || Kind == akSpaceVert) {
    const bool horz = Kind == akSpaceHorz;
    // Spacing goes by the order on the form, not the order of selection. The outer two stay where
    // they are and those between them move, so fewer than three leave nothing to do.
    std::stable_sort(placed.begin(), placed.end(), [horz](const auto& a, const auto& b) {
      return horz ? a.second.Left < b.second.Left : a.second.Top < b.second.Top;
    });
    if (placed.size() < 3) return;
    int64_t sizes = 0;
    for (const auto& p : placed) sizes += horz ? p.second.Width() : p.second.Height();
    const int64_t span = horz ? placed.back().second.Right - placed[0].second.Left
                              : placed.back().second.Bottom - placed[0].second.Top;
    const int64_t gaps = static_cast<int64_t>(placed.size()) - 1;
    // What the sizes leave of the span; it turns negative when the components overlap, and the
    // overlap is then spread evenly. Widths of 10 at 0, 15 and 50 span 60, leave 30 free and put
    // the middle one at 25. With 31 free, the two gaps would be 15 and 16.
    const int64_t free = span - sizes;
    int64_t pos = horz ? placed[0].second.Left : placed[0].second.Top;
    for (size_t i = 0; i < placed.size(); ++i) {
      const auto& [c, b] = placed[i];
      // Rounding goes into the gaps from the left, so the last stays put.
      if (i > 0)
        pos += free * static_cast<int64_t>(i) / gaps - free * static_cast<int64_t>(i - 1) / gaps;
      if (horz)
        PlaceAt(c, static_cast<int32_t>(pos), b.Top);
      else
        PlaceAt(c, b.Left, static_cast<int32_t>(pos));
      pos += horz ? b.Width() : b.Height();
    }
    Modified();
    return;
  }
  for (size_t i = 1; i < placed.size(); ++i) {
    const auto& [c, b] = placed[i];
    switch (Kind) {
      case akLefts:
        PlaceAt(c, first.Left, b.Top);
        break;
      case akRights:
        PlaceAt(c, first.Right - b.Width(), b.Top);
        break;
      case akTops:
        PlaceAt(c, b.Left, first.Top);
        break;
      case akBottoms:
        PlaceAt(c, b.Left, first.Bottom - b.Height());
        break;
      case akHorzCenters:
        // A first component at 10 with width 50 and another 20 wide give 10 + 15 = 25.
        PlaceAt(c, first.Left + (first.Width() - b.Width()) / 2, b.Top);
        break;
      case akVertCenters:
        PlaceAt(c, b.Left, first.Top + (first.Height() - b.Height()) / 2);
        break;
      default:
        break;
    }
  }
  Modified();
}

// Stacking

std::vector<TComponent*> TFormDesigner::SelectedInStackOrder() const {
  std::vector<TComponent*> out = SelectedComponents();
  std::stable_sort(out.begin(), out.end(), [](TComponent* a, TComponent* b) {
    return a->ComponentIndex() < b->ComponentIndex();
  });
  return out;
}

void TFormDesigner::BringToFront() {
  const std::vector<TComponent*> moving = SelectedInStackOrder();
  if (moving.empty()) return;
  // Moved in stack order, the selected ones keep their order among themselves: from A B C D E with
  // B and D selected, B goes to the end, then D, which gives A C E B D.
  for (TComponent* c : moving) c->SetComponentIndex(FRoot->ComponentCount() - 1);
  Restack();
}

void TFormDesigner::SendToBack() {
  const std::vector<TComponent*> moving = SelectedInStackOrder();
  if (moving.empty()) return;
  for (size_t i = 0; i < moving.size(); ++i) moving[i]->SetComponentIndex(static_cast<int>(i));
  Restack();
}

void TFormDesigner::Restack() {
  // Hosts stack their clients in the order they were read: the form is read
  // anew in its new order, as opening the saved file would.
  const TState now = CaptureState();
  // FState still has the order from before the move; equal trees mean that the selection was
  // already in place, and the form need not be read anew.
  if (FormObjectsEqual(now.Tree, FState.Tree)) return;
  Applying([&] { Rebuild(now.Tree); });
  // Rebuild has freed the components and with them the origins and the selection; now was captured
  // before that and gives both back by name. FState has not been touched yet, so Modified records
  // the change of order as one step.
  TakeNamesBack(now);
  Modified();
  SelectionChanged();
}

// Clipboard

std::string TFormDesigner::CopySelection() const {
  const TFormObject tree = WriteTree(FRoot);
  const std::vector<TComponent*> selected = SelectedComponents();
  std::string text;
  for (TComponent* c : selected) {
    // What a selected parent holds comes with it.
    bool inside = false;
    for (TComponent* p = c->GetParentComponent(); p && p != FRoot; p = p->GetParentComponent())
      if (std::find(selected.begin(), selected.end(), p) != selected.end()) inside = true;
    if (inside) continue;
    if (const TFormObject* node = FindNode(tree, c->Name())) text += WriteTextForm(*node);
  }
  return text;
}

std::string TFormDesigner::CutSelection() {
  std::string text = CopySelection();
  DeleteSelection();
  return text;
}

void TFormDesigner::Paste(const std::string& Text) {
  // The objects of the text as the children of one root.
  const TFormObject pasted = ReadTextForm("object Clipboard: TComponent\n" + Text + "\nend\n");
  std::vector<std::string> names;
  CollectNames(pasted, names);
  // New names where the form has them already, or the text twice.
  std::map<std::string, std::string> renamed;
  // Names compare without regard to case, so taken and renamed are keyed in lower case. UniqueName
  // cannot serve here, as it knows nothing of the names in the text. Pasting Button1 into a form
  // that has Button1 and Button2 gives Button3.
  std::set<std::string> taken;
  for (const std::string& name : names) {
    std::string lower = Lower(name);
    if (!Component(name) && !taken.count(lower)) {
      taken.insert(lower);
      continue;
    }
    const TFormObject* node = FindNode(pasted, name);
    std::string base = node ? node->ClassName : std::string("TComponent");
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
    for (int i = 1;; ++i) {
      const std::string candidate = base + std::to_string(i);
      if (!Component(candidate) && !taken.count(Lower(candidate))) {
        renamed[lower] = candidate;
        taken.insert(Lower(candidate));
        break;
      }
    }
  }
  std::set<std::string> pastedNames;
  for (const std::string& name : names) {
    auto it = renamed.find(Lower(name));
    pastedNames.insert(Lower(it == renamed.end() ? name : it->second));
  }
  // Renames the objects and the references among them, so that a pasted button points to the
  // pasted menu rather than to the original. References are recognised through the published
  // property of the class; an identifier of another kind, such as an enumeration value, stays as
  // it is.
  std::function<void(TFormObject&)> fix = [&](TFormObject& node) {
    if (auto it = renamed.find(Lower(node.Name)); it != renamed.end()) node.Name = it->second;
    const TClassInfo* cls = GetClass(node.ClassName);
    std::vector<TFormProperty> kept;
    for (TFormProperty& p : node.Properties) {
      const TPropInfo* info = ResolveClassPath(cls, p.Name);
      if (info && info->Kind == tkComponent && p.Value.Type == vaIdent) {
        std::string target = p.Value.Str;
        if (auto it = renamed.find(Lower(target)); it != renamed.end()) target = it->second;
        // A reference to something neither the form nor the text has goes.
        if (!pastedNames.count(Lower(target)) && !Component(target)) continue;
        p.Value.Str = target;
      }
      kept.push_back(std::move(p));
    }
    node.Properties = std::move(kept);
    for (TFormObject& child : node.Children) fix(child);
  };
  TFormObject partial;
  partial.ClassName = FRoot->ClassName();
  partial.Name = FRoot->Name();
  partial.Children = pasted.Children;
  for (TFormObject& child : partial.Children) fix(child);
  // The whole text is read before the first notice, so design windows hear of a component when the
  // others pasted with it exist too.
  Applying([&] { ReadPartial(partial); });
  TDesignerSelections selection;
  std::vector<std::string> added;
  for (const TFormObject& child : partial.Children) {
    added.push_back(child.Name);
    CollectNames(child, added);
  }
  for (const std::string& name : added)
    if (TComponent* c = Component(name)) NotifyItemInserted(this, c);
  for (const TFormObject& child : partial.Children)
    if (TComponent* c = Component(child.Name)) selection.Add(c);
  // Modified comes first: SetSelections then writes the new selection into the state that Modified
  // has just captured.
  Modified();
  SetSelections(selection);
}

// Saving

std::unique_ptr<TObject> TFormDesigner::ReadCopy(const TFormObject& Tree) const {
  // A fresh form read from Tree, apart from the live one and without notices to design windows.
  // The class name is swapped as in Load, because Tree may bear the application's own class.
  std::unique_ptr<TObject> made(FRoot->ClassType()->Create(nullptr));
  auto* root = dynamic_cast<TComponent*>(made.get());
  root->SetDesigning(true);
  TFormObject readable = Tree;
  readable.ClassName = root->ClassName();
  TReader reader;
  reader.ReadRootComponent(readable, root);
  return made;
}

bool TFormDesigner::ReadsBackAs(const TFormObject& Tree, const TFormObject& Live) const {
  try {
    const std::unique_ptr<TObject> copy = ReadCopy(Tree);
    return FormObjectsEqual(WriteTree(dynamic_cast<TComponent*>(copy.get())), Live);
  } catch (const Exception&) {
    return false;
  }
}

std::vector<uint8_t> TFormDesigner::SavedBytes() const {
  const TFormObject live = WriteTree(FRoot);
  std::map<std::string, std::string> identity;
  // The old bytes serve unchanged only if nothing was edited and the components still bear the
  // names of the file. The identity map checks the second: Button1 renamed to OkButton gives
  // OkButton -> Button1 in OriginsByName, which differs from Button1 -> Button1.
  for (const auto& [component, origin] : FOrigins) identity[origin] = origin;
  if (!FOriginalBytes.empty() && FormObjectsEqual(live, FBaseline) && OriginsByName() == identity)
    return FOriginalBytes;
  TFormObject current = live;
  // live keeps the class name the designer works with, since ReadsBackAs compares against it; the
  // trees to be merged get the file's own, so that the class does not show up as a change.
  current.ClassName = FRootClassName;
  TFormObject baseline = FBaseline;
  baseline.ClassName = FRootClassName;
  TFormObject merged = MergeFormChanges(FOriginal, baseline, current, OriginsByName());
  merged.ClassName = FRootClassName;
  // What the file keeps of its own must not change what it says: a merge
  // that would not read back as the form is replaced by the form as written.
  if (!ReadsBackAs(merged, live)) merged = current;
  if (FFormat == sofBinary) return WriteBinaryForm(merged);
  std::optional<std::string> patched;
  if (!FOriginalBytes.empty())
    patched =
        PatchTextForm(std::string(FOriginalBytes.begin(), FOriginalBytes.end()), FOriginal, merged);
  const std::string text = patched ? *patched : WriteTextForm(merged);
  return std::vector<uint8_t>(text.begin(), text.end());
}

void TFormDesigner::Save() {
  if (FFileName.empty()) throw EWriteError("The form has no file yet: save it as a new file");
  SaveAs(FFileName, FFormat);
}

void TFormDesigner::SaveAs(const std::string& Path, TStreamOriginalFormat Format) {
  const TStreamOriginalFormat format = Format == sofUnknown ? FFormat : Format;
  const TStreamOriginalFormat oldFormat = FFormat;
  // SavedBytes chooses the output by FFormat, so the new format is set beforehand and taken back
  // when writing fails.
  FFormat = format;
  std::vector<uint8_t> bytes;
  try {
    // Another format keeps nothing of the file's own form.
    if (format != oldFormat) FOriginalBytes.clear();
    bytes = SavedBytes();
    WriteFileAtomically(Path, bytes);
  } catch (...) {
    FFormat = oldFormat;
    throw;
  }
  // What is saved is the file from now on: names, tree and bytes.
  TMemoryStream stream(bytes);
  // Read back from the bytes rather than taken from the merge, so that later merges and patches
  // start from what the file really says.
  FOriginal = ReadFormObject(stream);
  FOriginalBytes = std::move(bytes);
  FBaseline = WriteTree(FRoot);
  std::map<std::string, std::string> renamedInFile;  // old origin -> name in the new file
  // The stored undo states still name origins of the old file. With Button1 renamed to OkButton
  // and saved, an undo state's Button1 -> Button1 becomes Button1 -> OkButton; after undoing, the
  // next save knows Button1 as the file's OkButton. Origins of components no longer on the form
  // are dropped, as the new file does not hold them.
  for (auto& [component, origin] : FOrigins) renamedInFile[origin] = component->Name();
  auto translate = [&renamedInFile](TState& s) {
    std::map<std::string, std::string> origins;
    for (const auto& [name, origin] : s.Origins)
      if (auto it = renamedInFile.find(origin); it != renamedInFile.end())
        origins[name] = it->second;
    s.Origins = std::move(origins);
  };
  for (TState& s : FUndo) translate(s);
  for (TState& s : FRedo) translate(s);
  FOrigins.clear();
  for (TComponent* c : FRoot->ComponentList()) FOrigins[c] = c->Name();
  FFileName = Path;
  // Captured after the origins are reset, so that the saved state matches them and undoing back to
  // it clears the modified mark.
  FState = CaptureState();
  FSavedState = FState;
  FModified = false;
}

}  // namespace vitrel
