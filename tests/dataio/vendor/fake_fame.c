/* A FAME client library for the tests: a few fixed objects to read, the
   objects B1 to B1000 (1,000 monthly values each) for the benchmark, and
   databases that are plain marker files. Every call is logged. */
#include <ctype.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include "dataio/vendor/fame_api.h"
#include "tests/dataio/vendor/fake_log.h"

/* Status codes the fake returns: 13 for an unknown name and for the end of a listing, 22 for a
   path containing .txt, and 23 for a file that is absent or cannot be created. */
enum { kNoObject = 13, kNotFame = 22, kNoFile = 23 };

/* An object holds at most four values. The first year and period with the count fix its range, and
   cfmwhat works out the last period from them. */
typedef struct {
  const char* name;
  int objectClass, type, frequency, firstYear, firstPeriod;
  int count;
  const char* description;
  const char* documentation;
  uint64_t bits[4]; /* eight-byte reals as bits; four-byte values in the low half */
} Object;

/* The order here is the order in which cfmnxwc lists the objects. The benchmark's objects are not
   in the table, so they never appear in a listing. */
static const Object kObjects[] = {
    /* 100.5, FAME's middle NA, 102.25 */
    {"CPI", 1, 5, 129, 1995, 1, 3, "  Consumer prices  ", "All items",
     {0x4059200000000000ULL, 0x47E0000200000000ULL, 0x4059900000000000ULL}},
    /* 1, 2, 3, 4 */
    {"USGDPN", 1, 5, 162, 1995, 2, 4, "Nominal GDP", "",
     {0x3FF0000000000000ULL, 0x4000000000000000ULL, 0x4008000000000000ULL, 0x4010000000000000ULL}},
    /* 999 */
    {"GDP", 1, 5, 162, 1995, 2, 1, "", "", {0x408F380000000000ULL}},
    /* 555 */
    {"OTHER", 1, 5, 162, 1995, 2, 1, "", "", {0x4081580000000000ULL}},
    /* 1.5f, FAME's middle four-byte NA, -2.5f */
    {"REAL4", 1, 1, 129, 1995, 1, 3, "", "", {0x3FC00000ULL, 0x7F000010ULL, 0xC0200000ULL}},
    /* 1, NA (254), 0 */
    {"FLAGS", 1, 3, 129, 1995, 1, 3, "", "", {1, 254, 0}},
    /* a string series */
    {"LABELS", 1, 4, 129, 1995, 1, 1, "", "", {0}},
};
/* Taken from the table's size, so an added row is listed and found without further changes. */
enum { kObjectCount = sizeof kObjects / sizeof kObjects[0] };

/* The listing position, shared by the whole library and not kept per database: cfmopdb and cfminwc
   set it back to 0, and cfmnxwc moves it on. */
static int g_listed = 0;
/* Set by opening a failing-message name. No later call clears it, so a test that uses such a name
   affects the error texts of those run after it in the same process. */
static int g_messageFails = 0; /* cfmferr itself fails with 513 */

/* A database name without the quotes the reader puts around it. */
static void Unquote(const char* name, char* out, size_t size) {
  size_t n = strlen(name);
  /* At least two characters are required so that a lone quote is not taken for both ends. A name
     of four characters in quotes has length 6 and is cut to 4. */
  if (n >= 2 && name[0] == '"' && name[n - 1] == '"') {
    name++;
    n -= 2;
  }
  /* A name too long is cut to leave room for the ending null, so size must be at least 1. */
  if (n >= size) n = size - 1;
  memcpy(out, name, n);
  out[n] = '\0';
}

/* The benchmark's objects: B1 .. B1000, monthly from 1900:1. */
static int BenchIndex(const char* name) {
  /* The digit test keeps ordinary names that begin with B out of the benchmark. */
  if (name[0] != 'B' || !isdigit((unsigned char)name[1])) return 0;
  int n = atoi(name + 1);
  /* Zero means not a benchmark object, which is why B0 is excluded along with B1001 and above.
     Otherwise the number is also the object's first value. */
  return n >= 1 && n <= 1000 ? n : 0;
}

/* Names are compared exactly, case included, so the reader must pass them as the table spells
   them. The result points into the table, or is null. */
