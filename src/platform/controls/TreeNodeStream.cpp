/*
 * Converts trees of TStoredTreeNode to and from four byte layouts. Reading starts in ReadNodeData
 * or ReadTreeData, which find out the format, and then alternates between ReadNodes for a list and
 * ReadNode for one node and its children. Lengths and counts are checked against the bytes left
 * before memory is set aside for them, and bad data ends in EReadError. Writing does not check the
 * texts: the caller first picks a format with FittingFormat, then passes it to WriteTreeNodes.
 */
#include "platform/controls/TreeNodeStream.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/Stream.h"
#include "platform/framework/Unicode.h"

namespace vitrel {

namespace {

// A node count cannot be negative, so this value in its place tells the tnfLclData form from
// tnfAnsiData.
constexpr int32_t kLclMagic = -7;
constexpr uint16_t kLclVersion = 2;

[[noreturn]] void CutShort() {
  throw EReadError("Tree nodes are cut short");
}

[[noreturn]] void Invalid() {
  throw EReadError("Invalid tree node data");
}

// Reads little-endian values and refuses to run past the end.
class TNodeReader {
 public:
  explicit TNodeReader(TStream& Stream) : FStream(Stream) {}

  int64_t Left() const { return FStream.Size() - FStream.Position(); }
  void Need(int64_t Bytes) const {
    // Refuses negative sizes too, so a signed length from the stream can be passed in directly.
    if (Bytes < 0 || Bytes > Left()) CutShort();
  }
  uint32_t U32() {
    uint8_t b[4];
    Bytes(b, 4);
    // Each byte is widened to unsigned before the shift, so a high top byte does not reach an
    // int's sign bit. The bytes F9 FF FF FF give 0xFFFFFFF9, which I32 returns as -7.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint16_t U16() {
    uint8_t b[2];
    Bytes(b, 2);
    return uint16_t(b[0] | b[1] << 8);
  }
  uint8_t U8() {
    uint8_t b;
    Bytes(&b, 1);
    return b;
  }
  void Bytes(void* Out, int64_t Count) {
    Need(Count);
    FStream.ReadBuffer(Out, Count);
  }

 private:
  TStream& FStream;
};

class TNodeWriter {
 public:
  explicit TNodeWriter(TStream& Stream) : FStream(Stream) {}
  void U32(uint32_t v) {
    // Splits by shifting, so the byte order in the stream does not depend on the machine's.
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    FStream.WriteBuffer(b, 4);
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    FStream.WriteBuffer(b, 2);
  }
  void U8(uint8_t v) { FStream.WriteBuffer(&v, 1); }
  void Bytes(const void* p, size_t n) { FStream.WriteBuffer(p, int64_t(n)); }

