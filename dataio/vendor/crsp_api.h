/* The CRSP client library as this program calls it. Its entry points are
   known only by number; on Linux entry n is the symbol ord_n. Results of -1
   mean failure where a caller tests them. The records are the library's;
   the reader touches only the fields named here, which lie at the offsets
   of C structs with 32-bit words and native pointers, naturally aligned. */
#ifndef ZOLT_DATAIO_VENDOR_CRSP_API_H
#define ZOLT_DATAIO_VENDOR_CRSP_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct CrspCalendar {
  int32_t word0, word4;
  int32_t word8; /* passed on when a series is made over the calendar */
  int32_t reserved12[4];
  int32_t date; /* date of index 1, as ord_174 splits it */
  int32_t reserved32[24];
  int32_t* dates; /* date of each index */
};

struct CrspSeries {
  int32_t word0;
  int32_t type; /* 1 four-byte reals, 2 four-byte integers, 4 eight-byte reals */
  int32_t word8, word12, word16;
  int32_t first, last; /* indexes of the first and last value */
  struct CrspCalendar* calendar;
  void* values; /* element i holds index i */
};

struct CrspObject {
  int32_t word0[4];
  int32_t word16;
};

/* Items of a security, in the order of the name letters P R V B A. */
enum { kCrspItemCount = 5 };

struct CrspSetRecord {
  int32_t word0, word4;
  struct CrspObject* object;
  unsigned char reserved16[120];
  struct CrspSeries* items[kCrspItemCount];
};

int ord_43(const char* root, int set, struct CrspSetRecord* record, int wanted, const char* mode, int count);
struct CrspCalendar* ord_83(int handle, int calendar, int kind);
int ord_44(int handle, int set, int* key, int keyKind, struct CrspSetRecord* record, int wanted);
int ord_193(struct CrspSeries** result, int type, int word8, int calendarWord8, int kind, int word12,
            struct CrspCalendar* calendar, int zero);
int ord_194(void** result, int kind, int zero, int word16, int size, int zero2);
int ord_341(struct CrspSetRecord* record, void* translation, int date, int a, int b, int c);
int ord_284(struct CrspSeries* series, int mark);
int ord_343(struct CrspSeries* item, struct CrspSeries* out, void* translation, int first, int last, int a, int b);
int ord_376(struct CrspSeries* item, struct CrspSeries* out, int zero);
int ord_377(struct CrspSeries* item, struct CrspSeries* out, int zero);
int ord_174(int date, int* year, int* month, int* day);

#ifdef __cplusplus
}
#endif

#endif