static const Object* Find(const char* name) {
  for (int i = 0; i < kObjectCount; ++i)
    if (strcmp(kObjects[i].name, name) == 0) return &kObjects[i];
  return NULL;
}

/* Periods in a year for the frequencies the table uses. Other codes, such as those made by
   cfmpfrq, count as one period a year. */
static int PeriodsOf(int frequency) {
  switch (frequency) {
    case 129: return 12;
    case 162: return 4;
    case 203: return 1;
    default: return 1;
  }
}

void cfmini(int* status) {
  FakeLog("cfmini");
  *status = 0;
}
void cfmopwk(int* status, int* workKey) {
  FakeLog("cfmopwk");
  *workKey = 1;
  *status = 0;
}
void cfmfame(int* status, const char* command) {
  FakeLog("cfmfame %s", command);
  *status = 0;
}
void cfmferr(int* status, char* text) {
  FakeLog("cfmferr");
  /* The status changes and the text is left unwritten, so a caller must look at the status before
     using its buffer. */
  if (g_messageFails) {
    *status = 513;
    return;
  }
  /* The caller's buffer needs at least 32 bytes for this text and its null. */
  strcpy(text, "The fake library's own message.");
  *status = 0;
}
void cfmopcn(int* status, int* key, const char* service, const char* host, const char* user, const char* password) {
  FakeLog("cfmopcn service=%s host=%s user=%s password=%s", service, host, user, password);
  *key = 5;
  *status = 0;
}
void cfmclcn(int* status, int key) {
  FakeLog("cfmclcn %d", key);
  *status = 0;
}
void cfmopdb(int* status, int* dbKey, const char* name, int mode) {
  FakeLog("cfmopdb name=%s mode=%d", name, mode);
  char path[1024];
  /* The quotes are taken off first, since the path is used for real file calls below while the log
     keeps the name as passed. */
  Unquote(name, path, sizeof path);
  *status = 0;
  /* Names that make the library fail in the ways the tests look at. */
  if (strstr(path, "unknown-status")) *status = 7;
  else if (strstr(path, "own-message")) *status = 513;
  else if (strstr(path, "failing-message")) {
    *status = 513;
    /* From here on the library cannot explain its own error: the open fails with 513, and so does
       the request for the message. */
    g_messageFails = 1;
  }
  else if (mode == 3) {
    /* Mode 3 creates the file, or empties an existing one, and so comes before the test for
       existence. The marker left behind lets a later open in another mode succeed. */
    FILE* file = fopen(path, "w");
    if (file) {
      fputs("fake FAME database\n", file);
      fclose(file);
    } else {
      *status = kNoFile;
    }
  } else if (access(path, F_OK) != 0) {
    *status = kNoFile;
  } else if (strstr(path, ".txt")) {
    *status = kNotFame;
  }
  *dbKey = 3;
  /* A new open starts the listing again, even when the status reports a failure. */
  g_listed = 0;
}
/* A database on a connection always opens: no file is looked at, and its key is 4 where a local
   one has 3. */
