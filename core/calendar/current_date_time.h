#pragma once
// Today's local date and time as the date functions print them.
#include <string>

struct DateTimeText {
  std::string date;  // "%02d/%02d/%04d": month, day, year
  std::string time;  // "%02d:%02d": hour, minute
};

DateTimeText CurrentDateTimeText();
