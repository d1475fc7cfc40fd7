// The graphics instructions' option rows and declarations. GRAPH, GSAVE
// and GRPARM (in files of their own, with their handlers) run; the
// others' handlers are still to come: the table knows them, their fields
// are read, and running one raises error 1030.
#include "instructions/graphics/graphics_instructions.h"
#include "instructions/graphics/graph_option_rows.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_declaration.h"

namespace {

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
  for (const InstructionDeclaration* d :
       {&kSpgraphDeclaration, &kScatterDeclaration, &kGrtextDeclaration, &kGcontourDeclaration, &kGboxDeclaration})
    DeclareInstruction(*d);
  RegisterGrparmInstruction();
  RegisterInstruction(kGsaveDeclaration, ExecuteGSAVE);
  RegisterInstruction(kGraphDeclaration, ExecuteGRAPH);
}
