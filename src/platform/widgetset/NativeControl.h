// Native controls: a child window a backend shows as one of its own widgets
// (a push button, an edit, a list, ...) instead of a window painted by its
// control. The control keeps the state; it pushes all of it to the native
// control whenever what it shows changes, and the native control reports
// what the user did inward through the sink (TWidgetsetSink::NativeAction).
// Keys typed into a native control go the usual way, to the window manager
// first; the ones the control leaves unhandled come back to the native
// control through DeliverKey.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vitrel {

struct TKeyInput;

enum TNativeControlKind : uint8_t {
  nkNone,  // painted by its control
  nkPushButton,
  nkCheckBox,
  nkRadioButton,
  nkLineEdit,
  nkMultiLineEdit,
  nkComboBox,
  nkListBox,
  nkListView,  // the report view: rows of column texts under a header
  nkProgressBar,
  nkTrackBar,
};

struct TNativeFont {
  std::string Name;
  int32_t PixelHeight = 0;  // of the characters without leading; 0: the backend's own
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  friend bool operator==(const TNativeFont&, const TNativeFont&) = default;
};

// Straight B, G, R, A pixels, rows top to bottom.
struct TNativeImage {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;
  friend bool operator==(const TNativeImage&, const TNativeImage&) = default;
};

struct TNativeColumn {
  std::string Caption;
  int32_t Width = 0;
  bool AutoSize = false;  // takes the room the others leave
  friend bool operator==(const TNativeColumn&, const TNativeColumn&) = default;
};

struct TNativeRow {
  std::vector<std::string> Texts;  // the caption, then a text per further column
  int32_t ImageIndex = -1;         // into TNativeControlState::Images
  friend bool operator==(const TNativeRow&, const TNativeRow&) = default;
};

enum TNativeCheck : uint8_t { ncUnchecked, ncChecked, ncGrayed };

// Everything a native control shows. Each kind reads what concerns it.
struct TNativeControlState {
  std::string Text;  // UTF-8: caption, edit text, a combo box's text
  TNativeFont Font;
  bool HasPopupMenu = false;  // a right click asks for the control's own menu (naContextPopup)
  bool TextOnLeft = false;    // check and radio buttons: the caption left of the mark
  TNativeCheck Checked = ncUnchecked;
  bool AllowGrayed = false;  // a check box cycles through ncGrayed
  bool Default = false;      // a push button Enter clicks
  bool ReadOnly = false;
  bool WordWrap = false;  // multi-line edit: long lines break at the edge
  bool WantTabs = false;  // multi-line edit: Tab types a tab
  bool HorizontalScrollBar = false;
  bool VerticalScrollBar = false;
  int32_t MaxLength = 0;     // characters; 0: no limit
  std::string PasswordChar;  // not empty: the text is hidden
  int32_t SelStart = 0;      // edits: the caret, in characters (lines end in one '\n')
  int32_t SelLength = 0;     // negative: the selection runs left of the caret
  bool Editable = false;     // combo box: takes typed text
  std::vector<std::string> Items;
  int32_t ItemIndex = -1;
  bool MultiSelect = false;            // list box, list view
  std::vector<bool> Selected;          // list box with MultiSelect, list view: one per item or row
  std::vector<TNativeColumn> Columns;  // list view
  std::vector<TNativeRow> Rows;
  std::vector<TNativeImage> Images;
  bool ShowHeaders = true;
  bool RowSelect = false;
  int32_t Min = 0;  // progress and track bars
  int32_t Max = 100;
  int32_t Position = 0;
  bool Vertical = false;
  friend bool operator==(const TNativeControlState&, const TNativeControlState&) = default;
};

enum TNativeActionKind : uint8_t {
  naFocused,           // the user put the focus on the control (clicked it)
  naClicked,           // a push, check or radio button was clicked; a list view row
  naTextEdited,        // Text (and the caret, SelStart) is what the user made it
  naItemChosen,        // combo box: the user picked item Index
  naSelectionChanged,  // list box, list view: Index is the current item, Selected what is selected
  naDoubleClicked,     // list box, list view: on item Index
  naContextPopup,      // the user asked for the control's menu at Position (client coordinates)
  naColumnClicked,     // list view: the header of column Index
  naPositionChanged,   // track bar: the user moved it to Position
};

struct TNativeAction {
  TNativeAction() = default;
  TNativeAction(TNativeActionKind kind) : Kind(kind) {}  // NOLINT: {naClicked} reads well
  TNativeActionKind Kind = naClicked;
  std::string Text;
  int32_t SelStart = 0;
  int32_t Index = -1;
  std::vector<bool> Selected;
  int32_t Position = 0;
  int32_t X = 0;  // naContextPopup
  int32_t Y = 0;
};

class TNativeControlPeer {
 public:
  virtual ~TNativeControlPeer() = default;
  virtual TNativeControlKind Kind() const = 0;
  // The whole state; the native control takes what differs from what it shows.
  virtual void SetState(const TNativeControlState& state) = 0;
  // A key the window manager's handling left to the native control.
  virtual void DeliverKey(const TKeyInput& key) = 0;
};

}  // namespace vitrel
