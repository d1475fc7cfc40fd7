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
#define GRAPH_KEY_BOX_OPTIONS(X, P)               \
  X(P##Kla, "KLA", typeid_::kVectorString, 0) \
  X(P##Khe, "KHE", typeid_::kReal, 0)         \
  X(P##Kwi, "KWI", typeid_::kReal, 0)         \
  X(P##Kbo, "KBO", kSwitchOption, 1)

// The value axis of GRAPH and GBOX: its range, side, extent, line and title.
#define GRAPH_VALUE_AXIS_OPTIONS(X, P) \
  X(P##Max, "MAX", typeid_::kReal, 0) \
  X(P##Min, "MIN", typeid_::kReal, 0) \
  X(P##Sca, "SCA", kChoiceOption, 1, "LEF RIG BOT NON") \
  X(P##Ext, "EXT", kSwitchOption, 0) \
  X(P##Axi, "AXI", kSwitchOption, 1) \
  X(P##Vti, "VTI", typeid_::kIntegerOrVectorReal, 9)

// The two axes of SCATTER and GCONTOUR: ranges, axis lines, extents,
// sides, titles and the x labels.
#define GRAPH_XY_AXES_OPTIONS(X, P) \
  X(P##Vmax, "VMA", typeid_::kReal, 0) \
  X(P##Vmin, "VMI", typeid_::kReal, 0) \
  X(P##Hmax, "HMA", typeid_::kReal, 0) \
  X(P##Hmin, "HMI", typeid_::kReal, 0) \
  X(P##Axi, "AXI", kChoiceOption, 4, "NON VER HOR BOT") \
  X(P##Ext, "EXT", kChoiceOption, 1, "NON VER HOR BOT") \
  X(P##Vsc, "VSC", kChoiceOption, 1, "LEF RIG BOT NON") \
  X(P##Hsc, "HSC", kChoiceOption, 1, "LOW UPP BOT NON") \
  X(P##Vti, "VTI", typeid_::kIntegerOrVectorReal, 9) \
  X(P##Hti, "HTI", typeid_::kIntegerOrVectorReal, 7) \
  X(P##Xla, "XLA", typeid_::kVectorString, 0)

// SCATTER's and GCONTOUR's log scales and number pictures.
#define GRAPH_XY_SCALE_OPTIONS(X, P) \
  X(P##Hlo, "HLO", typeid_::kReal, 0) \
  X(P##Vlo, "VLO", typeid_::kReal, 0) \
  X(P##Hpi, "HPI", typeid_::kString, 0) \
  X(P##Vpi, "VPI", typeid_::kString, 0)

// SCATTER's and GCONTOUR's grid lines, shading, box, lines and frame.
#define GRAPH_XY_GRID_OPTIONS(X, P) \
  X(P##Hgr, "HGR", typeid_::kVectorReal, 0) \
  X(P##Vgr, "VGR", typeid_::kVectorReal, 0) \
  X(P##Hsh, "HSH", typeid_::kRectangularReal, 0) \
  X(P##Vsh, "VSH", typeid_::kRectangularReal, 0) \
  X(P##Box, "BOX", kSwitchOption, 1) \
  X(P##Lin, "LIN", typeid_::kRectangularReal, 0) \
  X(P##Fra, "FRA", kChoiceOption, 1, "FUL NON HAL BOT")

// The overlay axis of GRAPH and SCATTER: range, count, label, same
// scale.
#define GRAPH_OVERLAY_RANGE_OPTIONS(X, P) \
  X(P##Oma, "OMA", typeid_::kReal, 0) \
  X(P##Omi, "OMI", typeid_::kReal, 0) \
  X(P##Ovc, "OVC", typeid_::kInteger, 1) \
  X(P##Ovl, "OVL", typeid_::kString, 0) \
  X(P##Ovs, "OVS", kSwitchOption, 0)

// The graph's cell on a page and its size.
#define GRAPH_PLACE_OPTIONS(X, P) \
  X(P##Row, "ROW", typeid_::kInteger, 0) \
  X(P##Col, "COL", typeid_::kInteger, 0) \
  X(P##Hei, "HEI", typeid_::kReal, 0) \
  X(P##Wid, "WID", typeid_::kReal, 0)
