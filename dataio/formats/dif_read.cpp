/*
 * Reads a DIF file field by field. Open walks the header through the DATA item and stops after the
 * first -1,0 line; ReadField then steps over BOT records to the next typed value, and NextCell
 * classifies the text that value left in the shared buffer. Each field overwrites that buffer, so
 * text needed after a further read is copied first. Open must run before cells are read, as it
 * binds the source and resets the position.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "dataio/formats/dif_format.h"
#include "dataio/memory_text.h"
#include "dataio/shared_text.h"

namespace {

bool Is(const char* text, const char* word) { return std::strcmp(text, word) == 0; }

// The text as an integer, when it is nothing else.
bool IntegerOf(const char* text, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // Rejects text without digits and text with anything after them, such as "12x"; out then keeps
  // its old value.
  if (end == text || *end) return false;
  out = v;
  return true;
}

}  // namespace

DataDIF::DataDIF() : content_(std::make_unique<CONTENT>()) { cellsClassified = true; }

void DataDIF::Field(const char* expected) {
  CONTENT& c = *content_;
  // A read that gives nothing is an error only at the end of the input.
  if (!c.ReadField(0) && c.AtEndOfInput()) RaiseError(1840, expected, SharedText());
}

int DataDIF::Open() {
  CONTENT& c = *content_;
  c.Bind(unit);
  c.Reset();
  SetTextRepeatFlag(false);
  dateOrderSet = false;
  optionFlags = 51;
  hasDateColumn = false;
  labelMode = 2;
  Field("TABLE");
  if (!Is(SharedText(), "TABLE")) RaiseError(1840, "TABLE", SharedText());
  long tuples = 0, vectors = 0;
  // Each item: its keyword, a line of two numbers and a string line.
  for (bool first = true;; first = false) {
    // The first keyword was already read and checked above the loop.
    if (!first) Field("DATA");
    const std::string keyword = SharedText();
    c.SkipLine();
    // The first number is read only to get past it; the second is the count, so "0,3" under
    // VECTORS gives 3.
    Field("DATA");
    Field("DATA");
    long count = 0;
    const bool counted = IntegerOf(SharedText(), count);
    c.SkipLine();
    c.SkipLine();
    // Leaves only after the whole DATA item has been consumed, so the next field is the first one
    // of the data.
    if (keyword == "DATA") break;
    if (counted && keyword == "VECTORS") vectors = count;
    if (counted && keyword == "TUPLES") tuples = count;
  }
  if (tuples < 1) RaiseError(1502, "TUPLES", tuples, "Present and >0");
  if (vectors < 1) RaiseError(1502, "VECTORS", vectors, "Present and >0");
  Field("-1,0 record");
  if (!Is(SharedText(), "-1")) RaiseError(1840, "-1,0 record", SharedText());
  c.SkipLine();
  if (messages) PrintOutput("File is %ld rows by %ld columns\n", tuples, vectors);
  // The first BOT raises this to row 0.
  c.row = -1;
  c.column = 0;
  c.ended = false;
  return 1;
}

int DataDIF::ReadField() {
  CONTENT& c = *content_;
  if (c.ended) return 0;
  Field("EOD");
  for (;;) {
    if (Is(SharedText(), "EOD")) {
      c.ended = true;
      return 0;
    }
    if (Is(SharedText(), "BOT")) {
      c.SkipLine();
      ++c.row;
      c.column = 0;
      Field("EOD");
    }
    long type = 0;
    if (!IntegerOf(SharedText(), type) || type < -1 || type > 1) RaiseError(1840, "-1 or 0 or 1", SharedText());
    if (type == 1) {
      // The string line's field: a quoted text keeps its quotes, so it
      // reads as a label.
      c.SkipLine();
      Field("EOD");
      c.SkipLine();
      return 1;
    }
    if (type == 0) {
      Field("EOD");
      // Copied because reading the indicator overwrites the shared text.
      const std::string number = SharedText();
      c.SkipLine();
      // The indicator: V for a value; NA and ERROR mark a value that is
      // not there.
      Field("EOD");
      const bool missing = Is(SharedText(), "NA") || Is(SharedText(), "ERROR");
      c.SkipLine();
      SetSharedText(missing ? "NA" : number);
      return 1;
    }
    // Type -1: the next line's field is BOT or EOD, which the top of the loop tells apart.
    c.SkipLine();
    Field("EOD");
  }
}

int DataDIF::NextCell(int& kind, int& row, int& column) {
  CONTENT& c = *content_;
  if (!ReadField()) return kind = kReadEndOfData;
  row = c.row;
  column = c.column++;
  char* text = SharedText();
  double v = 0;
  kind = ClassifyField(text, std::strlen(text), v);
  value = v;
  return kind;
}

void DataDIF::NextRecord() {
  CONTENT& c = *content_;
  if (c.ended) return;
  // Stops just after a -1 line, where ReadField expects BOT or EOD. A value of -1 does not match,
  // since its line "0,-1" starts with the type.
  while (c.ReadField(0) || !c.AtEndOfInput()) {
    const bool found = Is(SharedText(), "-1");
    c.SkipLine();
    if (found) return;
  }
}
