// Shared libraries opened on first use: functions bound by name with the
// first missing one as the reason, and a batch run that maps unixODBC or
// libcurl only when it queries a database or fetches a page (the loader's
// own log, LD_DEBUG=files, says which files the process opened).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "dataio/runtime_library.h"
#include "tests/support/program_run.h"

namespace dataio_test {
namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

TEST(RuntimeLibrary, FunctionsAreBoundByNameAndTheFirstMissingOneIsTheReason) {
  RuntimeLibrary libm("libm.so.6", "libm", "libm could not be loaded: ");
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(libm.Bind("cos", cosine));
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(libm.failure, "");
  void (*missing)() = nullptr;
  EXPECT_FALSE(libm.Bind("zolt_no_such_function", missing));
  EXPECT_FALSE(libm.Bind("zolt_no_such_function_either", missing));
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(libm.failure, "libm lacks zolt_no_such_function");

  RuntimeLibrary absent("libzolt-no-such-library.so.1", "libabsent", "libabsent could not be loaded: ");
  EXPECT_FALSE(absent.Bind("cos", cosine));
  EXPECT_EQ(cosine, nullptr);
  EXPECT_EQ(absent.failure.rfind("libabsent could not be loaded: ", 0), 0u) << absent.failure;
  EXPECT_NE(absent.failure.find("libzolt-no-such-library.so.1"), std::string::npos) << absent.failure;
}

// The loader's log of a batch run of `program`.
ProgramResult RunLogged(const std::string& program) {
  ProgramFolder folder;
  setenv("LD_DEBUG", "files", 1);
  ProgramResult run = folder.Run(program);
  unsetenv("LD_DEBUG");
  return run;
}

bool Mapped(const ProgramResult& run, const char* file) {
  return run.errors.find(std::string("file=") + file) != std::string::npos;
}

TEST(RuntimeLibrary, ABatchRunMapsUnixOdbcAndLibcurlOnlyWhenItUsesThem) {
  const ProgramResult plain = RunLogged("ALLOCATE 2\nSET X = 1\nDISPLAY \"x\" X(1)\n");
  ASSERT_EQ(plain.status, 0) << plain.output;
  ASSERT_NE(plain.errors.find("zoltv9_pro"), std::string::npos) << "the loader's log is empty";
  EXPECT_FALSE(Mapped(plain, "libodbc.so.2"));
  EXPECT_FALSE(Mapped(plain, "libcurl.so.4"));

  // Each read fails (no such data source, nothing listening), after the
  // library was loaded to try.
  const ProgramResult query =
      RunLogged("ALLOCATE 2\nOPEN ODBC zolt_no_such_dsn\nDATA(FORMAT=ODBC,ORG=COL,SQL=\"SELECT 1\") / X\n");
  EXPECT_NE(query.output.find("## 1849"), std::string::npos) << query.output;
  EXPECT_TRUE(Mapped(query, "libodbc.so.2"));
  EXPECT_FALSE(Mapped(query, "libcurl.so.4"));

  const ProgramResult fetch = RunLogged("ALLOCATE 2\nOPEN DATA http://127.0.0.1:1/x\nDATA(FORMAT=CDF,ORG=COL) 1 2 X\n");
  EXPECT_NE(fetch.output.find("## 1803"), std::string::npos) << fetch.output;
  EXPECT_TRUE(Mapped(fetch, "libcurl.so.4"));
  EXPECT_FALSE(Mapped(fetch, "libodbc.so.2"));
}

}  // namespace
}  // namespace dataio_test
