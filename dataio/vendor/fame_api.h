/* The C interface of the FAME client library (its HLI), as this program
   calls it: every call returns through its status, the first argument (0
   success); inputs go by value, and whatever a call completes (keys,
   dates, sizes, range fields, the values of a read) through pointers. A
   range is three ints. The library is loaded at run time; the test
   libraries implement these same prototypes. */
#ifndef ZOLT_DATAIO_VENDOR_FAME_API_H
#define ZOLT_DATAIO_VENDOR_FAME_API_H

#ifdef __cplusplus
extern "C" {
#endif

void cfmini(int* status);
void cfmopwk(int* status, int* workKey);
void cfmfame(int* status, const char* command);
void cfmferr(int* status, char* text);
void cfmopcn(int* status, int* connectionKey, const char* service, const char* host, const char* user,
             const char* password);
void cfmclcn(int* status, int connectionKey);
void cfmopdb(int* status, int* dbKey, const char* name, int mode);
void cfmopdc(int* status, int* dbKey, const char* name, int mode, int connectionKey);
void cfmcldb(int* status, int dbKey);
void cfminwc(int* status, int dbKey, const char* pattern);
void cfmnxwc(int* status, int dbKey, char* name, int* objectClass, int* type, int* frequency);
void cfmdlen(int* status, int dbKey, const char* name, int* descriptionLength, int* documentationLength);
void cfmwhat(int* status, int dbKey, const char* name, int* objectClass, int* type, int* frequency, int* basis,
             int* observed, int* firstYear, int* firstPeriod, int* lastYear, int* lastPeriod, int* createdYear,
             int* createdMonth, int* createdDay, int* modifiedYear, int* modifiedMonth, int* modifiedDay,
             char* description, char* documentation);
void cfmsrng(int* status, int frequency, int* firstYear, int* firstPeriod, int* lastYear, int* lastPeriod,
             int* range, int* count);
void cfmrrng_f(int* status, int dbKey, const char* name, int* range, void* values, int missingTable,
               void* missingValues);
void cfmwrng_f(int* status, int dbKey, const char* name, int* range, const void* values, int missingTable,
               const void* missingValues);
void cfmpdat(int* status, int frequency, int* date, int year, int period);
void cfmdatd(int* status, int frequency, int date, int* year, int* month, int* day);
void cfmddat(int* status, int frequency, int* date, int year, int month, int day);
void cfmdatp(int* status, int frequency, int date, int* year, int* period);
void cfmpfrq(int* status, int* frequency, int base, int units, int year, int month);
void cfmosiz(int* status, int dbKey, const char* name, int* objectClass, int* type, int* frequency, int* firstYear,
             int* firstPeriod, int* lastYear, int* lastPeriod);
void cfmdlob(int* status, int dbKey, const char* name);
void cfmnwob(int* status, int dbKey, const char* name, int objectClass, int frequency, int type, int basis,
             int observed);
void cfmsdes(int* status, int dbKey, const char* name, const char* description);
void cfmsdoc(int* status, int dbKey, const char* name, const char* documentation);

#ifdef __cplusplus
}
#endif

#endif
