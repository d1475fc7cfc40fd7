#pragma once
// Texts the editor can show in time. The editing control lays a line out
// whole each time it draws it (about a microsecond a byte: a line of a
// megabyte costs a second a repaint, one of 200 MB minutes and gigabytes),
// and takes in a text at some tens of nanoseconds a byte. A text window is
// therefore refused, before any of the text goes in, for a file larger than
// the editor holds (told from its size alone) or with a line longer than the
// editor lays out in time (told by one pass over the file in large blocks):
// a numbered alert names the size and the limit and says to read the file
// as data.
#include <cstdint>
#include <cstdio>
#include <string>

// The largest file a text window opens, and its longest line.
constexpr std::int64_t kEditableTextBytes = std::int64_t{32} << 20;
constexpr std::int64_t kEditableLineBytes = std::int64_t{64} << 10;

// The length of the file and of its longest line (without the line end;
// CR, LF and CR LF end lines, as in the control); the stream is read from
// its start and rewound.
struct TextExtent {
  std::int64_t bytes = 0;
  std::int64_t longestLine = 0;
  std::int64_t longestLineNumber = 0;  // counted from 1
};
TextExtent MeasureTextLines(std::FILE* stream);

// True when the open file fits a text window; otherwise shows the alert
// naming path, its size and the limit, and answers false. The stream stays
// open and is rewound.
bool CheckEditableText(std::FILE* stream, const std::string& path);
