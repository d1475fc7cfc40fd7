#pragma once
// How finished graphs leave the graph window: printed, saved to numbered
// files by a name template in a format. ENV (GSA=, GFO=, PRI) and GSAVE
// set the one state.
#include <string>

struct GraphSaving {
  int show = 1;                       // graphs shown on the screen
  int print = 0;                      // every finished graph printed
  std::string savePattern = "*.ZGF";  // * becomes the file's number
  int fileFormat = 0;                 // 0: graphs are not saved
  int suppress = 0;                   // bit 0: no header, bit 1: no footer
  int colourMode = 2;                 // 2 the graph's own, 1 colour, 0 patterns
  int nextNumber = 1;                 // of the next saved file
  int savedUnderPattern = 0;          // graphs saved since the template was set
};

GraphSaving& GraphSaveSettings();

// The code of a GSAVE format name by its first three letters (any case);
// error 404 with the name and the choices when none matches.
int GraphSaveFormatCode(const std::string& name);

// The format a saved graph's file name asks for by its extension (any
// case: ".png" 211, ".pdf" 209, ".eps" 203, ".wmf" 206, ".plt" 205, ".pic"
// 207, ".zgf" 201); 0 for a name with another extension or none.
int GraphSaveFormatForName(const std::string& name);

// A new template for the saved graphs: none has been saved under it yet.
void SetGraphSavePattern(const std::string& pattern);

// The extension a file of the format takes ("png"; "eps" for both
// PostScript layouts, "pdf" for both PDF ones); empty for none.
std::string GraphSaveExtension(int format);
