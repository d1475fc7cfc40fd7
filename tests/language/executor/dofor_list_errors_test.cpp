// DOFOR lists a program may get wrong: TO ranges that run backwards or
// lack an end, TO in a list of values that have no numbers, loop variables
// that hold no values a loop can give (a built-in constant, ANY, VOID, a
// CONSTANT of an array), and a body that assigns its CONSTANT index. Each
// stops the program with its numbered message, naming what is wrong.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

struct DoForErrorCase {
  const char* program;
  const char* message;  // the whole error line
};

TEST(DoForListErrors, StopWithTheirNumberedMessages) {
  const DoForErrorCase cases[] = {
      {"DOFOR q = 3 TO 1\nEND\n", "## 509 The range 3 TO 1 runs backwards"},
      {"DOFOR q = TO 5\nEND\n", "## 508 TO must stand between two numbers of a list"},
      {"DOFOR q = 2 TO\nEND\n", "## 508 TO must stand between two numbers of a list"},
      {"DOFOR q = 1 TO TO 3\nEND\n", "## 508 TO must stand between two numbers of a list"},
      // Series and equations go by their numbers: b is series 2, a series 1.
      {"ALLOCATE 2\nSET a = 1\nSET b = 2\nDECLARE SERIES s\nDOFOR s = b TO a\nEND\n",
       "## 509 The range 2 TO 1 runs backwards"},
      {"ALLOCATE 2\nSET a = 1\nEQUATION e1 a\n# CONSTANT\nEQUATION e2 a\n# CONSTANT\n"
       "DECLARE EQUATION e\nDOFOR e = e2 TO e1\nEND\n",
       "## 509 The range 2 TO 1 runs backwards"},
      {"DECLARE REAL r\nDOFOR r = 1 TO 3\nEND\n",
       "## 3242 TO ranges list INTEGER values, series and equations: a DOFOR over REAL values cannot take one"},
      {"DOFOR[STRING] st = \"a\" TO \"c\"\nEND\n",
       "## 3242 TO ranges list INTEGER values, series and equations: a DOFOR over STRING values cannot take one"},
      {"DOFOR CONSTANT = 1 2\nEND\n",
       "## 3241 CONSTANT is a built-in constant, which a DOFOR cannot change: use a variable of your own"},
      {"DOFOR TO = 1 2\nEND\n",
       "## 3241 TO is a built-in constant, which a DOFOR cannot change: use a variable of your own"},
      {"DOFOR[ANY] x = 1 2\nEND\n", "## 3240 DOFOR cannot give its variable values of type ANY: "},
      {"DOFOR[VOID] x = 1\nEND\n", "## 3240 DOFOR cannot give its variable values of type VOID: "},
      {"DECLARE CONSTANT[VECTOR] cv\nDOFOR cv = ||1.0||\nEND\n",
       "## 3240 DOFOR cannot give its variable values of type CONSTANT[VECTOR[REAL]]: "},
      {"DECLARE CONSTANT[INTEGER] ci\nDOFOR ci = 1 2\nCOMPUTE ci = 5\nEND\n",
       "## 115 The left side of an assignment must be a variable or an element"},
      {"DECLARE CONSTANT[REAL] cr\nCOMPUTE cr = 2.5\n",
       "## 115 The left side of an assignment must be a variable or an element"},
  };
  for (const DoForErrorCase& c : cases) {
    ProgramFolder folder;
    const ProgramResult r = folder.Run(c.program);
    EXPECT_EQ(r.status, 1) << c.program << "\n" << r.output;
    EXPECT_NE(r.output.find(std::string("\n") + c.message), std::string::npos) << c.program << "\n" << r.output;
  }
}

}  // namespace
