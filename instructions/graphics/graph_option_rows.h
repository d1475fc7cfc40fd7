#pragma once
// Option rows that several graphics instructions share.

// The headings GRAPH, SCATTER, GCONTOUR and GBOX begin with.
#define ZOLT_GRAPH_HEADING_OPTIONS(X, window, samescale, header, subheader, footer, hlabel, vlabel) \
  X(window, "WIN", typeid_::kString, 0)                                                             \
  X(samescale, "SAM", kSwitchOption, 0)                                                             \
  X(header, "HEA", typeid_::kString, 0)                                                             \
  X(subheader, "SUB", typeid_::kString, 0)                                                          \
  X(footer, "FOO", typeid_::kString, 0)                                                             \
  X(hlabel, "HLA", typeid_::kString, 0)                                                             \
  X(vlabel, "VLA", typeid_::kString, 0)

// The key's labels, height, width and box, in every graph with a key.
#define GRAPH_KEY_BOX_OPTIONS(X)               \
  X(kOptKla, "KLA", typeid_::kVectorString, 0) \
  X(kOptKhe, "KHE", typeid_::kReal, 0)         \
  X(kOptKwi, "KWI", typeid_::kReal, 0)         \
  X(kOptKbo, "KBO", kSwitchOption, 1)

// The value axis of GRAPH and GBOX: its range, side, extent, line and title.
#define GRAPH_VALUE_AXIS_OPTIONS(X) \
  X(kOptMax, "MAX", typeid_::kReal, 0) \
  X(kOptMin, "MIN", typeid_::kReal, 0) \
  X(kOptSca, "SCA", kChoiceOption, 1, "LEF RIG BOT NON") \
  X(kOptExt, "EXT", kSwitchOption, 0) \
  X(kOptAxi, "AXI", kSwitchOption, 1) \
  X(kOptVti, "VTI", typeid_::kIntegerOrVectorReal, 9)

// The two axes of SCATTER and GCONTOUR: ranges, axis lines, extents,
// sides, titles and the x labels.
#define GRAPH_XY_AXES_OPTIONS(X) \
  X(kOptVmax, "VMA", typeid_::kReal, 0) \
  X(kOptVmin, "VMI", typeid_::kReal, 0) \
  X(kOptHmax, "HMA", typeid_::kReal, 0) \
  X(kOptHmin, "HMI", typeid_::kReal, 0) \
  X(kOptAxi, "AXI", kChoiceOption, 4, "NON VER HOR BOT") \
  X(kOptExt, "EXT", kChoiceOption, 1, "NON VER HOR BOT") \
  X(kOptVsc, "VSC", kChoiceOption, 1, "LEF RIG BOT NON") \
  X(kOptHsc, "HSC", kChoiceOption, 1, "LOW UPP BOT NON") \
  X(kOptVti, "VTI", typeid_::kIntegerOrVectorReal, 9) \
  X(kOptHti, "HTI", typeid_::kIntegerOrVectorReal, 7) \
  X(kOptXla, "XLA", typeid_::kVectorString, 0)

// SCATTER's and GCONTOUR's log scales and number pictures.
#define GRAPH_XY_SCALE_OPTIONS(X) \
  X(kOptHlo, "HLO", typeid_::kReal, 0) \
  X(kOptVlo, "VLO", typeid_::kReal, 0) \
  X(kOptHpi, "HPI", typeid_::kString, 0) \
  X(kOptVpi, "VPI", typeid_::kString, 0)

// SCATTER's and GCONTOUR's grid lines, shading, box, lines and frame.
#define GRAPH_XY_GRID_OPTIONS(X) \
  X(kOptHgr, "HGR", typeid_::kVectorReal, 0) \
  X(kOptVgr, "VGR", typeid_::kVectorReal, 0) \
  X(kOptHsh, "HSH", typeid_::kRectangularReal, 0) \
  X(kOptVsh, "VSH", typeid_::kRectangularReal, 0) \
  X(kOptBox, "BOX", kSwitchOption, 1) \
  X(kOptLin, "LIN", typeid_::kRectangularReal, 0) \
  X(kOptFra, "FRA", kChoiceOption, 1, "FUL NON HAL BOT")

// The overlay axis of GRAPH and SCATTER: range, count, label, same
// scale.
#define GRAPH_OVERLAY_RANGE_OPTIONS(X) \
  X(kOptOma, "OMA", typeid_::kReal, 0) \
  X(kOptOmi, "OMI", typeid_::kReal, 0) \
  X(kOptOvc, "OVC", typeid_::kInteger, 1) \
  X(kOptOvl, "OVL", typeid_::kString, 0) \
  X(kOptOvs, "OVS", kSwitchOption, 0)

// The graph's cell on a page and its size.
#define GRAPH_PLACE_OPTIONS(X) \
  X(kOptRow, "ROW", typeid_::kInteger, 0) \
  X(kOptCol, "COL", typeid_::kInteger, 0) \
  X(kOptHei, "HEI", typeid_::kReal, 0) \
  X(kOptWid, "WID", typeid_::kReal, 0)
