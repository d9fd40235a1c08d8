// Arbitrary bytes as a file read by TStringList::LoadFromFile and
// TMemoryStream::LoadFromFile. The memory stream holds the bytes exactly; the
// string list saves to a file that loads to the same lines; nothing but a
// framework exception leaves either.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/framework/Exceptions.h"
#include "platform/framework/Stream.h"
#include "platform/framework/Strings.h"

namespace {

std::string TempName(const char* what) {
  return "/tmp/vitrel_fuzz_loader_" + std::to_string(getpid()) + what;
}

bool WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vitrel;
  const std::string input = TempName(".in");
  if (!WriteFile(input, data, size)) return 0;
  TMemoryStream memory;
  memory.LoadFromFile(input);
  if (memory.Bytes() != std::vector<uint8_t>(data, data + size)) std::abort();
  TStringList lines;
  lines.LoadFromFile(input);
  std::remove(input.c_str());
  const std::string saved = TempName(".txt");
  lines.SaveToFile(saved);
  TStringList again;
  again.LoadFromFile(saved);
  std::remove(saved.c_str());
  if (again.Count() != lines.Count()) std::abort();
  for (int i = 0; i < lines.Count(); ++i)
    if (again.Strings(i) != lines.Strings(i)) std::abort();
  return 0;
}
