/* A Haver DLX client library for the tests: a database opens when its
   folder exists, and holds the fixed series below. Every call is logged. */
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include "dataio/vendor/haver_api.h"
#include "tests/dataio/vendor/fake_log.h"

/* Answers the client library's calls from one constant table, so nothing carries over between
   calls. A caller can walk the names with ord_5, fetch a series' record with ord_2, then its
   values with ord_3. Status 0 means success and 1 failure. */
typedef struct {
  const char* name;
  /* The digits of start depend on frequency: 9503 with 40 is March 1995, 952 with 30 the second
     quarter of 1995. */
  int start, frequency, count;
  const char* description;
  double values[5];
  int valuesFail;
} Series;

static const Series kSeries[] = {
    {"MONTHLY", 9503, 40, 3, "Monthly series", {1.5, 1.0e9, 3.5}, 0},
    {"QUARTERLY", 952, 30, 2, "Quarterly series", {10, 20}, 0},
    {"DAILY", 950314, 60, 5, "Business days", {1, 2, 3, 4, 5}, 0},
    {"BROKEN", 9501, 40, 2, "Values that cannot be read", {7, 8}, 1},
    /* a damaged record: a count no series has (its values are never asked for) */
    {"HUGE", 9501, 40, 2000000000, "A damaged record", {0}, 1},
};
enum { kSeriesCount = sizeof kSeries / sizeof kSeries[0] };

static const Series* Find(const char* name) {
  for (int i = 0; i < kSeriesCount; ++i)
    if (strcmp(kSeries[i].name, name) == 0) return &kSeries[i];
  return NULL;
}

int ord_9(const char* root) {
  FakeLog("ord_9 %s", root);
  /* F_OK tests existence only, so a plain file passes as well as a folder. */
  return access(root, F_OK) == 0 ? 0 : 1;
}
int ord_10(void) {
  FakeLog("ord_10");
  return 0;
}
int ord_5(int zero, const char* current, char* next) {
  int i = 0;
  if (*current) {
    while (i < kSeriesCount && strcmp(kSeries[i].name, current) != 0) ++i;
    /* Steps past the match: "MONTHLY" gives i = 1, "QUARTERLY". An unknown name ends beyond the
       table and returns 1, as the last name does. */
    ++i;
  }
  if (i >= kSeriesCount) return 1;
  strcpy(next, kSeries[i].name);
  return 0;
}
int ord_1(int zero, const char* name, char* description, int size) {
  const Series* s = Find(name);
  if (!s) return 1;
  strncpy(description, s->description, (size_t)size);
  return 0;
}
int ord_2(int zero, const char* name, void* record) {
  FakeLog("ord_2 %s", name);
  const Series* s = Find(name);
  if (!s) return 1;
  unsigned char* r = (unsigned char*)record;
  int32_t start = s->start, count = s->count, frequency = s->frequency;
  /* Copied bytewise, as the record is untyped memory with fields at byte offsets. */
  memcpy(r + kHaverRecordStart, &start, 4);
  memcpy(r + kHaverRecordCount, &count, 4);
  memcpy(r + kHaverRecordFrequency, &frequency, 4);
  strncpy((char*)r + kHaverRecordDescription, s->description, 80);
  return 0;
}
int ord_3(int zero, const char* name, int* first, int* last, double* values) {
  FakeLog("ord_3 %s", name);
  const Series* s = Find(name);
  if (!s) return 1;
  /* Must precede the memcpy: HUGE's count far exceeds the five values stored. */
  if (s->valuesFail) {
    values[0] = 123; /* left behind by a failed request */
    return 1;
  }
  memcpy(values, s->values, sizeof(double) * (size_t)s->count);
  *first = 1;
  *last = s->count;
  return 0;
}
