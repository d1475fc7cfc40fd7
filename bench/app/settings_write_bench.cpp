// The workbench's exit with a large settings file: 2,000 lines in 50
// sections (the program's among them), one recent file added, the file
// rewritten through a new file renamed over it (synced to disk, as at a
// real exit). Each repetition times one exit; the median of eleven is the
// figure (it should stay under 5 ms). Every line the exit does not set is
// checked byte for byte afterwards:
//   build/bench/bench_app --benchmark_filter=SettingsExit
// The file goes to $TMPDIR (else /tmp): point TMPDIR at the disk that
// holds ~/.config to time the sync of a real disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/batch/settings.h"

namespace {

constexpr int kSections = 50;
constexpr int kLinesPerSection = 40;  // with its header: 2,000 lines
constexpr int kProgramSection = 25;

std::string LargeSettingsFile() {
  std::string text;
  for (int s = 0; s < kSections; ++s) {
    if (s == kProgramSection) {
      text += std::string("[") + kProgramSettingsSection + "]\n";
      text += "BATCH=out\nDATAFORMAT=2\nGRAPHFORMAT=201\nPATH=/home/me/work\n";
      for (int i = 1; i <= 9; ++i) text += "MRU" + std::to_string(i) + "=2,/home/me/work/program" + std::to_string(i) + ".zpf\n";
      for (int i = 1; i <= 9; ++i) text += "MRUDIR" + std::to_string(i) + "=0,/home/me/folder" + std::to_string(i) + "\n";
      for (int i = 22; i < kLinesPerSection; ++i) text += "X" + std::to_string(i) + "=kept " + std::to_string(i) + "\n";
      continue;
    }
    text += "[Software\\Other\\Program" + std::to_string(s) + "]\n";
    for (int i = 1; i < kLinesPerSection; ++i)
      text += "Value" + std::to_string(i) + " = some text of a setting, number " + std::to_string(s * 100 + i) + "\n";
  }
  return text;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The lines of the text that are not the exit's own (MRU values and the
// settings written at every exit), in order.
std::string LinesNotSetAtExit(const std::string& text) {
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line)) {
    if (line.rfind("MRU", 0) == 0 || line.rfind("DATAFORMAT=", 0) == 0 || line.rfind("GRAPHFORMAT=", 0) == 0 ||
        line.rfind("FAME", 0) == 0 || line.rfind("OECDDIRECTORY=", 0) == 0)
      continue;
    kept += line + "\n";
  }
  return kept;
}

void BM_SettingsExitWith2000Lines(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zolt_settings_bench_XXXXXX";
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string ini = folder + "/ZOLT.ini";
  const std::string original = LargeSettingsFile();
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(ini, std::ios::binary) << original;
    ReadSettings(ini);
    const std::string path = "/home/me/new/program" + std::to_string(++added) + ".zpf";
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    Settings().recentFiles.MoveToTop({path, 2});
    const bool written = WriteExitSettings(ini);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    const std::string now = ReadWhole(ini);
    if (!written || LinesNotSetAtExit(now) != LinesNotSetAtExit(original) ||
        now.find("MRU1=2," + path + "\n") == std::string::npos) {
      state.SkipWithError("the rewritten file lost or changed a line");
      break;
    }
  }
  std::remove(ini.c_str());
  rmdir(folder.c_str());
}

}  // namespace

BENCHMARK(BM_SettingsExitWith2000Lines)->Iterations(1)->Repetitions(11)->ReportAggregatesOnly()->UseManualTime()
    ->Unit(benchmark::kMillisecond);
