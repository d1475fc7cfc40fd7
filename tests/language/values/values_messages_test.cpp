// The texts of the type and symbol errors, as the message file prints
// them with the arguments the raising code passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/text/char_source.h"
#include "language/values/symbols.h"
#include "language/values/type_relations.h"
#include "language/values/value_factory.h"
#include "tests/language/values/values_fixture.h"
#include "tests/support/oracle.h"

namespace {

// Raises type and symbol errors on purpose and compares the printed text with what the message
// file should produce from the arguments passed. Each case runs its call, then reads the captured
// output.
class ValuesMessagesTest : public ValuesTest {
 protected:
  void SetUp() override {
    ValuesTest::SetUp();
    // The base set-up has to come first, as it resets the message system. If the file cannot be
    // opened, the fatal assertion keeps the test body from running.
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  }
  std::string Printed() {
    FlushOutputLine();
    return sink.All();
  }
};

TEST_F(ValuesMessagesTest, ErrorsNameWhatWentWrong) {
  struct Case {
    std::function<void()> call;
    const char* text;
  };
  // A lambda cannot capture a member by name, so the pointer is copied into a local.
  TypeTable* t = types;
  const Case cases[] = {
      {[t] { StringSource s("WIDGET"); t->ParseTypeFrom(s); }, "## 109 Unknown type WIDGET"},
      {[t] { StringSource s("BOX[REAL]"); t->ParseTypeFrom(s); }, "## 108 BOX is not a kind of container"},
      {[t] { StringSource s("FUNCTION[REAL](REAL;"); t->ParseTypeFrom(s); }, "## 120 Expected ,"},
      {[] { RaiseTypeMismatch(14, 2, false); }, "## 122 Type mismatch: REAL where VECTOR[REAL] is required"},
      {[] { FindOrCreateVariable("X", 2); FindOrCreateVariable("X", 1); }, "## 101 X is already defined as REAL"},
  };
  for (const Case& c : cases) {
    // Drops the output of the case before, so that a text cannot match an earlier message.
    sink.lines.clear();
    EXPECT_NE(RaisedNumber(c.call), 0) << c.text;
    EXPECT_NE(Printed().find(c.text), std::string::npos) << Printed();
  }
}

}  // namespace