void cfmopdc(int* status, int* dbKey, const char* name, int mode, int connectionKey) {
  FakeLog("cfmopdc name=%s mode=%d connection=%d", name, mode, connectionKey);
  *dbKey = 4;
  *status = 0;
}
void cfmcldb(int* status, int dbKey) {
  FakeLog("cfmcldb %d", dbKey);
  *status = 0;
}
void cfminwc(int* status, int dbKey, const char* pattern) {
  /* The pattern is only logged. Every object in the table is listed whatever it says, so any
     selection has to be done by the caller. */
  FakeLog("cfminwc %s", pattern);
  g_listed = 0;
  *status = 0;
}
void cfmnxwc(int* status, int dbKey, char* name, int* objectClass, int* type, int* frequency) {
  /* The end of the listing is reported through the status, and the other results keep their old
     values. */
  if (g_listed >= kObjectCount) {
    *status = kNoObject;
    return;
  }
  const Object* o = &kObjects[g_listed++];
  /* The name is copied with its null, so the caller's buffer must hold the longest name in the
     table, seven bytes for USGDPN. */
  strcpy(name, o->name);
  *objectClass = o->objectClass;
  *type = o->type;
  *frequency = o->frequency;
  *status = 0;
}
void cfmdlen(int* status, int dbKey, const char* name, int* descriptionLength, int* documentationLength) {
  const Object* o = Find(name);
  /* Benchmark names return before the logging call, which keeps a thousand lookups from filling
     the log and slowing the timing. */
  if (BenchIndex(name)) {
    *descriptionLength = *documentationLength = 0;
    *status = 0;
    return;
  }
  FakeLog("cfmdlen %s", name);
  if (!o) {
    *status = kNoObject;
    return;
  }
  *descriptionLength = (int)strlen(o->description);
  *documentationLength = (int)strlen(o->documentation);
  *status = 0;
}
void cfmwhat(int* status, int dbKey, const char* name, int* objectClass, int* type, int* frequency, int* basis,
             int* observed, int* firstYear, int* firstPeriod, int* lastYear, int* lastPeriod, int* createdYear,
             int* createdMonth, int* createdDay, int* modifiedYear, int* modifiedMonth, int* modifiedDay,
             char* description, char* documentation) {
  /* One description serves all the benchmark's objects: 1,000 monthly values from 1900:1. Only
     their values differ, and cfmrrng_f makes those from the name. */
  Object bench = {"B", 1, 5, 129, 1900, 1, 1000, "", "", {0}};
  const Object* o = BenchIndex(name) ? &bench : Find(name);
  if (!o) {
    *status = kNoObject;
    return;
  }
  *objectClass = o->objectClass;
  *type = o->type;
  *frequency = o->frequency;
  *basis = 1;
  *observed = 4;
  *firstYear = o->firstYear;
  *firstPeriod = o->firstPeriod;
  const int p = PeriodsOf(o->frequency);
  /* Periods are numbered from year 0 so that the count can cross a year's end. USGDPN starts at
     1995:2 with four values: 1995 * 4 + 1 + 4 - 1 = 7984, which is 1996:1. */
  const int last = o->firstYear * p + (o->firstPeriod - 1) + o->count - 1;
  *lastYear = last / p;
  *lastPeriod = last % p + 1;
  *createdYear = *modifiedYear = 2020;
  *createdMonth = *createdDay = *modifiedMonth = *modifiedDay = 1;
  /* Filled to the lengths cfmdlen gave, as the library does. */
  memcpy(description, o->description, strlen(o->description));
  /* No ending null is written after either text, so the caller has to size the buffers by cfmdlen
     and end the strings itself. */
  memcpy(documentation, o->documentation, strlen(o->documentation));
  *status = 0;
}
void cfmsrng(int* status, int frequency, int* firstYear, int* firstPeriod, int* lastYear, int* lastPeriod, int* range,
             int* count) {
  const int p = PeriodsOf(frequency);
  /* Counts periods from zero, so January 1995 is 1995 * 12 + 1 - 1 = 23940. */
  const int first = *firstYear * p + *firstPeriod - 1;
  /* With both last values -1 the count is an input and fixes the end. Otherwise the end is given
     and the count is a result: 1995:1 to 1995:3 gives 3. */
  if (*lastYear == -1 && *lastPeriod == -1) {
    FakeLog("cfmsrng freq=%d start=%d %d count=%d", frequency, *firstYear, *firstPeriod, *count);
  } else {
    *count = *lastYear * p + *lastPeriod - 1 - first + 1;
  }
  /* The range is frequency, first period and last period, both ends included. The read and write
     calls take their number of values as last - first + 1. */
  range[0] = frequency;
  range[1] = first;
  range[2] = first + *count - 1;
  *status = 0;
}
void cfmrrng_f(int* status, int dbKey, const char* name, int* range, void* values, int missingTable,
               void* missingValues) {
  const int n = range[2] - range[1] + 1;
  const int bench = BenchIndex(name);
  if (bench) {
    double* v = (double*)values;
    /* Each object has values of its own, so a mix-up shows: B2 holds 2, 2.5, 3 and so on. The
       buffer must have room for n eight-byte reals. */
    for (int i = 0; i < n; ++i) v[i] = bench + i * 0.5;
    *status = 0;
    return;
  }
  FakeLog("cfmrrng_f %s", name);
  const Object* o = Find(name);
  if (!o) {
    *status = kNoObject;
    return;
  }
  /* A range longer than the object stops at the object's count, and the rest of the caller's
     buffer is left as it was. */
  for (int i = 0; i < n && i < o->count; ++i) {
    /* Type 5 takes eight bytes a value and the others four, so the caller must size and step
       through its buffer by the object's type. */
    if (o->type == 5) {
      memcpy((char*)values + 8 * i, &o->bits[i], 8);
    } else {
      /* Narrowing the number picks the low half on any byte order, which copying the first four
         bytes of the stored value would not. */
      uint32_t w = (uint32_t)o->bits[i];
      memcpy((char*)values + 4 * i, &w, 4);
    }
  }
  *status = 0;
}
void cfmwrng_f(int* status, int dbKey, const char* name, int* range, const void* values, int missingTable,
               const void* missingValues) {
  const int n = range[2] - range[1] + 1;
  char line[4096];
  int at = snprintf(line, sizeof line, "cfmwrng_f name=%s values=", name);
  /* Twenty bytes are held back for a comma, sixteen digits and the null, so a long list ends after
     a whole value and not inside one. */
  for (int i = 0; i < n && at < (int)sizeof line - 20; ++i) {
    uint64_t bits;
    /* Values are logged as bits so that missing-value patterns can be compared exactly. 1.0
       appears as 3FF0000000000000. Each is taken as eight bytes, whatever the object's type. */
    memcpy(&bits, (const char*)values + 8 * i, 8);
    at += snprintf(line + at, sizeof line - at, "%s%016llX", i ? "," : "", (unsigned long long)bits);
  }
  FakeLog("%s", line);
  *status = 0;
}
/* A date here is a plain number with the period in the month's digits: 1995, period 2, gives
   19950201. cfmdatp gets both back, and cfmdatd would give the period as the month. */
