/*
 * Turns a parsed tree into one the reader here can build. PrepareForm swaps the class of a form
 * root for TStandInForm, then Unbind walks the tree, asks ResolveProperty which identifiers name
 * event handlers, and moves those into Handlers. The tree is taken by value, so a caller that
 * passes a copy keeps its own handlers.
 */
#include "PreparedForm.h"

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
    // For "A.B.C", A and B must be class properties and C is returned. Without a further dot the
    // count runs past the end, and substr takes the rest.
    const TPropInfo* p = PublishedProperties(Class).Find(Name.substr(start, dot - start));
    if (!p || dot == std::string::npos) return p;
    if (p->Kind != tkClass) return nullptr;
    Class = p->ClassType;
    start = dot + 1;
  }
  return nullptr;
}

void Unbind(TFormObject& Object, const TClassInfo* Class, const std::string& Path,
            std::vector<UnboundHandler>& Handlers) {
  if (Class) {
    std::erase_if(Object.Properties, [&](const TFormProperty& p) {
      if (p.Value.Type != vaIdent) return false;
      const TPropInfo* info = ResolveProperty(Class, p.Name);
      // An identifier may also be an enumeration value or a component name, so only one that lands
      // on a method property is removed.
      if (!info || info->Kind != tkMethod) return false;
      Handlers.push_back({Path + "." + p.Name, p.Value.Str});
      return true;
    });
  }
  for (TFormObject& child : Object.Children)
    Unbind(child, GetClass(child.ClassName), Path + "." + child.Name, Handlers);
}

}  // namespace

PreparedForm PrepareForm(TFormObject Tree) {
  PreparedForm prepared;
  prepared.RootClass = Tree.ClassName;
  const TClassInfo* root = GetClass(Tree.ClassName);
  if (!root || root->InheritsFrom(TCustomForm::ClassInfo())) {
    Tree.ClassName = TStandInForm::ClassInfo()->Name();
    prepared.IsForm = true;
    root = TStandInForm::ClassInfo();
  }
  Unbind(Tree, root, Tree.Name.empty() ? prepared.RootClass : Tree.Name, prepared.Handlers);
  prepared.Tree = std::move(Tree);
  return prepared;
}

}  // namespace vitrel::tool
