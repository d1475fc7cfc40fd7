/*
 * Formats the local date and time from a single clock reading, so the two texts belong to the same
 * moment even around midnight.
 */
#include "core/calendar/current_date_time.h"

#include <cstdio>
#include <ctime>

DateTimeText CurrentDateTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  char time[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  std::snprintf(time, sizeof time, "%02d:%02d", local.tm_hour, local.tm_min);
  return {date, time};
}
