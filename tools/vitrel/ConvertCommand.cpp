// vitrel convert IN OUT: a form file from one format into the other.
#include <cctype>
#include <cstdio>

#include "CommandLine.h"
#include "Commands.h"
#include "FormFile.h"

namespace vitrel::tool {

namespace {

constexpr const char* Help =
    "usage: vitrel convert IN OUT [--text | --binary]\n"
    "\n"
    "Writes the form file IN to OUT in the other format: binary (starting with\n"
    "\"TPF0\") or text (\"object Name: TClass ... end\").\n"
    "\n"
    "The format of IN is found from its content, whatever its name. The format of\n"
    "OUT is the one asked for with --text or --binary; without either, an OUT\n"
    "ending in .txt is text and any other OUT gets the format IN does not have.\n"
    "OUT is replaced only once it is complete.\n"
    "\n"
    "  --text     write the text format\n"
    "  --binary   write the binary format\n";

// Only s is lowered, so tail must be given in lower case: "A.TXT" ends with ".txt", but nothing
// with a letter there would match ".TXT". The size test keeps the index from wrapping below zero,
// and the cast keeps tolower defined for bytes above 127.
bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
      return false;
  return true;
}

int Run(const std::vector<std::string>& Args) {
  const CommandLine cl(Args, {{"--text", "", false}, {"--binary", "", false}});
  if (cl.Help()) {
    std::fputs(Help, stdout);
    return 0;
  }
  cl.ExpectPositional(2, 2);
  // Without this test --text would win silently, being asked for first below.
  if (cl.Has("--text") && cl.Has("--binary"))
    throw UsageError("--text and --binary exclude each other");
  const std::string& in = cl.Positional()[0];
  const std::string& out = cl.Positional()[1];
  // Comes before any reading or writing, so a refused OUT is left untouched.
  RefuseInputAsOutput(out, {in});
  const FormFile file = ReadFormFile(in);
  TStreamOriginalFormat format = file.Format == sofText ? sofBinary : sofText;
  // An option outranks the ending of OUT: "--binary" with "a.txt" writes binary. Without options,
  // a text IN and an OUT "a.txt" give text again, not the opposite format.
  if (cl.Has("--text"))
    format = sofText;
  else if (cl.Has("--binary"))
    format = sofBinary;
  else if (EndsWith(out, ".txt"))
    format = sofText;
  WriteFormFile(out, file.Root, format);
  // Reached only when WriteFormFile has returned without raising.
  std::printf("%s (%s) -> %s (%s)\n", in.c_str(), FormatName(file.Format), out.c_str(),
              FormatName(format));
  return 0;
}

}  // namespace

const Command ConvertCommand = {"convert", "a form file from text to binary and back", Help, Run};

}  // namespace vitrel::tool
