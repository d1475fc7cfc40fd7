/* The Haver DLX client library as this program calls it. Its entry points
   are known only by number; on Linux entry n is the symbol ord_n. Each
   returns 0 for success. Name buffers are 256 bytes; the series record is
   a zeroed buffer of kHaverRecordBytes that the library fills. */
#ifndef ZOLT_DATAIO_VENDOR_HAVER_API_H
#define ZOLT_DATAIO_VENDOR_HAVER_API_H

#ifdef __cplusplus
extern "C" {
#endif

enum { kHaverRecordBytes = 1024, kHaverNameBytes = 256 };

/* Byte offsets of what the reader takes from the series record. */
enum {
  kHaverRecordStart = 12,       /* int32: start, coded by frequency */
  kHaverRecordCount = 20,       /* int32: observation count */
  kHaverRecordFrequency = 24,   /* int32: frequency code */
  kHaverRecordDescription = 82, /* 80 characters and two more */
  kHaverDescriptionBytes = 82
};

int ord_9(const char* root);                                         /* open the database */
int ord_10(void);                                                    /* close it */
int ord_5(int zero, const char* current, char* next);                /* next name of the listing */
int ord_1(int zero, const char* name, char* description, int size);  /* check a name */
int ord_2(int zero, const char* name, void* record);                 /* series record */
int ord_3(int zero, const char* name, int* first, int* last, double* values); /* series values */

#ifdef __cplusplus
}
#endif

#endif
