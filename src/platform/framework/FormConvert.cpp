/*
 * Moves forms between streams, the two file formats and live components, with a TFormObject tree
 * as the middle step each way. Reading takes the rest of the stream into memory, tells the format
 * from the first bytes and parses it, then sets the position back to just after a binary form.
 * Writing builds the complete output in memory before the stream is touched, so a failed
 * conversion writes nothing.
 */
#include "platform/framework/FormConvert.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/Filer.h"
#include "platform/framework/FormBinary.h"
#include "platform/framework/FormText.h"
#include "platform/framework/Object.h"
#include "platform/framework/Stream.h"

namespace vitrel {

namespace {

// The word must be followed by a space, a tab or the end of the text, so "object Form1" matches
// but "objects" does not.
bool StartsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size() || !SameText(text.substr(0, word.size()), word)) return false;
  return text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '\t';
}

TStreamOriginalFormat FormatOf(std::string_view head) {
  // Tested before the byte order mark and blanks are skipped, so the binary signature counts only
  // at the very first byte.
  if (head.substr(0, 4) == "TPF0") return sofBinary;
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  while (!head.empty() && (head[0] == ' ' || head[0] == '\t' || head[0] == '\r' || head[0] == '\n'))
    head.remove_prefix(1);
  for (std::string_view word : {"object", "inherited", "inline"})
    if (StartsWithWord(head, word)) return sofText;
  return sofUnknown;
}

void WriteBytes(TStream& Output, const void* data, size_t size) {
  Output.WriteBuffer(data, static_cast<int64_t>(size));
}

// Bytes holds the rest of Input from start. A binary form leaves Input after
// its end; a broken one leaves Input where it was.
TFormObject ReadBinaryAt(TStream& Input, int64_t start, const std::vector<uint8_t>& bytes) {
  size_t consumed = 0;
  TFormObject form;
  try {
    form = ReadBinaryForm(bytes.data(), bytes.size(), consumed);
  } catch (...) {
    // The bytes were read up front, so the stream is already past them; both outcomes have to set
    // the position explicitly.
    Input.SetPosition(start);
    throw;
  }
  Input.SetPosition(start + static_cast<int64_t>(consumed));
  return form;
}

}  // namespace

TStreamOriginalFormat TestStreamFormat(TStream& Stream) {
  const int64_t start = Stream.Position();
  // Only these 64 bytes are examined. Text whose keyword comes later, after a long run of blanks,
  // is reported as sofUnknown.
  char head[64];
  const int64_t n = Stream.Read(head, sizeof head);
  Stream.SetPosition(start);
  return FormatOf(std::string_view(head, static_cast<size_t>(n)));
}

TFormObject ReadFormObject(TStream& Input) {
  const int64_t start = Input.Position();
  const std::vector<uint8_t> bytes = Input.ReadRemaining();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Uses the same 64-byte window as TestStreamFormat, so both give the same answer for the same
  // data.
  switch (FormatOf(text.substr(0, 64))) {
    case sofBinary:
      return ReadBinaryAt(Input, start, bytes);
    case sofText:
      return ReadTextForm(text);
    case sofUnknown:
      break;
  }
  Input.SetPosition(start);
  throw EReadError("Invalid stream format");
}

void ObjectBinaryToText(TStream& Input, TStream& Output) {
  // Has to be noted before ReadRemaining moves the stream. The format is not tested here: input
  // without the signature fails in ReadBinaryForm, and Input returns to this position.
  const int64_t start = Input.Position();
  const std::string text = WriteTextForm(ReadBinaryAt(Input, start, Input.ReadRemaining()));
  WriteBytes(Output, text.data(), text.size());
}

void ObjectTextToBinary(TStream& Input, TStream& Output) {
  const std::vector<uint8_t> bytes = Input.ReadRemaining();
  const TFormObject form =
      ReadTextForm(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const std::vector<uint8_t> binary = WriteBinaryForm(form);
  WriteBytes(Output, binary.data(), binary.size());
}

TComponent* ReadComponent(TStream& Input, TComponent* Root) {
  const TFormObject form = ReadFormObject(Input);
  TReader reader;
  return reader.ReadRootComponent(form, Root);
}

TComponent* ReadRootComponent(TStream& Input, TComponent* AOwner) {
  const TFormObject form = ReadFormObject(Input);
  TReader reader;
  return reader.ReadRootComponent(form, nullptr, AOwner);
}

void WriteComponent(TStream& Output, TComponent* Root, TStreamOriginalFormat Format) {
  TWriter writer;
  const TFormObject form = writer.WriteRootComponent(Root);
  // Every value other than sofText, sofUnknown included, produces the binary format.
  if (Format == sofText) {
    const std::string text = WriteTextForm(form);
    WriteBytes(Output, text.data(), text.size());
  } else {
    const std::vector<uint8_t> binary = WriteBinaryForm(form);
    WriteBytes(Output, binary.data(), binary.size());
  }
}

}  // namespace vitrel
