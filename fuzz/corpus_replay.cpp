// Replays a fuzz corpus through its target's entry, in any build: every
// file of the folder in name order, each once, as libFuzzer would run it.
// A crash or a trap ends the process, which fails the test that runs it.
// Usage: fuzz_corpus_replay TARGET CORPUS_FOLDER
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The entries of the fuzz targets, each compiled under a name of its own
// (fuzz_replay_entries.inc, written by the build from its table).
#define ZOLT_FUZZ_ENTRY(name) extern "C" int FuzzEntry_##name(const std::uint8_t* data, std::size_t size);
#include "fuzz_replay_entries.inc"
#undef ZOLT_FUZZ_ENTRY

namespace {

struct Entry {
  const char* name;
  int (*run)(const std::uint8_t*, std::size_t);
};

const Entry kEntries[] = {
#define ZOLT_FUZZ_ENTRY(name) {#name, FuzzEntry_##name},
#include "fuzz_replay_entries.inc"
#undef ZOLT_FUZZ_ENTRY
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_corpus_replay TARGET CORPUS_FOLDER\n");
    return 2;
  }
  const auto entry = std::find_if(std::begin(kEntries), std::end(kEntries),
                                  [&](const Entry& e) { return std::strcmp(e.name, argv[1]) == 0; });
  if (entry == std::end(kEntries)) {
    std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
    return 2;
  }
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(argv[2], error))
    if (item.is_regular_file()) files.push_back(item.path());
  // An empty or missing corpus would pass without testing anything.
  if (error || files.empty()) {
    std::fprintf(stderr, "no corpus files in %s\n", argv[2]);
    return 1;
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot open %s\n", file.c_str());
      return 1;
    }
    // Exactly the file's bytes, so reading past its end is reading past
    // the buffer, as under the fuzzer.
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::printf("%s\n", file.filename().c_str());
    std::fflush(stdout);
    entry->run(data.data(), data.size());
  }
  std::printf("%zu inputs replayed through %s\n", files.size(), entry->name);
  return 0;
}
