#pragma once
// What a range of entries written with series names in it (TABLE sales
// price, PRINT y, STATISTICS sales price) tells: the names are read as the
// series' numbers, so the messages say what a range is and what form was
// likely meant, built from the parameters as they were written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where the range stands in the instruction's parameter list decides what
// a series name written in it was meant for.
enum class RangePlace {
  kBeforeSeriesList,    // TABLE, PRINT: the names were the list's
  kLastAfterOneSeries,  // STATISTICS x, the range last: the names were more series
  kAfterOneSeries,      // LINREG y, CORRELATE x, more after the range: the range was left out
  kOther,               // a target series, a range first ...: no form to propose
};

// The place of the range that is type id i of the instruction's list.
RangePlace PlaceOfRange(const std::int32_t* types, int count, int i);

// The names among the range's two written items (from `at` of the
// parameters written) that name series, "SALES and PRICE"; empty when none.
std::string SeriesNamedInRange(const std::vector<std::string>& written, std::size_t at);

// What the report of an undefined name read as the range's first entry
// adds (DATA y x z, before y is read): the range the name stands in.
std::string RangeEntryNote(RangePlace place, const std::string& name);

// Input error 111 with that note for a range whose first entry, written
// at `at` of the items, is a name nothing defines; nothing otherwise. An
// interactive field is evaluated after the whole statement is read, too
// late for the note.
void RefuseUndefinedRangeEntry(const std::vector<std::string>& written, RangePlace place, std::size_t at);

// Warning 3390 for series names read as the range's entries.
void WarnSeriesInRange(const std::vector<std::string>& written, RangePlace place, std::size_t at);

// Whether the statement about to run was read with series names where its
// range goes (3390 said as it was read): an instruction that would then
// write its result over its own series stops instead (LOG y x z). Only a
// statement read and run at once is noted; compiled code forgets it.
bool StatementRangeHeldSeries();
void NoteRangeHeldSeries(bool held);

// Input error 402 for a range with only its first entry written: what a
// range is, and for a series name what was likely meant.
[[noreturn]] void RaiseRangeEndMissing(const std::vector<std::string>& written, RangePlace place, std::size_t at);
