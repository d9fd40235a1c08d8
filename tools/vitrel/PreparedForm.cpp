/*
 * Makes a parsed form tree readable by a program that lacks the application's own classes.
 * PrepareForm comes first: it gives the root a class this program has and takes out event handlers
 * that class cannot provide. LeaveOutUnknownClasses is a separate step on the result, dropping
 * components of unregistered classes and then the references to them. Both change only the tree
 * they hold and report what went, as Handlers or as lines of text.
 */
#include "PreparedForm.h"

#include <algorithm>

#include "FormClasses.h"
#include "platform/controls/CustomForm.h"
#include "platform/framework/ClassRegistry.h"
#include "platform/framework/PropInfo.h"

namespace vitrel::tool {

namespace {

// The published property a dotted name ends at, through sub-objects; null
// when the tables do not lead there (the reader reports that itself).
const TPropInfo* ResolveProperty(const TClassInfo* Class, const std::string& Name) {
  size_t start = 0;
  while (Class) {
    const size_t dot = Name.find('.', start);
    // For Font.Color the first round finds Font and moves on to its class; the second finds Color,
    // sees no further dot and returns it.
    const TPropInfo* p = PublishedProperties(Class).Find(Name.substr(start, dot - start));
    if (!p || dot == std::string::npos) return p;
    // Only a sub-object has properties of its own to go on with.
    if (p->Kind != tkClass) return nullptr;
    Class = p->ClassType;
    start = dot + 1;
  }
  return nullptr;
}

// Each handler taken out is recorded under its dotted path, such as Form1.Play.OnClick. An object
// of an unknown class keeps its properties, since nothing tells which are events, but its children
// are still visited.
void Unbind(TFormObject& Object, const TClassInfo* Class, const TClassInfo* FormClass,
            const std::string& Path, std::vector<UnboundHandler>& Handlers) {
  if (Class) {
    std::erase_if(Object.Properties, [&](const TFormProperty& p) {
      if (p.Value.Type != vaIdent) return false;
      const TPropInfo* info = ResolveProperty(Class, p.Name);
      if (!info || info->Kind != tkMethod) return false;
      const THandlerInfo* own = PublishedProperties(FormClass).FindHandler(p.Value.Str);
      // A handler stays only when the form class has one of that name with the event's own
      // signature; the name alone is not enough.
      if (own && own->Signature == info->Signature) return false;
      Handlers.push_back({Path + "." + p.Name, p.Value.Str});
      return true;
    });
  }
  for (TFormObject& child : Object.Children)
    Unbind(child, GetClass(child.ClassName), FormClass, Path + "." + child.Name, Handlers);
}

std::string PlaceText(const std::string& Path, const TFormPlace& Place) {
  if (Place.Line > 0) return Path + ":" + std::to_string(Place.Line);
  if (Place.Offset > 0) return Path + ": offset " + std::to_string(Place.Offset);
  return Path;
}

void CollectNames(const TFormObject& Object, std::vector<std::string>& Names) {
  if (!Object.Name.empty()) Names.push_back(Object.Name);
  for (const TFormObject& child : Object.Children) CollectNames(child, Names);
}

void RemoveUnknown(TFormObject& Object, const std::string& Path, const std::string& Where,
                   std::vector<std::string>& Removed, std::vector<std::string>& Lines) {
  std::erase_if(Object.Children, [&](const TFormObject& child) {
    if (GetClass(child.ClassName)) return false;
    std::string line = PlaceText(Where, child.Place) + ": " + Path + "." + child.Name + ": Class " +
                       child.ClassName + " not found; left out";
    const size_t inside = child.Children.size();
    if (inside > 0)
      line += " with the " + std::to_string(inside) + " component" + (inside == 1 ? "" : "s") +
              " it holds";
    Lines.push_back(std::move(line));
    // The whole branch goes, so the names of everything inside it are collected too: a reference
    // to a nested component would otherwise be left pointing nowhere.
    CollectNames(child, Removed);
    return true;
  });
  // Runs after the erase, so it visits only the children that stay.
  for (TFormObject& child : Object.Children)
    RemoveUnknown(child, Path + "." + child.Name, Where, Removed, Lines);
}

// References to what was left out would stop the reader; they go too.
void RemoveReferences(TFormObject& Object, const TClassInfo* Class, const std::string& Path,
                      const std::string& Where, const std::vector<std::string>& Removed,
                      std::vector<std::string>& Lines) {
  if (Class) {
    std::erase_if(Object.Properties, [&](const TFormProperty& p) {
      if (p.Value.Type != vaIdent) return false;
      const TPropInfo* info = ResolveProperty(Class, p.Name);
      if (!info || info->Kind != tkComponent) return false;
      std::string target = p.Value.Str;
      // Only the part after the last dot is compared, so Form2.Icons matches a removed Icons.
      if (const size_t dot = target.rfind('.'); dot != std::string::npos)
        target = target.substr(dot + 1);
      if (std::none_of(Removed.begin(), Removed.end(),
                       [&](const std::string& r) { return SameText(r, target); }))
        return false;
      Lines.push_back(PlaceText(Where, p.Place) + ": " + Path + "." + p.Name + ": refers to " +
                      p.Value.Str + ", which is left out");
      return true;
    });
  }
  for (TFormObject& child : Object.Children)
    RemoveReferences(child, GetClass(child.ClassName), Path + "." + child.Name, Where, Removed,
                     Lines);
}

}  // namespace

PreparedForm PrepareForm(TFormObject Tree, const TClassInfo* FormClass) {
  if (!FormClass) FormClass = TStandInForm::ClassInfo();
  PreparedForm prepared;
  // Kept before ClassName is overwritten below; it stands in for a missing root name and appears
  // in messages.
  prepared.RootClass = Tree.ClassName;
  const TClassInfo* root = GetClass(Tree.ClassName);
  // An unregistered root is taken for an application's form. A registered class that is no form,
  // such as an image list read on its own, keeps its class.
  if (!root || root->InheritsFrom(TCustomForm::ClassInfo())) {
    Tree.ClassName = FormClass->Name();
    prepared.IsForm = true;
    root = FormClass;
  }
  Unbind(Tree, root, FormClass, Tree.Name.empty() ? prepared.RootClass : Tree.Name,
         prepared.Handlers);
  prepared.Tree = std::move(Tree);
  return prepared;
}

std::vector<std::string> LeaveOutUnknownClasses(PreparedForm& Form, const std::string& Path) {
  std::vector<std::string> lines;
  std::vector<std::string> removed;
  const std::string rootName = Form.Tree.Name.empty() ? Form.RootClass : Form.Tree.Name;
  RemoveUnknown(Form.Tree, rootName, Path, removed, lines);
  // A component without a name cannot be referred to, so with no names collected the second pass
  // has nothing to find.
  if (!removed.empty())
    RemoveReferences(Form.Tree, GetClass(Form.Tree.ClassName), rootName, Path, removed, lines);
  return lines;
}

}  // namespace vitrel::tool