 private:
  TStream& FStream;
};

std::string Latin1ToUtf8(const std::string& s) {
  // Only sets the size: a signed char would widen byte E9 to FFE9, so the loop stores each unit
  // again through uint8_t. Latin-1 codes equal the first 256 Unicode ones, so no table is needed.
  std::u16string units(s.begin(), s.end());
  for (size_t i = 0; i < s.size(); ++i) units[i] = char16_t(uint8_t(s[i]));
  return Utf16ToUtf8(units);
}

// False when a character is outside Latin-1.
bool Utf8ToLatin1(const std::string& s, std::string& Out) {
  Out.clear();
  for (char16_t u : Utf8ToUtf16(s)) {
    // Surrogates lie above 0xFF as well, so a character that takes two UTF-16 units also fails.
    // Out then holds only the part before it.
    if (u > 0xFF) return false;
    Out += char(u);
  }
  return true;
}

// The smallest size a node of a form takes, which bounds a count by the bytes
// left.
int64_t MinNodeSize(TTreeNodeFormat Format) {
  switch (Format) {
    case tnfNodeData3:
      // The size field plus a node with empty text: four indexes, data and child count make 24,
      // the text length 1, and the expanded image index and enabled byte 5.
      return 4 + 30;
    case tnfNodeData1:
      return 4 + 25;
    case tnfAnsiData:
      return 4 + 25;
    case tnfLclData:
      // Six 32-bit numbers, the expanded byte and the 32-bit text length: 24 + 1 + 4.
      return 29;
  }
  return 1;
}

// Declared ahead because ReadNode and ReadNodes call each other.
void ReadNodes(TNodeReader& In, TTreeNodeFormat Format, int64_t Count, int Depth,
               std::vector<TStoredTreeNode>& Out);

// Fields that a form does not carry keep the defaults of TStoredTreeNode, such as Enabled true and
// Height 0.
void ReadNode(TNodeReader& In, TTreeNodeFormat Format, int Depth, TStoredTreeNode& Node) {
  int32_t children = 0;
  if (Format == tnfLclData) {
    Node.ImageIndex = In.I32();
    Node.SelectedIndex = In.I32();
    Node.StateIndex = In.I32();
    Node.OverlayIndex = In.I32();
    children = In.I32();
    Node.Height = In.I32();
    Node.Expanded = In.U8() != 0;
    const int32_t length = In.I32();
    // Checked before the resize, so a damaged length cannot ask for more memory than the stream
    // has bytes.
    In.Need(length);
    Node.Text.resize(size_t(length));
    In.Bytes(Node.Text.data(), length);
  } else {
    const int32_t size = In.I32();
    In.Need(size);
    // Bytes of a node after its size field and without its text; must agree with MinNodeSize and
    // WriteNode.
    const int64_t fixed = Format == tnfNodeData3 ? 30 : 25;
    if (size < fixed) Invalid();
    Node.ImageIndex = In.I32();
    Node.SelectedIndex = In.I32();
    Node.StateIndex = In.I32();
    Node.OverlayIndex = In.I32();
    Node.Data = In.U32();
    children = In.I32();
    if (Format == tnfNodeData3) {
      Node.ExpandedImageIndex = In.I32();
      Node.Enabled = In.U8() != 0;
    }
    const uint8_t length = In.U8();
    const int64_t unit = Format == tnfAnsiData ? 1 : 2;
    // The size must match the text length exactly. In tnfNodeData3 a text of 3 units needs 30 + 2
    // * 3 = 36; any other size is refused.
    if (size != fixed + unit * length) Invalid();
    if (unit == 1) {
      std::string text(length, '\0');
      In.Bytes(text.data(), length);
      Node.Text = Latin1ToUtf8(text);
    } else {
      std::u16string text(length, u'\0');
      for (char16_t& c : text) c = In.U16();
      Node.Text = Utf16ToUtf8(text);
    }
  }
  if (children < 0) Invalid();
  // The children follow their parent's text directly and are not part of its size.
  ReadNodes(In, Format, children, Depth + 1, Node.Children);
}

void ReadNodes(TNodeReader& In, TTreeNodeFormat Format, int64_t Count, int Depth,
               std::vector<TStoredTreeNode>& Out) {
  // Comes before the depth test, so a leaf on the deepest allowed level passes with its empty
  // child list.
  if (Count == 0) return;
  if (Depth >= kMaxStoredTreeDepth) throw EReadError("Tree nodes are nested too deeply");
  // Bounds the count before the resize: 1000 nodes of tnfNodeData3 need at least 34000 bytes left.
  // The product fits 64 bits even for the largest unsigned 32-bit count.
  if (Count * MinNodeSize(Format) > In.Left()) CutShort();
  Out.resize(size_t(Count));
  for (TStoredTreeNode& node : Out) ReadNode(In, Format, Depth, node);
}

void WriteNode(TNodeWriter& Out, TTreeNodeFormat Format, const TStoredTreeNode& Node) {
  const auto children = static_cast<int32_t>(Node.Children.size());
  if (Format == tnfLclData) {
    Out.I32(Node.ImageIndex);
    Out.I32(Node.SelectedIndex);
    Out.I32(Node.StateIndex);
    Out.I32(Node.OverlayIndex);
    Out.I32(children);
    Out.I32(Node.Height);
    Out.U8(Node.Expanded ? 1 : 0);
    // Counts UTF-8 bytes, not characters, and has no 255 limit.
    Out.I32(static_cast<int32_t>(Node.Text.size()));
    Out.Bytes(Node.Text.data(), Node.Text.size());
  } else {
    // FittingFormat has made sure the text fits.
    std::string ansi;
    std::u16string wide;
    size_t length = 0;
    if (Format == tnfAnsiData) {
      // The result can be ignored only because the format was chosen by FittingFormat.
      Utf8ToLatin1(Node.Text, ansi);
      length = ansi.size();
    } else {
      wide = Utf8ToUtf16(Node.Text);
      length = wide.size();
    }
    const int32_t fixed = Format == tnfNodeData3 ? 30 : 25;
    const int32_t unit = Format == tnfAnsiData ? 1 : 2;
    // Covers neither itself nor the children: "abc" in tnfAnsiData gives 25 + 3 = 28.
    Out.I32(fixed + unit * static_cast<int32_t>(length));
    Out.I32(Node.ImageIndex);
    Out.I32(Node.SelectedIndex);
    Out.I32(Node.StateIndex);
    Out.I32(Node.OverlayIndex);
    Out.U32(Node.Data);
    Out.I32(children);
    if (Format == tnfNodeData3) {
      Out.I32(Node.ExpandedImageIndex);
      Out.U8(Node.Enabled ? 1 : 0);
    }
    // One byte, hence the limit of 255 that Fits tests; a longer text would wrap here and no
    // longer match the size written above.
    Out.U8(uint8_t(length));
    if (Format == tnfAnsiData)
      Out.Bytes(ansi.data(), ansi.size());
    else
      for (char16_t c : wide) Out.U16(c);
  }
  for (const TStoredTreeNode& child : Node.Children) WriteNode(Out, Format, child);
}

bool Fits(TTreeNodeFormat Format, const std::vector<TStoredTreeNode>& Nodes) {
  for (const TStoredTreeNode& node : Nodes) {
    if (Format == tnfAnsiData) {
      std::string ansi;
      if (!Utf8ToLatin1(node.Text, ansi) || ansi.size() > 255) return false;
    } else if (Format != tnfLclData && Utf8ToUtf16(node.Text).size() > 255) {
      return false;
    }
    if (!Fits(Format, node.Children)) return false;
  }
  return true;
}

void CheckEnd(TNodeReader& In) {
  // The stream must hold just this one property; leftover bytes mean that the counts and the data
  // disagree.
  if (In.Left() != 0) Invalid();
}

}  // namespace

std::vector<TStoredTreeNode> ReadNodeData(TStream& Stream, TTreeNodeFormat& Format) {
  TNodeReader in(Stream);
  const uint8_t version = in.U8();
  // The parameter Format hides the function of that name, hence the qualified call below.
  if (version != 1 && version != 3)
    throw EReadError(vitrel::Format("Unsupported tree node data version %d", int(version)));
  Format = version == 3 ? tnfNodeData3 : tnfNodeData1;
  std::vector<TStoredTreeNode> nodes;
  const int32_t count = in.I32();
  if (count < 0) Invalid();
  ReadNodes(in, Format, count, 0, nodes);
  CheckEnd(in);
  return nodes;
}

std::vector<TStoredTreeNode> ReadTreeData(TStream& Stream, TTreeNodeFormat& Format) {
  TNodeReader in(Stream);
  const int32_t first = in.I32();
  // 64 bits, because tnfLclData stores an unsigned count that may exceed an int32.
  int64_t count = first;
  Format = tnfAnsiData;
  if (first == kLclMagic) {
    Format = tnfLclData;
    const uint16_t version = in.U16();
    if (version != kLclVersion)
      throw EReadError(vitrel::Format("Unsupported tree node data version %d", int(version)));
    count = in.U32();
  } else if (first < 0) {
    Invalid();
  }
  std::vector<TStoredTreeNode> nodes;
  ReadNodes(in, Format, count, 0, nodes);
  CheckEnd(in);
  return nodes;
}

void WriteTreeNodes(TStream& Stream, TTreeNodeFormat Format,
                    const std::vector<TStoredTreeNode>& Nodes) {
  TNodeWriter out(Stream);
  const auto count = static_cast<uint32_t>(Nodes.size());
  // Only the header differs here; it must match what ReadNodeData and ReadTreeData expect, as the
  // format is recognised by it.
  switch (Format) {
    case tnfNodeData3:
    case tnfNodeData1:
      out.U8(Format == tnfNodeData3 ? 3 : 1);
      out.U32(count);
      break;
    case tnfAnsiData:
      out.U32(count);
      break;
    case tnfLclData:
      out.I32(kLclMagic);
      out.U16(kLclVersion);
      out.U32(count);
      break;
  }
  for (const TStoredTreeNode& node : Nodes) WriteNode(out, Format, node);
}

TTreeNodeFormat FittingFormat(TTreeNodeFormat Format, const std::vector<TStoredTreeNode>& Nodes) {
  if (Fits(Format, Nodes)) return Format;
  // Past Latin-1 the wide form of the same dialect; past 255 units only the
  // other dialect's form holds the text.
  if (Format == tnfAnsiData && Fits(tnfNodeData3, Nodes)) return tnfNodeData3;
  // Reached, for example, by a text of 300 letters in any of the other three forms.
  return tnfLclData;
}

const char* StoredPropertyName(TTreeNodeFormat Format) {
  // Two forms share each name; the reader of that property tells them apart by the first bytes.
  return Format == tnfNodeData3 || Format == tnfNodeData1 ? "NodeData" : "Data";
}

}  // namespace vitrel
