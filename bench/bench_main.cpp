#include <benchmark/benchmark.h>

#include "core/app/eapplication.h"

int main(int argc, char** argv) {
  // Everything allocates through the memory manager, which needs the
  // application object and the calling thread's record.
  static EApplication application;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