void cfmpdat(int* status, int frequency, int* date, int year, int period) {
  *date = year * 10000 + period * 100 + 1;
  *status = 0;
}
void cfmdatd(int* status, int frequency, int date, int* year, int* month, int* day) {
  *year = date / 10000;
  *month = date / 100 % 100;
  *day = date % 100;
  *status = 0;
}
void cfmddat(int* status, int frequency, int* date, int year, int month, int day) {
  FakeLog("cfmddat freq=%d date=%d %d %d", frequency, year, month, day);
  *date = year * 10000 + month * 100 + day;
  *status = 0;
}
/* Reads the same digits as cfmdatd, so a date made by cfmddat gives its month as the period
   whatever the frequency. */
void cfmdatp(int* status, int frequency, int date, int* year, int* period) {
  *year = date / 10000;
  *period = date / 100 % 100;
  *status = 0;
}
/* The result depends on the units alone: 5 units give 1005. The base is only logged, and the year
   and month are ignored. */
void cfmpfrq(int* status, int* frequency, int base, int units, int year, int month) {
  FakeLog("cfmpfrq base=%d units=%d", base, units);
  *frequency = 1000 + units;
  *status = 0;
}
/* Only tells whether the name exists: the other results are not written. The benchmark's names are
   unknown here, since Find looks in the table alone. */
void cfmosiz(int* status, int dbKey, const char* name, int* objectClass, int* type, int* frequency, int* firstYear,
             int* firstPeriod, int* lastYear, int* lastPeriod) {
  FakeLog("cfmosiz %s", name);
  *status = Find(name) ? 0 : kNoObject;
}
/* Succeeds for any name and removes nothing, so the object can still be found afterwards. Tests
   see the deletion in the log. */
void cfmdlob(int* status, int dbKey, const char* name) {
  FakeLog("cfmdlob %s", name);
  *status = 0;
}
/* The new object is logged and not stored, so a later lookup of its name still fails unless the
   table has it. */
void cfmnwob(int* status, int dbKey, const char* name, int objectClass, int frequency, int type, int basis,
             int observed) {
  FakeLog("cfmnwob name=%s class=%d freq=%d type=%d basis=%d observed=%d", name, objectClass, frequency, type, basis,
          observed);
  *status = 0;
}
/* The description goes to the log only, and cfmwhat keeps returning the table's text. */
void cfmsdes(int* status, int dbKey, const char* name, const char* description) {
  FakeLog("cfmsdes %s %s", name, description);
  *status = 0;
}
void cfmsdoc(int* status, int dbKey, const char* name, const char* documentation) {
  FakeLog("cfmsdoc %s %s", name, documentation);
  *status = 0;
}
