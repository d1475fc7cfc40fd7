#include "core/calendar/current_date_time.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/oracle.h"

namespace {

// Python reads the local clock before and after: the texts must match one
// of the two readings (a minute may turn in between).
TEST(CurrentDateTime, LocalDateAndTimeTexts) {
  const char* script =
      "import datetime\n"
      "print(datetime.datetime.now().strftime('%m/%d/%Y %H:%M'))\n";
  const std::string before = testsupport::RunPython(script);
  const DateTimeText now = CurrentDateTimeText();
  const std::string after = testsupport::RunPython(script);
  EXPECT_TRUE(std::regex_match(now.date, std::regex("[0-9]{2}/[0-9]{2}/[0-9]{4}"))) << now.date;
  EXPECT_TRUE(std::regex_match(now.time, std::regex("[0-9]{2}:[0-9]{2}"))) << now.time;
  const std::string joined = now.date + " " + now.time + "\n";
  EXPECT_TRUE(joined == before || joined == after) << joined << before << after;
}

}  // namespace
