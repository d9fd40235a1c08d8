/*
 * Cuts the original text into lines, gives every object and property of the tree read from it a
 * run of those lines, then walks the changed tree and copies the runs of what stayed equal while
 * generating text for the rest. Map has to succeed before Write, which finds objects by header
 * line in the table Map fills. That table points into the original tree, so the tree must outlive
 * the patcher. PatchTextForm reads the result back and gives none if it differs from the wanted
 * tree.
 */
#include "platform/design/FormTextPatch.h"

#include <map>
#include <vector>

#include "platform/framework/Exceptions.h"
#include "platform/framework/FormText.h"

namespace vitrel {

namespace {

// A run of whole lines of the original text, [First, Last], 1-based.
struct TSpan {
  int First = 0;
  int Last = -1;
};

struct TObjectLines {
  const TFormObject* Object = nullptr;
  TSpan Header;
  TSpan Footer;                     // "end" and the blank lines after it
  std::map<int, TSpan> Properties;  // by the property's first line
};

class TPatcher {
 public:
  // Each stored line keeps its own break, so joining runs gives back the exact bytes; the last
  // line may have none.
  TPatcher(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      end = end == std::string::npos ? text.size() : end + 1;
      FLines.push_back(text.substr(start, end - start));
      start = end;
    }
    // The first line alone decides the break for generated lines, while copied lines keep whatever
    // they had.
    FBreak = !FLines.empty() && FLines[0].size() >= 2 &&
                     FLines[0].compare(FLines[0].size() - 2, 2, "\r\n") == 0
                 ? "\r\n"
                 : "\n";
  }

  // The last line that is not blank is taken as the root's "end". With 10 lines of which 9 and 10
  // are blank, End is 8 and the footer runs from 8 to 10.
  bool Map(const TFormObject& root) {
    int last = static_cast<int>(FLines.size());
    while (last > 0 && Blank(last)) --last;
    return MapObject(root, static_cast<int>(FLines.size()), last);
  }

  std::string Write(const TFormObject& root) {
    std::string out;
    WriteObject(root, "", out);
    return out;
  }

 private:
  bool Blank(int line) const {
    for (char c : FLines[static_cast<size_t>(line - 1)])
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
  }

  // The object spans up to Limit; its "end" is on line End.
  bool MapObject(const TFormObject& o, int Limit, int End) {
    const int header = o.Place.Line;
    // Fails for an object without a line, one whose header is not above its "end", or a header
    // line another object already holds.
    if (header < 1 || header >= End || FObjects.count(header)) return false;
    std::vector<int> starts;
    for (const TFormProperty& p : o.Properties) starts.push_back(p.Place.Line);
    for (const TFormObject& c : o.Children) starts.push_back(c.Place.Line);
    int previous = header;
    for (int s : starts) {
      // Starts must rise strictly, properties first and then children, or the runs would overlap.
      if (s <= previous || s >= End) return false;
      previous = s;
    }
    // End serves as a sentinel, so the last element also has a following start. A header on 1,
    // properties on 2 and 5 and End 7 give the runs 1-1, 2-4 and 5-6.
    starts.push_back(End);
    TObjectLines lines;
    lines.Object = &o;
    lines.Header = {header, starts[0] - 1};
    lines.Footer = {End, Limit};
    for (size_t i = 0; i < o.Properties.size(); ++i)
      lines.Properties[starts[i]] = {starts[i], starts[i + 1] - 1};
    for (size_t i = 0; i < o.Children.size(); ++i) {
      const size_t at = o.Properties.size() + i;
      const int limit = starts[at + 1] - 1;
      int end = limit;
      while (end > starts[at] && Blank(end)) --end;
      if (!MapObject(o.Children[i], limit, end)) return false;
    }
    FObjects[header] = std::move(lines);
    return true;
  }

  void Copy(const TSpan& span, std::string& out) const {
    for (int l = span.First; l <= span.Last; ++l) out += FLines[static_cast<size_t>(l - 1)];
  }

  std::string Indent(int line) const {
    const std::string& s = FLines[static_cast<size_t>(line - 1)];
    size_t n = 0;
    while (n < s.size() && (s[n] == ' ' || s[n] == '\t')) ++n;
    return s.substr(0, n);
  }

