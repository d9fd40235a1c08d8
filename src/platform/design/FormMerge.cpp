#include "platform/design/FormMerge.h"

#include <algorithm>

#include "platform/framework/Object.h"

namespace vitrel {

namespace {

using TProps = std::vector<TFormProperty>;

const TFormProperty* FindProp(const TProps& list, const std::string& name) {
  for (const TFormProperty& p : list)
    if (SameText(p.Name, name)) return &p;
  return nullptr;
}

long IndexOf(const TProps& list, const std::string& name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (SameText(list[i].Name, name)) return static_cast<long>(i);
  return -1;
}

const TFormObject* FindChild(const TFormObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (const TFormObject& c : parent->Children)
    if (SameText(c.Name, name)) return &c;
  return nullptr;
}

TProps MergeProperties(const TProps& original, const TProps& baseline, const TProps& current) {
  TProps out = original;
  // Changed or new in Current, in Current's order.
  for (size_t ci = 0; ci < current.size(); ++ci) {
    const TFormProperty& c = current[ci];
    const TFormProperty* b = FindProp(baseline, c.Name);
    if (b && FormValuesEqual(b->Value, c.Value)) continue;
    const long at = IndexOf(out, c.Name);
    if (at >= 0) {
      // A file may name a property twice (the last one counts): the change
      // takes the first place and the others go.
      out[static_cast<size_t>(at)].Value = c.Value;
      for (size_t k = out.size(); k-- > static_cast<size_t>(at) + 1;)
        if (SameText(out[k].Name, c.Name)) out.erase(out.begin() + static_cast<long>(k));
      continue;
    }
    // A new one goes after the nearest property before it in Current that
    // the output has, else first.
    size_t insert = 0;
    for (size_t k = ci; k-- > 0;) {
      const long before = IndexOf(out, current[k].Name);
      if (before >= 0) {
        insert = static_cast<size_t>(before) + 1;
        break;
      }
    }
    out.insert(out.begin() + static_cast<long>(insert), c);
  }
  // Gone from Current (back to its default): gone from the file too.
  for (const TFormProperty& b : baseline)
    if (!FindProp(current, b.Name))
      std::erase_if(out, [&b](const TFormProperty& p) { return SameText(p.Name, b.Name); });
  return out;
}

TFormObject MergeObject(const TFormObject& original, const TFormObject* baseline,
                        const TFormObject& current,
                        const std::map<std::string, std::string>& origins) {
  static const TFormObject empty;
  TFormObject out = original;
  out.Name = current.Name;
  out.Properties = MergeProperties(
      original.Properties, baseline ? baseline->Properties : empty.Properties, current.Properties);
  out.Children.clear();
  for (const TFormObject& child : current.Children) {
    auto origin = origins.find(child.Name);
    const TFormObject* o = origin == origins.end() ? nullptr : FindChild(&original, origin->second);
    if (!o) {
      out.Children.push_back(child);
      continue;
    }
    out.Children.push_back(MergeObject(*o, FindChild(baseline, origin->second), child, origins));
  }
  return out;
}

}  // namespace

TFormObject MergeFormChanges(const TFormObject& Original, const TFormObject& Baseline,
                             const TFormObject& Current,
                             const std::map<std::string, std::string>& Origins) {
  return MergeObject(Original, &Baseline, Current, Origins);
}

}  // namespace vitrel
