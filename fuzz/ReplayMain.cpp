// Replays a fuzz target's seed corpus without libFuzzer, plus a fixed number of
// deterministic mutations of every seed (bit flips, truncations, byte runs), so
// that every CTest run exercises the readers on broken input.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// xorshift64*: the same sequence on every machine.
struct Rng {
  uint64_t State;
  uint64_t Next() {
    State ^= State >> 12;
    State ^= State << 25;
    State ^= State >> 27;
    return State * 2685821657736338717ULL;
  }
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
};

std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, Rng& rng) {
  std::vector<uint8_t> data = seed;
  const int edits = 1 + static_cast<int>(rng.Below(4));
  for (int i = 0; i < edits; ++i) {
    switch (rng.Below(5)) {
      case 0:  // flip a bit
        if (!data.empty()) data[rng.Below(data.size())] ^= static_cast<uint8_t>(1u << rng.Below(8));
        break;
      case 1:  // truncate
        data.resize(rng.Below(data.size() + 1));
        break;
      case 2:  // overwrite with an interesting byte
        if (!data.empty()) {
          static const uint8_t bytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
          data[rng.Below(data.size())] = bytes[rng.Below(sizeof bytes)];
        }
        break;
      case 3: {  // insert a short run of random bytes
        const size_t at = rng.Below(data.size() + 1);
        const size_t n = 1 + rng.Below(8);
        std::vector<uint8_t> run(n);
        for (auto& b : run) b = static_cast<uint8_t>(rng.Next());
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        break;
      }
      default:  // duplicate a block
        if (data.size() > 1) {
          const size_t from = rng.Below(data.size());
          const size_t n = 1 + rng.Below(std::min<size_t>(64, data.size() - from));
          const size_t to = rng.Below(data.size());
          std::vector<uint8_t> block(data.begin() + static_cast<std::ptrdiff_t>(from),
                                     data.begin() + static_cast<std::ptrdiff_t>(from + n));
          data.insert(data.begin() + static_cast<std::ptrdiff_t>(to), block.begin(), block.end());
        }
        break;
    }
  }
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  int mutations = 0;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--mutations=", 0) == 0) {
      mutations = std::atoi(arg.c_str() + 12);
      continue;
    }
    const std::filesystem::path path(arg);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else if (std::filesystem::exists(path)) {
      files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());

  // The empty input is always worth a try.
  LLVMFuzzerTestOneInput(nullptr, 0);
  size_t runs = 1;
  Rng rng{0x9E3779B97F4A7C15ULL};
  for (const auto& file : files) {
    const std::vector<uint8_t> seed = ReadFile(file);
    LLVMFuzzerTestOneInput(seed.data(), seed.size());
    ++runs;
    for (int m = 0; m < mutations; ++m) {
      const std::vector<uint8_t> data = Mutate(seed, rng);
      LLVMFuzzerTestOneInput(data.data(), data.size());
      ++runs;
    }
  }
  std::printf("replayed %zu inputs from %zu seeds\n", runs, files.size());
  return 0;
}
