// The stored forms of a tree view's nodes in form files, all little endian,
// nodes depth first, each node followed by its children:
//
//  tnfNodeData3  property "NodeData": byte 3, int32 number of top-level
//                nodes; per node int32 size of what follows, int32 image,
//                selected, state and overlay index, uint32 data, int32
//                number of children, int32 expanded image index, byte
//                enabled, byte text length, the text in UTF-16 units.
//  tnfNodeData1  the same with byte 1 and without expanded image index and
//                enabled.
//  tnfAnsiData   property "Data": int32 number of top-level nodes; per node
//                int32 size, int32 image, selected, state and overlay index,
//                uint32 data, int32 number of children, byte text length and
//                the text in 8-bit characters (read as Latin-1).
//  tnfLclData    property "Data": int32 -7, uint16 2, uint32 number of
//                top-level nodes; per node int32 image, selected, state and
//                overlay index, number of children and height, byte
//                expanded, int32 text length, the text in UTF-8.
//
// The first two hold at most 255 units of text, the third 255 Latin-1
// characters; a tree whose texts do not fit is written in a form that holds
// them (FittingFormat) rather than cut.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vitrel {

class TStream;

enum TTreeNodeFormat : uint8_t { tnfNodeData3, tnfNodeData1, tnfAnsiData, tnfLclData };

struct TStoredTreeNode {
  std::string Text;  // UTF-8
  int32_t ImageIndex = -1;
  int32_t SelectedIndex = -1;
  int32_t StateIndex = -1;
  int32_t OverlayIndex = -1;
  uint32_t Data = 0;
  int32_t ExpandedImageIndex = -1;
  bool Enabled = true;
  int32_t Height = 0;
  bool Expanded = false;
  std::vector<TStoredTreeNode> Children;
};

// Nodes nested deeper than this are refused.
constexpr int kMaxStoredTreeDepth = 256;

// Reads the "NodeData" property (a tnfNodeData form, its version byte
// telling which).
std::vector<TStoredTreeNode> ReadNodeData(TStream& Stream, TTreeNodeFormat& Format);
// Reads the "Data" property (tnfAnsiData or, starting with -7, tnfLclData).
std::vector<TStoredTreeNode> ReadTreeData(TStream& Stream, TTreeNodeFormat& Format);
void WriteTreeNodes(TStream& Stream, TTreeNodeFormat Format,
                    const std::vector<TStoredTreeNode>& Nodes);
// Format, or the nearest form that holds every text of Nodes.
TTreeNodeFormat FittingFormat(TTreeNodeFormat Format, const std::vector<TStoredTreeNode>& Nodes);
// The property a form is stored under: "NodeData" or "Data".
const char* StoredPropertyName(TTreeNodeFormat Format);

}  // namespace vitrel
