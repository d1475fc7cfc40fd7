// Every built-in function called with edge values, through the whole
// interpreter: the input picks the function (two bytes, its row in the
// table of built-ins), the number of arguments, and for each argument one
// value from a list of edge values of every kind (0, -1, the INTEGER
// limits, NA, huge and empty texts, 0x0 and large arrays, lists, series).
// The call is compiled and run as COMPUTE statements of a batch program;
// numbered errors are expected, a crash or a sanitizer report is a
// finding. Requests are capped low, so a size taken from an argument is
// refused instead of allocated.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/batch/batch_run.h"
#include "app/batch/standard_units.h"
#include "app/batch/startup.h"
#include "core/app/eapplication.h"
#include "core/io/unit_table.h"
#include "core/memory/ememory.h"
#include "core/messages/message_file.h"
#include "language/executor/reset_session.h"
#include "numerics/random/rng.h"
#include "language/builtins/builtin_function_rows.h"

namespace {

const char* const kEdgeValues[] = {
    "0",
    "-1",
    "1",
    "(-2147483647-1)",
    "2147483647",
    "%NA",
    "1.0E308",
    "-1.0E-308",
    "0.5",
    "\"\"",
    "\"abc\"",
    "%STRREP(\"x\",300)",
    "z0",   // a 0x0 array
    "z1",   // a 1x1 array
    "v3",   // a vector of 3
    "m23",  // a 2x3 array
    "big",  // a vector of 100,000
    "sym",  // a 3x3 SYMMETRIC
    "lst",  // a LIST[REAL] of 2
    "ser",  // a SERIES of 5 entries
    "%CMPLX(1.0,-1.0)",
    "\"a\"",
};
constexpr std::size_t kEdgeCount = sizeof kEdgeValues / sizeof kEdgeValues[0];

const char kSetUp[] =
    "ALLOCATE 5\n"
    "SET ser = t\n"
    "DECLARE RECTANGULAR z0(0,0) z1(1,1) m23(2,3)\n"
    "DECLARE VECTOR v3(3) big(100000)\n"
    "DECLARE SYMMETRIC sym(3,3)\n"
    "DECLARE LIST[REAL] lst\n"
    "COMPUTE z1(1,1) = 2.0, v3(1) = 1.0, v3(2) = -2.0, v3(3) = 3.0, m23(1,1) = 1.0, m23(2,3) = -1.0\n"
    "COMPUTE sym(1,1) = 4.0, sym(2,2) = 2.0, sym(3,3) = 1.0\n"
    "COMPUTE lst = lst + 1.5\n"
    "COMPUTE lst = lst + 2.5\n";

std::string folder;

// The program and its output go with their folder when the fuzzer ends.
void RemoveFolder() {
  std::remove((folder + "/call.zpf").c_str());
  std::remove((folder + "/call.out").c_str());
  rmdir(folder.c_str());
}

void SetUpOnce() {
  // The application object makes the thread's record, as in zoltv9_pro.
  static EApplication* application = new EApplication;
  (void)application;
  char path[] = "/tmp/zolt_builtin_fuzz_XXXXXX";
  if (!mkdtemp(path)) std::abort();
  folder = path;
  std::atexit(RemoveFolder);
  const char* messages = std::getenv("ZOLT_MESSAGE_FILE");
  OpenMessageFileAt(messages ? messages : "runtime/zolterrs.msg");
  RngSeed(0);
  BuildUnitTable();
  InstallInterpreter();
  // Sizes taken from arguments are refused at once beyond this.
  MemSetRequestLimit(std::size_t{64} << 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (SetUpOnce(), true);
  (void)ready;
  if (size < 3) return 0;
  const std::size_t row = (std::size_t{data[0]} << 8 | data[1]) % kBuiltinFunctionCount;
  const char* name = kBuiltinFunctions[row].name;
  const std::size_t count = data[2] % 5;
  std::string call = std::string(name) + "(";
  for (std::size_t k = 0; k < count; ++k) {
    if (k) call += ",";
    call += kEdgeValues[3 + k < size ? data[3 + k] % kEdgeCount : 0];
  }
  call += ")";
  // As a value, and straight into an array, which some functions fill in place.
  const std::string program = std::string(kSetUp) + "COMPUTE r = " + call + "\nDECLARE RECTANGULAR out\n" +
                              "COMPUTE out = " + call + "\n";
  const std::string file = folder + "/call.zpf";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << program;
  }
  RunBatchFile(file);
  // A full reset, as END makes: the program's permanent values go.
  ResetSession(0);
  return 0;
}