  // Lines of generated text, each given Indent in front and the file's breaks.
  void Emit(const std::string& text, const std::string& indent, size_t strip, std::string& out) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      // Strip drops that many leading characters; the min matters because substr throws when it
      // starts beyond the end of a shorter line.
      out += indent + line.substr(std::min(strip, line.size())) + FBreak;
      start = end + 1;
    }
  }

  // The writer takes whole objects only, so the property is wrapped in a throwaway one and its
  // lines are cut out again.
  void WriteProperty(const TFormProperty& p, const std::string& indent, std::string& out) {
    TFormObject holder;
    holder.ClassName = "T";
    holder.Name = "X";
    holder.Properties.push_back(p);
    std::string text = WriteTextForm(holder);
    // Between "object X: T" and "end", indented by two.
    const size_t first = text.find('\n') + 1;
    // Searched from the back, so that an "end" inside the property's own value is not mistaken for
    // the holder's.
    const size_t last = text.rfind("end\n");
    Emit(text.substr(first, last - first), indent, 2, out);
  }

  void WriteObject(const TFormObject& o, const std::string& indent, std::string& out) {
    // An element without a line, or with one not in the table, is new and is written whole with
    // its children.
    auto found = o.Place.Line > 0 ? FObjects.find(o.Place.Line) : FObjects.end();
    if (found == FObjects.end()) {
      Emit(WriteTextForm(o), indent, 0, out);
      return;
    }
    const TObjectLines& lines = found->second;
    const TFormObject& original = *lines.Object;
    const std::string own = Indent(lines.Header.First);
    if (o.Name == original.Name && o.ClassName == original.ClassName && o.Flags == original.Flags &&
        o.ChildPos == original.ChildPos) {
      Copy(lines.Header, out);
    } else {
      // A renamed object: its header anew, the header's own layout aside.
      TFormObject bare = o;
      // Emptied so that the writer spends no work on contents; only its first line is used.
      bare.Properties.clear();
      bare.Children.clear();
      std::string header = WriteTextForm(bare);
      header = header.substr(0, header.find('\n'));
      const std::string& first = FLines[static_cast<size_t>(lines.Header.First - 1)];
      // A byte order mark is part of the first line's text and would be lost with the replaced
      // header.
      const std::string bom = first.compare(0, 3, "\xEF\xBB\xBF") == 0 ? "\xEF\xBB\xBF" : "";
      out += bom + own + header + FBreak;
    }
    // New properties line up with the first original property, else with the first child, else two
    // spaces deeper than the header.
    const std::string inner =
        original.Properties.empty()
            ? (original.Children.empty() ? own + "  " : Indent(original.Children[0].Place.Line))
            : Indent(original.Properties[0].Place.Line);
    // The loop follows the changed tree, so a property removed from it is never visited and its
    // lines drop out.
    for (const TFormProperty& p : o.Properties) {
      auto span = p.Place.Line > 0 ? lines.Properties.find(p.Place.Line) : lines.Properties.end();
      const TFormProperty* was = nullptr;
      if (span != lines.Properties.end())
        for (const TFormProperty& q : original.Properties)
          if (q.Place.Line == p.Place.Line) was = &q;
      // The line only finds the candidate; name and value must agree too before the old text is
      // reused.
      if (was && was->Name == p.Name && FormValuesEqual(was->Value, p.Value))
        Copy(span->second, out);
      else
        WriteProperty(p, inner, out);
    }
    const std::string childIndent =
        original.Children.empty() ? inner : Indent(original.Children[0].Place.Line);
    for (const TFormObject& c : o.Children) WriteObject(c, childIndent, out);
    Copy(lines.Footer, out);
  }

  std::vector<std::string> FLines;
  std::string FBreak;
  std::map<int, TObjectLines> FObjects;  // by header line
};

}  // namespace

std::optional<std::string> PatchTextForm(const std::string& Text, const TFormObject& Original,
                                         const TFormObject& Output) {
  TPatcher patcher(Text);
  if (!patcher.Map(Original)) return std::nullopt;
  std::string patched;
  // A framework exception while writing or reading back counts as a failed patch, so the caller
  // gets none.
  try {
    patched = patcher.Write(Output);
    // Whatever the original's layout, the result must say exactly Output.
    if (!FormObjectsEqual(ReadTextForm(patched), Output)) return std::nullopt;
  } catch (const Exception&) {
    return std::nullopt;
  }
  return patched;
}

}  // namespace vitrel
