#pragma once
// The process-wide series tables: REAL series by number (slot 0 is
// "Constant"), COMPLEX series by number (slot + 1), and the pseudo-series
// reached through marker numbers.
#include <cstdint>
#include <vector>

#include "language/values/series_value.h"
#include "numerics/complex/complex.h"

inline constexpr std::int32_t kSeriesToMarker = -32766;
inline constexpr std::int32_t kSeriesNoNumber = -32765;
inline constexpr std::int32_t kMovingAverageSeries = -32762;
inline constexpr std::int32_t kResidualsSeries = -32761;
inline constexpr std::int32_t kGarchVarianceSeries = -32760;

// The TO marker of series lists, answered instead of a series.
SERIES* SeriesToMarker();

// Installs the SERIES kind in the value factory.
void InstallSeriesValueKind();

// Both tables absent; SMPL start, end and default length not set.
void ClearSeriesState();
// A new REAL table holding "Constant" as series 0, and fresh pseudo-series.
void ResetSeriesTable();
// Releases the COMPLEX series and makes an empty table.
void ResetComplexSeriesTable();

// The length of the frequency-domain series (entries 1 to it), which the
// frequency-domain set-up fixes; 0 until then and after every reset.
std::int32_t& FrequencyLength();

// The frequency-domain series: `number` COMPLEX series of entries
// 1..length, all (0, 0) and holding no data, over one zero-filled permanent
// block (series i the i-th run of length values), in a new table that
// replaces the previous series and their block. Sets the frequency length;
// returns the block (null when it is empty).
Complex* MakeFrequencySeries(std::int32_t number, std::int32_t length);
// Every COMPLEX series of the table that is not released; 502 without a
// table.
std::vector<SERIES*> AllComplexSeries();

// Makes n permanent series of the element type in one block and registers
// them; returns the number of the first.
std::int32_t CreateNumberedSeries(std::int32_t n, int elementType);
// Enters the series in its table; its number (kSeriesNoNumber for other
// element types).
std::int32_t RegisterSeries(SERIES* series);
// Null for an empty slot or a deleted series; SeriesToMarker() for TO.
SERIES* SeriesByNumber(std::int32_t number);
// The REAL series numbered `offset` after `base`, made when the table ends
// before it; null for a deleted slot.
SERIES* SeriesAfter(const SERIES* base, std::int32_t offset);
SERIES* ComplexSeriesByNumber(std::int32_t number);
std::int32_t SeriesNumber(const SERIES* series);
// Clears the REAL slot of a released series.
void ForgetSeriesSlot(const SERIES* series);
// Number of slots of the REAL table, 0 when absent.
std::int32_t SeriesTableCount();
// How many entries the session's data reach: the default length of ranges
// or the last entry any REAL series stores, whichever is larger; 0 while
// there are no data.
std::int32_t DataEntryCount();
// The %RESIDS series.
SERIES* ResidualsSeries();
bool IsPseudoSeries(const SERIES* series);
