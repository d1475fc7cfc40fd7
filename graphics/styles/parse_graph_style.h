#pragma once
// One style definition KIND_MODE_NN=description, for GRPARM:
//   LINE_COLOR_nn=pattern,RRGGBB,thickness   LINE_BW_nn=pattern,gray,thickness
//   FILL_COLOR_nn=pattern,RRGGBB             FILL_BW_nn=pattern,gray
//   SYMBOL_COLOR_nn=shape,RRGGBB,filled      SYMBOL_BW_nn=shape,gray,filled
// Kind and mode in any case; nn from 1 to 30 (symbol 30 is symbol 1, as
// the lookups draw it).

// Changes the style in TheGraphStyleTables() and gives 1; a definition in
// error raises error 1225 with a message and the offending text, and
// changes nothing.
int ParseGraphStyle(const char* text);
