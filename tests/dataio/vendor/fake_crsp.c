/* A CRSP client library for the tests: the security 10107 with a price
   item (eight-byte reals) and a return item (four-byte reals), converted to
   monthly (calendar 101) or quarterly (310) results. Every call is logged
   with what the reader passed. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "dataio/vendor/crsp_api.h"
#include "tests/dataio/vendor/fake_log.h"

/* Slot 0 is filler: the items run from index 1 to 3, so a date and a value share an index. Dates
   are written as year, month and day digits. */
static int32_t g_dailyDates[] = {0, 19950103, 19950104, 19950105};
/* The calendars differ in word8, so the calendar number logged by ord_193 tells which of them the
   caller used. */
static struct CrspCalendar g_daily = {.word8 = 11, .date = 19950103, .dates = g_dailyDates};
static struct CrspCalendar g_monthly = {.word8 = 21, .date = 19950131};
static struct CrspCalendar g_quarterly = {.word8 = 31, .date = 19950331};
static struct CrspCalendar g_weekly = {.word8 = 41, .date = 19950106};
static struct CrspCalendar g_business = {.word8 = 51, .date = 19950102};
static struct CrspCalendar g_annual = {.word8 = 61, .date = 19951229};

/* The prices and returns also leave slot 0 unused. Convert starts copying at the item's first
   index, 1. */
static double g_prices[] = {0, 10.5, 11.5, 12.5};
static float g_returns[] = {0, 0.25f, 0.5f, 0.75f};
/* Type 4 goes with eight-byte values and type 1 with four-byte ones. Convert sizes its copy by
   this type, so it must agree with the array named in values. */
static struct CrspSeries g_priceItem = {.type = 4, .word8 = 8, .word12 = 12, .first = 1, .last = 3,
                                        .calendar = &g_daily, .values = g_prices};
static struct CrspSeries g_returnItem = {.type = 1, .word8 = 9, .word12 = 13, .first = 1, .last = 3,
                                         .calendar = &g_daily, .values = g_returns};
static struct CrspObject g_header = {.word16 = 77};

/* Result series come from this fixed pool, so the caller gets pointers it must not free. */
static struct CrspSeries g_made[16];
static int g_madeCount = 0;
static char g_translation[8];

int ord_43(const char* root, int set, struct CrspSetRecord* record, int wanted, const char* mode, int count) {
  FakeLog("ord_43 root=%s set=%d wanted=%d mode=%s count=%d", root ? root : "(none)", set, wanted, mode, count);
  /* A null root is accepted. A root that does not exist gives -1, and otherwise the handle is the
     fixed number 7, which later calls log or ignore but do not check. */
  if (root && access(root, F_OK) != 0) return -1;
  return 7;
}
struct CrspCalendar* ord_83(int handle, int calendar, int kind) {
  FakeLog("ord_83 handle=%d calendar=%d kind=%d", handle, calendar, kind);
  switch (calendar) {
    case 101: return &g_monthly;
    case 310: return &g_quarterly;
    case 500: return &g_weekly;
    case 100: return &g_business;
    case 300: return &g_annual;
    /* An unknown calendar number gives a null pointer, which the caller has to expect. */
    default: return NULL;
  }
}
int ord_44(int handle, int set, int* key, int keyKind, struct CrspSetRecord* record, int wanted) {
  FakeLog("ord_44 key=%d", *key);
  /* Any other security fails before the record is touched, so its old contents remain. */
  if (*key != 10107) return -1;
  record->object = &g_header;
  record->items[0] = &g_priceItem;
  record->items[1] = &g_returnItem;
  /* The unused places are cleared so that a caller walking the items meets null after the price
     and the return. */
  record->items[2] = record->items[3] = record->items[4] = NULL;
  return 0;
}
int ord_193(struct CrspSeries** result, int type, int word8, int calendarWord8, int kind, int word12,
            struct CrspCalendar* calendar, int zero) {
  FakeLog("ord_193 type=%d word8=%d calendar=%d kind=%d word12=%d", type, word8, calendarWord8, kind, word12);
  /* The seventeenth result reuses the first place, so a series from sixteen calls earlier is
     overwritten. */
  if (g_madeCount == 16) g_madeCount = 0;
  struct CrspSeries* s = &g_made[g_madeCount++];
  memset(s, 0, sizeof *s);
  s->type = type;
  s->word8 = word8;
  s->word12 = word12;
  /* The calendar kept here later decides in Convert how many values the result holds and where
     they start. */
  s->calendar = calendar;
  *result = s;
  return 0;
}
int ord_194(void** result, int kind, int zero, int word16, int size, int zero2) {
  FakeLog("ord_194 kind=%d word16=%d size=%d", kind, word16, size);
  *result = g_translation;
  return 0;
}
int ord_341(struct CrspSetRecord* record, void* translation, int date, int a, int b, int c) {
  FakeLog("ord_341 date=%d", date);
  return 0;
}
int ord_284(struct CrspSeries* series, int mark) {
  FakeLog("ord_284 mark=%d", mark);
  return 0;
}
int ord_343(struct CrspSeries* item, struct CrspSeries* out, void* translation, int first, int last, int a, int b) {
  FakeLog("ord_343 first=%d last=%d", first, last);
  out->first = first;
  out->last = last;
  /* The values are shared with the item and not copied. The first and last index are taken as
     passed, without a check against the item's range. */
  out->values = item->values;
  return 0;
}
/* The result holds the item's values from index 2 on (monthly) or from
   index 1 on, two of them (quarterly). */
static int Convert(struct CrspSeries* item, struct CrspSeries* out) {
  const int size = item->type == 4 ? 8 : 4;
  const int count = out->calendar == &g_quarterly ? 2 : 3;
  /* The differing start keeps a reader from assuming that results begin at index 1: monthly values
     fill 2 to 4, quarterly ones 1 and 2. */
  const int first = out->calendar == &g_quarterly ? 1 : 2;
  /* Room is made for the unused slots before the first index too, and calloc leaves them zero. A
     monthly price result has 2 + 3 = 5 slots of 8 bytes. */
  char* values = calloc((size_t)(first + count), (size_t)size);
  /* For monthly prices this copies 24 bytes from offset 8 to offset 16, so 10.5 moves from index 1
     to index 2. The numbers are not averaged or changed. */
  memcpy(values + size * first, (char*)item->values + size * item->first, (size_t)(size * count));
  out->values = values;
  out->first = first;
  /* The last index is inclusive: 2 + 3 - 1 = 4 for monthly and 1 + 2 - 1 = 2 for quarterly. */
  out->last = first + count - 1;
  return 0;
}
int ord_376(struct CrspSeries* item, struct CrspSeries* out, int zero) {
  FakeLog("ord_376 word8=%d", out->word8);
  return Convert(item, out);
}
/* Does the same work as ord_376. Only the logged name shows which of the two the reader chose. */
int ord_377(struct CrspSeries* item, struct CrspSeries* out, int zero) {
  FakeLog("ord_377 word8=%d", out->word8);
  return Convert(item, out);
}
/* Splits the digits of the date: 19950103 gives 1995, then 199501 % 100 = 1, then 3. */
int ord_174(int date, int* year, int* month, int* day) {
  *year = date / 10000;
  *month = date / 100 % 100;
  *day = date % 100;
  return 0;
}
