#pragma once
// The list of a vendor database browser: every series its reader lists,
// one entry each with the reader's name, first comment line, dates and
// observation count.
class EDataDocument;
class ESeriesRead;

// Appends an entry per series the open reader lists (its target asking
// for all series); a series whose header cannot be read is listed
// without observations. The window's source count becomes its entry
// count, which is returned.
int ListReaderSeries(EDataDocument& window, ESeriesRead& reader);
