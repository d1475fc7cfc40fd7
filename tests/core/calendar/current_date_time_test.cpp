#include "core/calendar/current_date_time.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/support/oracle.h"

namespace {

// True when the text has the shape of the pattern, where '9' stands for
// any digit.
bool HasShape(const std::string& text, const std::string& pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

// Python reads the local clock before and after: the texts must match one
// of the two readings (a minute may turn in between).
TEST(CurrentDateTime, LocalDateAndTimeTexts) {
  const char* script =
      "import datetime\n"
      "print(datetime.datetime.now().strftime('%m/%d/%Y %H:%M'))\n";
  const std::string before = testsupport::RunPython(script);
  const DateTimeText now = CurrentDateTimeText();
  const std::string after = testsupport::RunPython(script);
  EXPECT_TRUE(HasShape(now.date, "99/99/9999")) << now.date;
  EXPECT_TRUE(HasShape(now.time, "99:99")) << now.time;
  const std::string joined = now.date + " " + now.time + "\n";
  EXPECT_TRUE(joined == before || joined == after) << joined << before << after;
}

}  // namespace
