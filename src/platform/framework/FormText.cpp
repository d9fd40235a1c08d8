/*
 * Converts a form tree to its text form and back. Writing walks the tree recursively, appending to
 * one output string while a nesting counter drives the indentation and the current object and
 * property names are kept for error messages. Reading runs a lexer with one current token beneath
 * a recursive descent parser; each parse step starts with its first token current and leaves the
 * token after it current. The two halves mirror each other: the writer refuses names, values and
 * nesting that the reader would reject or take for something else. Failures are thrown, as
 * EWriteError when writing and EParserError when reading, so no partial result is returned.
 */
#include "platform/framework/FormText.h"

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/framework/Exceptions.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/Object.h"
#include "platform/framework/Unicode.h"

namespace vitrel {

namespace {

// The classic writer breaks strings after this many characters and puts this
// many bytes on each line of a binary block.
constexpr size_t kLineLength = 64;
constexpr size_t kBytesPerLine = 32;

// Bytes from 0x80 up count as letters, so names with non-ASCII characters pass without being
// decoded. The lexer tests for this first, which is why such a byte outside a string starts a
// symbol instead of being an invalid character.
bool IsIdentStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
bool IsIdentChar(unsigned char c) {
  return IsIdentStart(c) || IsDigit(c);
}
bool IsHexDigit(unsigned char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Call it only for a character that IsHexDigit accepts. Setting bit 0x20 folds upper case to
// lower: 'B' (0x42) becomes 'b' (0x62), and 'b' - 'a' + 10 gives 11.
int HexValue(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

bool IsIdent(std::string_view s) {
  if (s.empty() || !IsIdentStart(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!IsIdentChar(static_cast<unsigned char>(c))) return false;
  return true;
}

// Checks each part between dots on its own, so an empty part fails: "Font.Name" passes, while
// "Font." and "A..B" do not.
bool IsDottedIdent(std::string_view s) {
  for (;;) {
    const size_t dot = s.find('.');
    if (!IsIdent(s.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    s.remove_prefix(dot + 1);
  }
}

// The words that end a property list: in an object these four, in a
// collection item only `end`. A property cannot be named after them there.
bool IsListEnd(std::string_view s, bool inItem) {
  // The reader looks for these words before it parses a property name, ignoring case. Inside an
  // item only `end` stops its loop, so a property called `object` is fine there but would start a
  // child when it sits directly in an object.
  return SameText(s, "end") ||
         (!inItem && (SameText(s, "object") || SameText(s, "inherited") || SameText(s, "inline")));
}

// Identifiers that the reader turns into values of their own.
bool IsValueKeyword(std::string_view s) {
  return SameText(s, "True") || SameText(s, "False") || SameText(s, "nil") || SameText(s, "Null");
}

// What the reader takes as a set element: an identifier or an integer literal.
bool IsSetElement(std::string_view s) {
  if (IsIdent(s)) return true;
  // A lone "$" does not enter this branch and then fails the digit test below, matching the lexer,
  // which wants at least one hex digit after the sign.
  if (s.size() > 1 && s[0] == '$') {
    for (char c : s.substr(1))
      if (!IsHexDigit(static_cast<unsigned char>(c))) return false;
    return true;
  }
  // One leading minus is allowed, as in "-5"; a bare "-" leaves nothing and is refused.
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Number parsing must take '.' as the decimal separator whatever locale the process has set. The
// locale object is created on the first call and kept for the life of the process.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

// ---------------------------------------------------------------------------
// Writer

class TextFormWriter {
 public:
  // Moves the output out of the writer, so a writer serves for one call only.
  std::string Write(const TFormObject& root) {
    WriteObject(root, 1);
    return std::move(FOut);
  }

 private:
  // Builds the place from the innermost names being written, for example: Cannot write property
  // "Font.Name" of object "Button1" as text, followed by the reason.
  [[noreturn]] void Fail(const std::string& why) const {
    std::string where = Format("object \"%s\"", FObject.c_str());
    if (!FProperty.empty()) where = Format("property \"%s\" of ", FProperty.c_str()) + where;
    throw EWriteError("Cannot write " + where + " as text: " + why);
  }

  void Indent() { FOut.append(2 * static_cast<size_t>(FNesting), ' '); }
  void NewLine() {
    FOut += '\n';
    Indent();
  }

  void WriteObject(const TFormObject& obj, int depth) {
    // Set before any check so that a failure names this object. A child overwrites it and it is
    // not restored, which works because an object's own properties are all written before its
    // children.
    FObject = obj.Name.empty() ? obj.ClassName : obj.Name;
    FProperty.clear();
    if (depth > MaxFormObjectDepth)
      Fail(Format("objects nested deeper than %d", MaxFormObjectDepth));
    if (!IsIdent(obj.ClassName)) Fail("the class name is no identifier");
    if (!obj.Name.empty() && !IsIdent(obj.Name)) Fail("the object name is no identifier");
    Indent();
    // The text has room for one keyword, so `inherited` is tested first and wins when both flags
    // are set. The child position is independent of it and follows the class name in brackets.
    if (obj.Flags & ffInherited)
      FOut += "inherited ";
    else if (obj.Flags & ffInline)
      FOut += "inline ";
    else
      FOut += "object ";
    if (!obj.Name.empty()) FOut += obj.Name + ": ";
    FOut += obj.ClassName;
    if (obj.Flags & ffChildPos) FOut += " [" + std::to_string(obj.ChildPos) + "]";
    FOut += '\n';
    ++FNesting;
    // Properties must come before children: the reader stops taking properties at the first child
    // keyword. Property values of an object start again at value depth 0, however deep the object
    // is.
    for (const TFormProperty& prop : obj.Properties) WriteProperty(prop, 0, false);
    for (const TFormObject& child : obj.Children) WriteObject(child, depth + 1);
    --FNesting;
    Indent();
    FOut += "end\n";
  }

  void WriteProperty(const TFormProperty& prop, int depth, bool inItem) {
    // A collection value writes properties of its own within this one. Putting the outer name back
    // afterwards keeps later errors in the outer value attributed to the right property.
    const std::string outer = FProperty;
    FProperty = prop.Name;
    if (!IsDottedIdent(prop.Name)) Fail("the property name is no identifier");
    // Only the part before the first dot can be mistaken for the end of the list. "End.X" is
    // refused, but "X.End" is fine, since the reader takes any symbol after a dot.
    if (IsListEnd(prop.Name.substr(0, prop.Name.find('.')), inItem))
      Fail("the property name is a keyword of the text form");
    Indent();
    FOut += prop.Name + " = ";
    WriteValue(prop.Value, depth);
    FOut += '\n';
    FProperty = outer;
  }

  void WriteValue(const TFormValue& v, int depth) {
    switch (v.Type) {
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        // The width is not written. The reader picks the smallest type that holds the number, so a
        // vaInt32 of 5 comes back as vaInt8.
        FOut += std::to_string(v.Int);
        break;
      case vaCurrency:
        // The raw scaled integer is written, not the amount: 12.34 is held as 123400 and appears
        // as 123400c. The reader takes the number before the suffix as raw too.
        FOut += std::to_string(v.Int) + "c";
        break;
      case vaExtended:
        WriteExtended(v.Float);
        break;
      case vaSingle:
        // Narrowing first lets the shortest form be found for the type that is stored. A single
        // nearest to 0.1 gives 0.1s, whereas its long double value would need many more digits.
        WriteShortest(static_cast<float>(v.Float), "s");
        break;
      case vaDate:
        WriteShortest(static_cast<double>(v.Float), "d");
        break;
      case vaString:
      case vaLString:
        if (v.EightBit) {
          // Each byte becomes one unit of the same value, with no decoding. The cast through
          // unsigned char keeps bytes from 0x80 up from being sign-extended to units such as
          // 0xFFE9.
          std::u16string bytes;
          for (const char c : v.Str) bytes += static_cast<char16_t>(static_cast<unsigned char>(c));
          WriteString(bytes, true);
          break;
        }
        WriteString(Utf8ToUtf16(v.Str));
        break;
      case vaUTF8String:
        WriteString(Utf8ToUtf16(v.Str));
        break;
      case vaWString:
        WriteString(v.WStr);
        break;
      case vaIdent:
        if (!IsDottedIdent(v.Str)) Fail("the identifier value is no identifier");
        // Such an identifier would come back as a value of another type. Only the whole text
        // matters: the reader joins the dotted parts before it compares, so "True.X" stays an
        // identifier.
        if (IsValueKeyword(v.Str))
          Fail("the identifier value would read as True, False, nil or Null");
        FOut += v.Str;
        break;
      case vaFalse:
        FOut += "False";
        break;
      case vaTrue:
        FOut += "True";
        break;
      case vaNil:
        FOut += "nil";
        break;
      case vaNull:
        FOut += "Null";
        break;
      case vaBinary:
        WriteBinary(v.Bytes);
        break;
      case vaSet:
        FOut += '[';
        for (size_t i = 0; i < v.Set.size(); ++i) {
          if (!IsSetElement(v.Set[i])) Fail("a set element is no identifier");
          if (i > 0) FOut += ", ";
          FOut += v.Set[i];
        }
        FOut += ']';
        break;
      case vaList:
        // A list directly in an object's property is at depth 1, so 64 nested levels are accepted
        // and the 65th fails. The reader counts the same way.
        CheckValueDepth(depth + 1);
        FOut += '(';
        ++FNesting;
        for (const TFormValue& item : v.List) {
          // In the binary format the null tag marks the end of a list, so a null element could not
          // be told from that end. The reader refuses it in text as well.
          if (item.Type == vaNull) Fail("a list holds a null value");
          NewLine();
          WriteValue(item, depth + 1);
        }
        --FNesting;
        FOut += ')';
        break;
      case vaCollection:
        CheckValueDepth(depth + 1);
        WriteCollection(v.Items, depth + 1);
        break;
      default:
        Fail(Format("unknown value type %u", v.Type));
    }
  }

  void WriteCollection(const std::vector<TFormItem>& items, int depth) {
    FOut += '<';
    ++FNesting;
    for (const TFormItem& item : items) {
      NewLine();
      FOut += "item";
      if (item.HasIndex) {
        // The reader takes an index only as a 32-bit integer, so the wider and non-integer types
        // are turned away here.
        if (item.Index.Type != vaInt8 && item.Index.Type != vaInt16 && item.Index.Type != vaInt32)
          Fail(Format("a collection item index has value type %u", item.Index.Type));
        FOut += " [" + std::to_string(item.Index.Int) + "]";
      }
      FOut += '\n';
      ++FNesting;
      // The collection's own depth is passed on, so lists and collections inside items keep
      // counting towards the limit instead of starting again at 0.
      for (const TFormProperty& prop : item.Properties) WriteProperty(prop, depth, true);
      --FNesting;
      Indent();
      FOut += "end";
    }
    --FNesting;
    FOut += '>';
  }

  template <typename Float>
  void WriteShortest(Float value, const char* suffix) {
    // The text form has no spelling for these; the lexer accepts only digits with an optional
    // fraction and exponent.
    if (!std::isfinite(value)) Fail("the float value is infinite or NaN");
    char buf[64];
    // Without a precision, to_chars gives the shortest text that reads back to exactly the same
    // value of this type, independent of the locale.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, result.ptr);
    // Without a suffix the text must not read as an integer.
    if (*suffix == '\0' && text.find_first_of(".e") == std::string::npos) text += ".0";
    FOut += text + suffix;
  }

  // The value as the binary writer stores it, read back canonically: x87
  // encodings without a standard value form (unnormals) become their number.
  void WriteExtended(long double value) {
    WriteShortest(ExtendedToLongDoublePortable(LongDoubleToExtended(value)), "");
  }

  // EightBit: w holds bytes (units up to 0xFF), and those from 0x80 up are
  // written as the bytes they are, so that the file stays in its code page.
  void WriteString(const std::u16string& w, bool EightBit = false) {
    // Writes quoted runs and #n codes side by side, counting units of the string and not output
    // characters, so a doubled quote counts once. With 100 printable units the text starts on a
    // new line, holds 64 units, then " +", and the other 36 on the next line. A character beyond
    // U+FFFF is written as two codes, one for each surrogate, and the reader puts the units back
    // in the same order.
    if (w.empty()) {
      FOut += "''";
      return;
    }
    auto printable = [EightBit](char16_t c) {
      return (c >= 0x20 && c < 0x7F) || (EightBit && c >= 0x80 && c <= 0xFF);
    };
    ++FNesting;
    if (w.size() > kLineLength) NewLine();
    size_t i = 0;
    size_t lineStart = 0;
    while (i < w.size()) {
      bool lineBreak = false;
      if (printable(w[i])) {
        FOut += '\'';
        // A run ends at a unit that needs a code, at the line limit or at the end of the string.
        // Two quoted runs therefore never touch, which matters because the reader would take the
        // adjoining quotes as one escaped quote.
        do {
          if (w[i] == '\'') FOut += '\'';
          FOut += static_cast<char>(w[i]);
          ++i;
        } while (i < w.size() && printable(w[i]) && i - lineStart < kLineLength);
        FOut += '\'';
      } else {
        FOut += '#' + std::to_string(w[i]);
        ++i;
      }
      if (i - lineStart >= kLineLength) lineBreak = true;
      // No plus sign after the last piece: the reader demands another string after it, so a string
      // of exactly 64 units must end without one.
      if (lineBreak && i < w.size()) {
        FOut += " +";
        NewLine();
        lineStart = i;
      }
    }
    --FNesting;
  }

  void WriteBinary(const std::vector<uint8_t>& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    FOut += '{';
    ++FNesting;
    // Up to 31 bytes stay on the line of the brace; from 32 on, each group of 32 starts its own
    // line. 40 bytes give one line of 32 and one of 8. The reader skips blanks between digits, so
    // the layout carries no meaning.
    const bool multiLine = bytes.size() >= kBytesPerLine;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (multiLine && i % kBytesPerLine == 0) NewLine();
      FOut += kHex[bytes[i] >> 4];
      FOut += kHex[bytes[i] & 15];
    }
    --FNesting;
    FOut += '}';
  }

  void CheckValueDepth(int depth) const {
    if (depth > MaxFormValueDepth) Fail(Format("values nested deeper than %d", MaxFormValueDepth));
  }

  std::string FOut;
  int FNesting = 0;
  std::string FObject;
  std::string FProperty;
};

// ---------------------------------------------------------------------------
// Reader

enum class TokenKind { End, Symbol, Integer, Float, String, Char };

// A token of the text. Str and Bytes are two readings of one string literal, and the flags tell
// the parser which to use; Bytes is incomplete once CodeHigh is set, because codes from 0x80 up
// are not added to it. Line and Column give the token's start.
struct Token {
  TokenKind Kind = TokenKind::End;
  std::string Text;  // symbol, number text without suffix, or the character
  char Suffix = 0;   // float suffix, 0 when none
  std::u16string Str;
  // Of a string: its quoted bytes as they are with its #n codes below 0x80
  // (Bytes); whether some quoted bytes are not UTF-8 (an 8-bit code page),
  // and whether some #n code is 0x80 or more (a character, as this writer
  // writes them).
  std::string Bytes;
  bool Not8 = false;
  bool CodeHigh = false;
  int Line = 1;
  int Column = 1;
};

// Splits the text into tokens and keeps the position for error messages. It holds only a view, so
// the text must outlive it. FPos is always just past the current token, which ContinueDotted and
// ReadBinary rely on to read on from the raw text.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : FText(text) {
    if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
  }

  const Token& Current() const { return FToken; }

  [[noreturn]] void Fail(const std::string& what, int line, int column) const {
    throw EParserError(Format("%s on line %d, column %d", what.c_str(), line, column));
  }
  [[noreturn]] void Fail(const std::string& what) const { Fail(what, FToken.Line, FToken.Column); }

  void Next() {
    SkipBlanks();
    // Starting from a fresh token clears the string data and flags of the previous one. At the end
    // of the text it stays an End token, however often this is called.
    FToken = Token();
    FToken.Line = FLine;
    FToken.Column = Column();
    if (FPos >= FText.size()) return;
    const auto c = Peek();
    if (IsIdentStart(c)) {
      const size_t start = FPos;
      while (FPos < FText.size() && IsIdentChar(Peek())) ++FPos;
      FToken.Kind = TokenKind::Symbol;
      FToken.Text = FText.substr(start, FPos - start);
    } else if (IsDigit(c) || c == '-') {
      LexNumber();
    } else if (c == '$') {
      LexHex();
    } else if (c == '\'' || c == '#') {
      LexString();
    } else if (c > 0x20 && c < 0x7F) {
      ++FPos;
      FToken.Kind = TokenKind::Char;
      FToken.Text = std::string(1, static_cast<char>(c));
    } else {
      Fail(Format("Invalid character #%u", c), FLine, Column());
    }
  }

  // A component reference may name another form's component, `Form2.Button1`,
  // written without blanks around the dots.
  void ContinueDotted() {
    // Must be called while the symbol is still current. A dot not directly followed by a letter is
    // left alone and becomes a token of its own.
    while (FPos + 1 < FText.size() && Peek() == '.' &&
           IsIdentStart(static_cast<unsigned char>(FText[FPos + 1]))) {
      const size_t start = FPos++;
      while (FPos < FText.size() && IsIdentChar(Peek())) ++FPos;
      FToken.Text += FText.substr(start, FPos - start);
    }
  }

  // The hex digits between the current `{` and its `}`.
  std::vector<uint8_t> ReadBinary() {
    std::vector<uint8_t> bytes;
    int high = -1;
    int line = FLine;
    int column = Column();
    for (;;) {
      SkipBlanks();
      if (FPos >= FText.size()) Fail("'}' expected", FLine, Column());
      const auto c = Peek();
      if (c == '}') break;
      if (!IsHexDigit(c)) Fail("Invalid binary value", FLine, Column());
      // Digits pair up across blanks and line ends: "1 F" gives 1 << 4 | 15, which is 31. The
      // place of the first digit is kept so that an unpaired one can be reported where it stands.
      if (high < 0) {
        high = HexValue(c);
        line = FLine;
        column = Column();
      } else {
        bytes.push_back(static_cast<uint8_t>(high << 4 | HexValue(c)));
        high = -1;
      }
      ++FPos;
    }
    if (high >= 0) Fail("Invalid binary value: odd number of hex digits", line, column);
    ++FPos;
    return bytes;
  }

 private:
  unsigned char Peek() const { return static_cast<unsigned char>(FText[FPos]); }
  // Counted in bytes from the start of the line, so a multi-byte character advances it by more
  // than one.
  int Column() const { return static_cast<int>(FPos - FLineStart) + 1; }

  // The only place that counts lines. Other scanning must not step over a line feed, which is why
  // a string constant ends in an error there. A CR LF pair counts once, since CR is merely a
  // blank.
  void SkipBlanks() {
    while (FPos < FText.size()) {
      const auto c = Peek();
      if (c == '\n') {
        ++FLine;
        FLineStart = FPos + 1;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++FPos;
    }
  }

  void LexNumber() {
    const size_t start = FPos;
    if (Peek() == '-') ++FPos;
    if (FPos >= FText.size() || !IsDigit(Peek())) Fail("Number expected", FLine, Column());
    bool isFloat = false;
    // Like the classic parser: digits, then anything a float can hold.
    while (FPos < FText.size()) {
      const auto c = Peek();
      if (IsDigit(c)) {
      } else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
        isFloat = true;
      } else {
        break;
      }
      ++FPos;
    }
    // The scan is loose and takes in text such as "1-2"; IsFloatText below decides whether it is a
    // number. The suffix stays out of Text so that the conversion sees digits only.
    FToken.Text = FText.substr(start, FPos - start);
    if (FPos < FText.size()) {
      const auto c = static_cast<char>(Peek() | 0x20);
      if (c == 's' || c == 'c' || c == 'd' || c == 'f') {
        FToken.Suffix = c;
        isFloat = true;
        ++FPos;
      }
    }
    // A number may not run into a name: "12ab" is an error, not a number followed by a symbol.
    if (FPos < FText.size() && IsIdentChar(Peek()))
      Fail("Invalid number", FToken.Line, FToken.Column);
    if (isFloat && !IsFloatText(FToken.Text)) Fail("Invalid number", FToken.Line, FToken.Column);
    FToken.Kind = isFloat ? TokenKind::Float : TokenKind::Integer;
  }

  // -?digits(.digits*)?([eE][+-]?digits)?
  static bool IsFloatText(std::string_view s) {
    size_t i = 0;
    auto digits = [&] {
      const size_t from = i;
      while (i < s.size() && IsDigit(static_cast<unsigned char>(s[i]))) ++i;
      return i > from;
    };
    if (i < s.size() && s[i] == '-') ++i;
    if (!digits()) return false;
    if (i < s.size() && s[i] == '.') {
      ++i;
      digits();
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      if (!digits()) return false;
    }
    return i == s.size();
  }

  void LexHex() {
    const size_t start = FPos++;
    while (FPos < FText.size() && IsHexDigit(Peek())) ++FPos;
    if (FPos == start + 1 || (FPos < FText.size() && IsIdentChar(Peek())))
      Fail("Invalid number", FToken.Line, FToken.Column);
    FToken.Kind = TokenKind::Integer;
    // The dollar sign is kept, because IntegerValue chooses base 16 by it and a set element keeps
    // the literal as written.
    FToken.Text = FText.substr(start, FPos - start);
  }

  // Quoted runs and #n characters, written next to each other.
  void LexString() {
    FToken.Kind = TokenKind::String;
    std::u16string& out = FToken.Str;
    while (FPos < FText.size()) {
      const auto c = Peek();
      if (c == '\'') {
        ++FPos;
        for (;;) {
          if (FPos >= FText.size() || Peek() == '\n' || Peek() == '\r')
            Fail("Invalid string constant", FToken.Line, FToken.Column);
          if (Peek() == '\'') {
            ++FPos;
            if (FPos < FText.size() && Peek() == '\'') {
              out += u'\'';
              FToken.Bytes += '\'';
              ++FPos;
              continue;
            }
            break;
          }
          AppendCharacter(out);
        }
      } else if (c == '#') {
        const int column = Column();
        ++FPos;
        uint32_t code = 0;
        size_t count = 0;
        const bool hex = FPos < FText.size() && Peek() == '$';
        if (hex) ++FPos;
        while (FPos < FText.size() && (hex ? IsHexDigit(Peek()) : IsDigit(Peek()))) {
          code = code * (hex ? 16 : 10) + static_cast<uint32_t>(HexValue(Peek()));
          // Checked after every digit, so the code cannot overflow however many digits follow.
          // #$41 and #65 both give 'A'.
          if (code > 0xFFFF) Fail("Invalid character code", FLine, column);
          ++FPos;
          ++count;
        }
        if (count == 0) Fail("Invalid character code", FLine, column);
        if (code >= 0x80)
          FToken.CodeHigh = true;
        else
          FToken.Bytes += static_cast<char>(code);
        out += static_cast<char16_t>(code);
      } else {
        break;
      }
    }
  }

  // One UTF-8 character; a byte that starts no valid sequence stands for
  // itself (Latin-1), so older single-byte files still read.
  void AppendCharacter(std::u16string& out) {
    const auto c = Peek();

    size_t len = 0;
    uint32_t cp = 0;
    uint32_t min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, cp = c & 0x07, min = 0x10000;
    }
    // Decodes C3 A9 as 3 << 6 | 0x29, which is 0xE9. The checks refuse a sequence cut off by the
    // end of the text, bytes that do not continue it, longer encodings than needed (cp below min),
    // surrogates and values above 0x10FFFF.
    bool ok = len > 0 && FPos + len <= FText.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(FText[FPos + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok) ok = cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    // Only the first byte is consumed, so the bytes after it are looked at afresh. A quote or line
    // end there still has its usual effect.
    if (!ok) {
      out += static_cast<char16_t>(c);
      FToken.Bytes += static_cast<char>(c);
      if (c >= 0x80) FToken.Not8 = true;
      ++FPos;
      return;
    }
    FToken.Bytes.append(FText.substr(FPos, len));
    if (cp >= 0x10000) {
      // Splits the character into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving D83D
      // from the upper bits and DE00 from the lower ten.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    FPos += len;
  }

  std::string_view FText;
  size_t FPos = 0;
  int FLine = 1;
  size_t FLineStart = 0;
  Token FToken;
};

class TextFormReader {
 public:
  explicit TextFormReader(std::string_view text) : FLex(text) {}

  TFormObject ReadRoot() {
    FLex.Next();
    TFormObject root = ReadObject(1);
    // The text must hold exactly one root object; anything but blanks after its `end` is an error.
    if (Tok().Kind != TokenKind::End) Fail("End of text expected after the form");
    return root;
  }

 private:
  const Token& Tok() const { return FLex.Current(); }
  [[noreturn]] void Fail(const std::string& what) const { FLex.Fail(what); }

  bool IsChar(char c) const { return Tok().Kind == TokenKind::Char && Tok().Text[0] == c; }
  bool IsSymbol(std::string_view word) const {
    return Tok().Kind == TokenKind::Symbol && SameText(Tok().Text, word);
  }
  void ExpectChar(char c) {
    if (!IsChar(c)) Fail(Format("'%c' expected", c));
    FLex.Next();
  }
  std::string ExpectSymbol() {
    if (Tok().Kind != TokenKind::Symbol) Fail("Identifier expected");
    CheckNameLength(Tok().Text);
    // Copied before Next, which replaces the current token and its text.
    std::string s = Tok().Text;
    FLex.Next();
    return s;
  }
  // Names travel as short strings in the binary form.
  void CheckNameLength(const std::string& name) const {
    if (name.size() > 255) Fail("Name longer than 255 bytes");
  }
  void CheckNotEnd(const char* expected) const {
    if (Tok().Kind == TokenKind::End) Fail(Format("%s expected", expected));
  }

  // An integer token's value; decimal or $hex (which may set the sign bit).
  int64_t IntegerValue(int64_t lo, int64_t hi) const {
    const std::string& s = Tok().Text;
    int64_t v = 0;
    if (s[0] == '$') {
      uint64_t u = 0;
      const auto r = std::from_chars(s.data() + 1, s.data() + s.size(), u, 16);
      if (r.ec != std::errc()) Fail("Integer out of range");
      v = static_cast<int64_t>(u);
    } else {
      const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      if (r.ec != std::errc()) Fail("Integer out of range");
    }
    if (v < lo || v > hi) Fail("Integer out of range");
    return v;
  }

  int32_t ExpectInt32() {
    if (Tok().Kind != TokenKind::Integer) Fail("Integer expected");
    const auto v = static_cast<int32_t>(IntegerValue(INT32_MIN, INT32_MAX));
    FLex.Next();
    return v;
  }

  TFormObject ReadObject(int depth) {
    if (depth > MaxFormObjectDepth)
      Fail(Format("Objects nested deeper than %d", MaxFormObjectDepth));
    TFormObject obj;
    obj.Place.Line = Tok().Line;
    if (IsSymbol("inherited"))
      obj.Flags = ffInherited;
    else if (IsSymbol("inline"))
      obj.Flags = ffInline;
    else if (!IsSymbol("object"))
      Fail("'object' expected");
    FLex.Next();
    // The first name is the class unless a colon follows: `object TPanel` has no object name,
    // `object Panel1: TPanel` has both.
    std::string first = ExpectSymbol();
    if (IsChar(':')) {
      FLex.Next();
      obj.Name = std::move(first);
      obj.ClassName = ExpectSymbol();
    } else {
      obj.ClassName = std::move(first);
    }
    if (IsChar('[')) {
      FLex.Next();
      obj.ChildPos = ExpectInt32();
      ExpectChar(']');
      obj.Flags |= ffChildPos;
    }
    while (!IsSymbol("end") && !IsSymbol("object") && !IsSymbol("inherited") &&
           !IsSymbol("inline")) {
      // Without this check, text that stops early would be reported as a missing identifier
      // instead of a missing `end`.
      CheckNotEnd("'end'");
      obj.Properties.push_back(ReadProperty(0));
    }
    // Once a child has been read, only more children or `end` may follow; a property here fails in
    // ReadObject as a missing 'object'.
    while (!IsSymbol("end")) {
      CheckNotEnd("'end'");
      obj.Children.push_back(ReadObject(depth + 1));
    }
    FLex.Next();
    return obj;
  }

  TFormProperty ReadProperty(int depth) {
    TFormProperty prop;
    prop.Place.Line = Tok().Line;
    // Kept because the length of the joined name is known only after its tokens have gone by, and
    // the error should point at its start. Each part alone has already passed the same limit.
    const Token start = Tok();
    prop.Name = ExpectSymbol();
    while (IsChar('.')) {
      FLex.Next();
      prop.Name += '.' + ExpectSymbol();
    }
    if (prop.Name.size() > 255) FLex.Fail("Name longer than 255 bytes", start.Line, start.Column);
    ExpectChar('=');
    prop.Value = ReadValue(depth);
    return prop;
  }

  TFormValue ReadValue(int depth) {
    // Taken before parsing, since afterwards the current token is past the value and may be on a
    // later line.
    const int line = Tok().Line;
    TFormValue v = ReadValueAt(depth);
    v.Place.Line = line;
    return v;
  }

  TFormValue ReadValueAt(int depth) {
    switch (Tok().Kind) {
      case TokenKind::String: {
        std::u16string s = Tok().Str;
        std::string bytes = Tok().Bytes;
        bool eightBit = Tok().Not8, code = Tok().CodeHigh;
        FLex.Next();
        // Joins the pieces that a long string was broken into. The flags gather over all of them,
        // because the choice between bytes and characters is made once for the whole string.
        while (IsChar('+')) {
          FLex.Next();
          if (Tok().Kind != TokenKind::String) Fail("String expected");
          s += Tok().Str;
          bytes += Tok().Bytes;
          eightBit = eightBit || Tok().Not8;
          code = code || Tok().CodeHigh;
          FLex.Next();
        }
        // Quoted bytes that are not UTF-8 are in the writer's 8-bit code page
        // and are kept as they are. #n codes are characters, as this writer
        // writes them: a string that mixes them with such bytes takes the
        // bytes as Latin-1.
        return eightBit && !code ? EightBitString(std::move(bytes)) : FormWideString(s);
      }
      case TokenKind::Symbol:
        return ReadIdent();
      case TokenKind::Integer: {
        // Converted before moving on, so an out-of-range error is placed at the number.
        const TFormValue v = FormInt(IntegerValue(INT64_MIN, INT64_MAX));
        FLex.Next();
        return v;
      }
      case TokenKind::Float: {
        const TFormValue v = FloatValue();
        FLex.Next();
        return v;
      }
      case TokenKind::Char:
        break;
      case TokenKind::End:
        Fail("Property value expected");
    }
    switch (Tok().Text[0]) {
      case '[':
        return ReadSet();
      case '(':
        return ReadList(depth + 1);
      case '{': {
        TFormValue v = FormBinary(FLex.ReadBinary());
        FLex.Next();
        return v;
      }
      case '<':
        return ReadCollection(depth + 1);
      default:
        Fail("Property value expected");
    }
  }

  static TFormValue EightBitString(std::string bytes) {
    TFormValue v;
    // A short string has a one-byte length in the binary form, so 256 bytes or more need the long
    // type.
    v.Type = bytes.size() <= 255 ? vaString : vaLString;
    v.Str = std::move(bytes);
    v.EightBit = true;
    return v;
  }

  TFormValue ReadIdent() {
    FLex.ContinueDotted();
    // A reference into the current token: Next would change it, so it comes last, after all
    // comparisons.
    const std::string& s = Tok().Text;
    CheckNameLength(s);
    TFormValue v;
    if (!IsValueKeyword(s))
      v = FormIdent(s);
    else if (SameText(s, "True"))
      v.Type = vaTrue;
    else if (SameText(s, "False"))
      v.Type = vaFalse;
    else if (SameText(s, "nil"))
      v.Type = vaNil;
    else
      v.Type = vaNull;
    FLex.Next();
    return v;
  }

  TFormValue FloatValue() const {
    const std::string& s = Tok().Text;
    char* end = nullptr;
    // The conversions set errno on failure but do not clear it on success. ERANGE is also set for
    // numbers too small to represent, hence the added test for infinity: those are accepted as the
    // tiny or zero result.
    errno = 0;
    TFormValue v;
    switch (Tok().Suffix) {
      case 's': {
        const float f = strtof_l(s.c_str(), &end, CLocale());
        if (errno == ERANGE && std::isinf(f)) Fail("Number out of range");
        v = FormSingle(f);
        break;
      }
      case 'd': {
        const double d = strtod_l(s.c_str(), &end, CLocale());
        if (errno == ERANGE && std::isinf(d)) Fail("Number out of range");
        v = FormDate(d);
        break;
      }
      case 'c': {
        const long double x = std::nearbyint(strtold_l(s.c_str(), &end, CLocale()));
        // The range must be checked before the cast, which is undefined for values that do not
        // fit. 2^63 itself is excluded because the largest int64 is one less, and the negated form
        // also catches NaN.
        if (!(x >= -0x1p63L && x < 0x1p63L)) Fail("Number out of range");
        v = FormCurrency(static_cast<int64_t>(x));
        break;
      }
      // Reached without a suffix and also with `f`, so 1.5f and 1.5 both become extended values.
      default: {
        const long double x = strtold_l(s.c_str(), &end, CLocale());
        if (errno == ERANGE && std::isinf(x)) Fail("Number out of range");
        v = FormExtended(x);
        break;
      }
    }
    if (end != s.c_str() + s.size()) Fail("Invalid number");
    return v;
  }

  TFormValue ReadSet() {
    TFormValue v;
    v.Type = vaSet;
    FLex.Next();
    // "[]" is an empty set. After a comma another element is required, so "[a,]" is an error.
    if (!IsChar(']')) {
      for (;;) {
        if (Tok().Kind != TokenKind::Symbol && Tok().Kind != TokenKind::Integer)
          Fail("Identifier expected");
        CheckNameLength(Tok().Text);
        v.Set.push_back(Tok().Text);
        FLex.Next();
        if (IsChar(']')) break;
        ExpectChar(',');
      }
    }
    FLex.Next();
    return v;
  }

  void CheckValueDepth(int depth) const {
    if (depth > MaxFormValueDepth) Fail(Format("Values nested deeper than %d", MaxFormValueDepth));
  }

  TFormValue ReadList(int depth) {
    CheckValueDepth(depth);
    TFormValue v;
    v.Type = vaList;
    FLex.Next();
    while (!IsChar(')')) {
      CheckNotEnd("')'");
      // Copied because ReadValue moves past the element, and the error for a null should point at
      // the element. Elements follow each other without commas.
      const Token at = Tok();
      v.List.push_back(ReadValue(depth));
      if (v.List.back().Type == vaNull)
        FLex.Fail("Null cannot be a list element", at.Line, at.Column);
    }
    FLex.Next();
    return v;
  }

  TFormValue ReadCollection(int depth) {
    CheckValueDepth(depth);
    TFormValue v;
    v.Type = vaCollection;
    FLex.Next();
    while (!IsChar('>')) {
      // Also ends the loop when the text runs out, since an End token is no `item`.
      if (!IsSymbol("item")) Fail("'item' expected");
      TFormItem item;
      item.Place.Line = Tok().Line;
      FLex.Next();
      if (IsChar('[')) {
        FLex.Next();
        item.HasIndex = true;
        // FormInt gives the smallest fitting type, at most vaInt32 here, so the writer accepts the
        // index again.
        item.Index = FormInt(ExpectInt32());
        ExpectChar(']');
      }
      // Only `end` stops the list, in step with IsListEnd for items, so words such as `inline` are
      // ordinary property names here.
      while (!IsSymbol("end")) {
        CheckNotEnd("'end'");
        item.Properties.push_back(ReadProperty(depth));
      }
      FLex.Next();
      v.Items.push_back(std::move(item));
    }
    FLex.Next();
    return v;
  }

  Lexer FLex;
};

}  // namespace

TFormObject ReadTextForm(std::string_view text) {
  return TextFormReader(text).ReadRoot();
}

std::string WriteTextForm(const TFormObject& root) {
  return TextFormWriter().Write(root);
}

}  // namespace vitrel
