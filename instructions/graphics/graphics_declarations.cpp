// The graphics instructions' option rows and declarations. Their handlers
// come with the graph builder; until then the table knows them, their
// fields are read, and running one raises error 1030. GRPARM has its own
// file with its handler.
#include "instructions/graphics/graphics_instructions.h"
#include "language/statements/instruction_declaration.h"

namespace {

// The headings GRAPH, SCATTER, GCONTOUR and GBOX begin with.
#define ZOLT_GRAPH_HEADING_OPTIONS(X, window, samescale, header, subheader, footer, hlabel, vlabel) \
  X(window, "WIN", 5, 0)                                                                          \
  X(samescale, "SAM", kSwitchOption, 0)                                                           \
  X(header, "HEA", 5, 0)                                                                          \
  X(subheader, "SUB", 5, 0)                                                                       \
  X(footer, "FOO", 5, 0)                                                                          \
  X(hlabel, "HLA", 5, 0)                                                                          \
  X(vlabel, "VLA", 5, 0)

// The key's labels, height, width and box, in every graph with a key.
#define GRAPH_KEY_BOX_OPTIONS(X) \
  X(kOptKla, "KLA", 20, 0)      \
  X(kOptKhe, "KHE", 2, 0)       \
  X(kOptKwi, "KWI", 2, 0)       \
  X(kOptKbo, "KBO", kSwitchOption, 1)

// The value axis of GRAPH and GBOX: its range, side, extent, line and title.
#define GRAPH_VALUE_AXIS_OPTIONS(X) \
  X(kOptMax, "MAX", 2, 0) \
  X(kOptMin, "MIN", 2, 0) \
  X(kOptSca, "SCA", kChoiceOption, 1, "LEF RIG BOT NON") \
  X(kOptExt, "EXT", kSwitchOption, 0) \
  X(kOptAxi, "AXI", kSwitchOption, 1) \
  X(kOptVti, "VTI", 459, 9)

// The two axes of SCATTER and GCONTOUR: ranges, axis lines, extents,
// sides, titles and the x labels.
#define GRAPH_XY_AXES_OPTIONS(X) \
  X(kOptVma, "VMA", 2, 0) \
  X(kOptVmi, "VMI", 2, 0) \
  X(kOptHma, "HMA", 2, 0) \
  X(kOptHmi, "HMI", 2, 0) \
  X(kOptAxi, "AXI", kChoiceOption, 4, "NON VER HOR BOT") \
  X(kOptExt, "EXT", kChoiceOption, 1, "NON VER HOR BOT") \
  X(kOptVsc, "VSC", kChoiceOption, 1, "LEF RIG BOT NON") \
  X(kOptHsc, "HSC", kChoiceOption, 1, "LOW UPP BOT NON") \
  X(kOptVti, "VTI", 459, 9) \
  X(kOptHti, "HTI", 459, 7) \
  X(kOptXla, "XLA", 20, 0)

// SCATTER's and GCONTOUR's log scales and number pictures.
#define GRAPH_XY_SCALE_OPTIONS(X) \
  X(kOptHlo, "HLO", 2, 0) \
  X(kOptVlo, "VLO", 2, 0) \
  X(kOptHpi, "HPI", 5, 0) \
  X(kOptVpi, "VPI", 5, 0)

// SCATTER's and GCONTOUR's grid lines, shading, box, lines and frame.
#define GRAPH_XY_GRID_OPTIONS(X) \
  X(kOptHgr, "HGR", 14, 0) \
  X(kOptVgr, "VGR", 14, 0) \
  X(kOptHsh, "HSH", 15, 0) \
  X(kOptVsh, "VSH", 15, 0) \
  X(kOptBox, "BOX", kSwitchOption, 1) \
  X(kOptLin, "LIN", 15, 0) \
  X(kOptFra, "FRA", kChoiceOption, 1, "FUL NON HAL BOT")

// The overlay axis of GRAPH and SCATTER: range, count, label, same
// scale.
#define GRAPH_OVERLAY_RANGE_OPTIONS(X) \
  X(kOptOma, "OMA", 2, 0) \
  X(kOptOmi, "OMI", 2, 0) \
  X(kOptOvc, "OVC", 1, 1) \
  X(kOptOvl, "OVL", 5, 0) \
  X(kOptOvs, "OVS", kSwitchOption, 0)

// The graph's cell on a page and its size.
#define GRAPH_PLACE_OPTIONS(X) \
  X(kOptRow, "ROW", 1, 0) \
  X(kOptCol, "COL", 1, 0) \
  X(kOptHei, "HEI", 2, 0) \
  X(kOptWid, "WID", 2, 0)

// SPGRAPH: a page of graphs on a grid; DONE shows it.
#define SPGRAPH_OPTIONS(X) \
  X(kOptTwo, "TWO", kSwitchOption, 0) \
  X(kOptVfi, "VFI", 1, 1) \
  X(kOptHfi, "HFI", 1, 1) \
  X(kOptHea, "HEA", 5, 0) \
  X(kOptSub, "SUB", 5, 0) \
  X(kOptFoo, "FOO", 5, 0) \
  X(kOptVla, "VLA", 5, 0) \
  X(kOptHla, "HLA", 5, 0) \
  X(kOptWin, "WIN", 5, 0) \
  X(kOptXla, "XLA", 20, 0) \
  X(kOptYla, "YLA", 20, 0) \
  X(kOptXpo, "XPO", kChoiceOption, 2, "LOW UPP BOT NON") \
  X(kOptYpo, "YPO", kChoiceOption, 1, "LEF RIG BOT NON") \
  X(kOptDon, "DON", kSwitchOption, 0) \
  X(kOptSam, "SAM", kSwitchOption, 0) \
  X(kOptRow, "ROW", 1, 0) \
  X(kOptCol, "COL", 1, 0) \
  X(kOptZgf, "ZGF", 5, 0) \
  X(kOptFil, "FIL", kChoiceOption, 1, "COL ROW") \
  X(kOptHei, "HEI", 2, 0) \
  X(kOptWid, "WID", 2, 0) \
  X(kOptPat, "PAT", kSwitchOption, 0) \
  X(kOptSty, "STY", kChoiceOption, 1, "LIN POL BAR STA OVE VER STE SYM MID FAN DOT SPI") \
  X(kOptKey, "KEY", kChoiceOption, 1, "NON ABO BEL LEF RIG") \
  GRAPH_KEY_BOX_OPTIONS(X) \
  X(kOptSym, "SYM", 21, 0) \
  X(kOptYro, "YRO", kSwitchOption, 0)
constexpr InstructionDeclaration kSpgraphDeclaration{217, "SPG", {1, 1}, ZOLT_OPTION_ROWS(SPGRAPH_OPTIONS), {}};

// GSAVE: where and how the graphs that follow are saved.
#define GSAVE_OPTIONS(X) \
  X(kOptFor, "FOR", 426, 0) \
  X(kOptFoo, "FOO", kSwitchOption, 1) \
  X(kOptHea, "HEA", kSwitchOption, 1) \
  X(kOptPat, "PAT", kSwitchOption, 0)
constexpr InstructionDeclaration kGsaveDeclaration{219, "GSA", {426}, ZOLT_OPTION_ROWS(GSAVE_OPTIONS), {}};

// GRAPH: time-series graphs.
#define GRAPH_OPTIONS(X) \
  ZOLT_GRAPH_HEADING_OPTIONS(X, kOptWindow, kOptSamescale, kOptHeader, kOptSubheader, kOptFooter, kOptHlabel, \
      kOptVlabel) \
  X(kOptPat, "PAT", kSwitchOption, 0) \
  X(kOptSty, "STY", kChoiceOption, 1, "LIN POL BAR STA OVE VER STE SYM MID FAN DOT SPI") \
  X(kOptKey, "KEY", kChoiceOption, 1, "NON UPL UPR LOL LOR ABO BEL LEF RIG ATT MAR") \
  GRAPH_KEY_BOX_OPTIONS(X) \
  GRAPH_VALUE_AXIS_OPTIONS(X) \
  X(kOptSha, "SHA", 45, 0) \
  X(kOptGri, "GRI", 45, 0) \
  X(kOptNum, "NUM", 1, -32766) \
  X(kOptTic, "TIC", kSwitchOption, 1) \
  X(kOptDat, "DAT", kSwitchOption, 1) \
  X(kOptXla, "XLA", 20, 0) \
  X(kOptOve, "OVE", kChoiceOption, 0, "LIN POL BAR STA OVE VER STE SYM MID FAN DOT SPI") \
  GRAPH_OVERLAY_RANGE_OPTIONS(X) \
  X(kOptOvk, "OVK", kSwitchOption, 1) \
  X(kOptOvr, "OVR", 2, 0) \
  X(kOptLog, "LOG", 2, 0) \
  X(kOptPic, "PIC", 5, 0) \
  X(kOptKsa, "KSA", kSwitchOption, 1) \
  X(kOptBox, "BOX", kSwitchOption, 1) \
  X(kOptVgr, "VGR", 14, 0) \
  X(kOptFra, "FRA", kChoiceOption, 1, "FUL NON HAL BOT") \
  X(kOptSmp, "SMP", 45, 0) \
  GRAPH_PLACE_OPTIONS(X) \
  X(kOptSer, "SER", 460, 0) \
  X(kOptSym, "SYM", 401, 0)
constexpr InstructionDeclaration kGraphDeclaration{220, "GRA", {1, 1, 1}, ZOLT_OPTION_ROWS(GRAPH_OPTIONS), {}};

// SCATTER: x-y graphs.
#define SCATTER_OPTIONS(X) \
  ZOLT_GRAPH_HEADING_OPTIONS(X, kOptWindow, kOptSamescale, kOptHeader, kOptSubheader, kOptFooter, kOptHlabel, \
      kOptVlabel) \
  X(kOptPat, "PAT", kSwitchOption, 0) \
  X(kOptSty, "STY", kChoiceOption, 2, "DOT SYM LIN BAR POL FIL SPI STE NON") \
  X(kOptKey, "KEY", kChoiceOption, 1, "NON UPL UPR LOL LOR ABO BEL LEF RIG") \
  GRAPH_KEY_BOX_OPTIONS(X) \
  GRAPH_XY_AXES_OPTIONS(X) \
  X(kOptOve, "OVE", kChoiceOption, 0, "DOT SYM LIN BAR POL FIL SPI STE NON") \
  GRAPH_OVERLAY_RANGE_OPTIONS(X) \
  GRAPH_XY_SCALE_OPTIONS(X) \
  X(kOptKsa, "KSA", kSwitchOption, 1) \
  X(kOptOvk, "OVK", kSwitchOption, 1) \
  GRAPH_XY_GRID_OPTIONS(X) \
  X(kOptSmp, "SMP", 45, 0) \
  GRAPH_PLACE_OPTIONS(X) \
  X(kOptFun, "FUN", 461, 0) \
  X(kOptSor, "SOR", kSwitchOption, 0)
constexpr InstructionDeclaration kScatterDeclaration{221, "SCA", {1, 1, 1}, ZOLT_OPTION_ROWS(SCATTER_OPTIONS), {}};

// GRTEXT: a text at a position on the graph being built.
#define GRTEXT_OPTIONS(X) \
  X(kOptAli, "ALI", kChoiceOption, 1, "CEN RIG LEF") \
  X(kOptVal, "VAL", kChoiceOption, 1, "CEN TOP BOT") \
  X(kOptSiz, "SIZ", 1, 14) \
  X(kOptFon, "FON", 426, 0) \
  X(kOptEnt, "ENT", 1, -32766) \
  X(kOptX, "X", 2, 0) \
  X(kOptY, "Y", 2, 0) \
  X(kOptBol, "BOL", kSwitchOption, 0) \
  X(kOptIta, "ITA", kSwitchOption, 0) \
  X(kOptPos, "POS", kChoiceOption, 0, "UPL UPR LOL LOR RIG BOT LEF TOP") \
  X(kOptBox, "BOX", kSwitchOption, 0) \
  X(kOptDir, "DIR", 2, 0) \
  X(kOptTra, "TRA", kSwitchOption, 0)
constexpr InstructionDeclaration kGrtextDeclaration{222, "GRT", {5}, ZOLT_OPTION_ROWS(GRTEXT_OPTIONS), {}};

// GCONTOUR: contour graphs.
#define GCONTOUR_OPTIONS(X) \
  ZOLT_GRAPH_HEADING_OPTIONS(X, kOptWindow, kOptSamescale, kOptHeader, kOptSubheader, kOptFooter, kOptHlabel, \
      kOptVlabel) \
  X(kOptX, "X", 14, 0) \
  X(kOptY, "Y", 14, 0) \
  X(kOptF, "F", 15, 0) \
  X(kOptNum, "NUM", 1, 30) \
  X(kOptCon, "CON", 14, 0) \
  GRAPH_XY_AXES_OPTIONS(X) \
  GRAPH_XY_SCALE_OPTIONS(X) \
  GRAPH_XY_GRID_OPTIONS(X) \
  GRAPH_PLACE_OPTIONS(X)
constexpr InstructionDeclaration kGcontourDeclaration{223, "GCO", {1, 1}, ZOLT_OPTION_ROWS(GCONTOUR_OPTIONS), {}};

// GBOX: box plots.
#define GBOX_OPTIONS(X) \
  ZOLT_GRAPH_HEADING_OPTIONS(X, kOptWindow, kOptSamescale, kOptHeader, kOptSubheader, kOptFooter, kOptHlabel, \
      kOptVlabel) \
  GRAPH_VALUE_AXIS_OPTIONS(X) \
  X(kOptLog, "LOG", 2, 0) \
  X(kOptPic, "PIC", 5, 0) \
  X(kOptVgr, "VGR", 14, 0) \
  X(kOptFra, "FRA", kChoiceOption, 1, "FUL NON HAL BOT") \
  X(kOptSmp, "SMP", 45, 0) \
  X(kOptGro, "GRO", 45, 0) \
  X(kOptLab, "LAB", 20, 0) \
  GRAPH_PLACE_OPTIONS(X)
constexpr InstructionDeclaration kGboxDeclaration{224, "GBO", {1, 1, 1}, ZOLT_OPTION_ROWS(GBOX_OPTIONS), {}};

}  // namespace

void RegisterGraphicsInstructions() {
  for (const InstructionDeclaration* d : {&kSpgraphDeclaration, &kGsaveDeclaration, &kGraphDeclaration, &kScatterDeclaration,
                                          &kGrtextDeclaration, &kGcontourDeclaration, &kGboxDeclaration})
    DeclareInstruction(*d);
  RegisterGrparmInstruction();
}
