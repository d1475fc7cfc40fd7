// The words a person writes for each instruction, by code: the recognizer
// reads only their first three letters, and names the nearest of them when
// a word matches no instruction.
#include "language/statements/instruction_words.h"

#include <array>

namespace {

// Position gives the code: the entry at index i belongs to code i + 1, so PROCEDURE is 1 and DSGE,
// the last, is 232. Inserting or reordering a word shifts every later code away from the
// instruction table, which option_field.cpp also indexes by code - 1. Add a word at its code's
// place and raise the array size: too many words fail to compile, but too few leave null pointers
// at the end. A word may stand under two codes, as RETURN does at 16 and 72, so a word alone
// doesn't identify a code.
constexpr std::array<const char*, 232> kWords{
    "PROCEDURE", "FUNCTION", "BEGIN", "MENU", "DO", "DOFOR", "LOOP", "WHILE", "UNTIL", "IF", "ELSE", "CHOICE",
    "BRANCH", "NEXT", "BREAK", "RETURN", "EXIT", "END", "CARDS", "OPTION", "FIX", "NOTHING", "NEW", "DECLARE",
    "LOCAL", "TYPE", "DIMENSION", "OVERLAY", "COMPUTE", "DISPLAY", "EWISE", "SET", "CSET", "GSET", "FRML",
    "GROUP", "NONLIN", "NLPAR", "LIST", "EXECUTE", "END(RESET)", "HALT", "FIND", "SSTATS", "DDD", "CALENDAR",
    "ALLOCATE", "SCRATCH", "SMPL", "INQUIRE", "LABELS", "CLABELS", "EQV", "CEQV", "DEFAULT", "SHOW",
    "ENVIRONMENT", "CNTRL", "RELEASE", "DEBUG", "MESSAGE", "USERMENU", "INFOBOX", "DOS", "REPORT", "OPEN",
    "CLOSE", "CHANGE", "SOURCE", "CAPTURE", "REWIND", "RETURN", "INPUT", "READ", "WRITE", "ENTER", "QUERY",
    "DATA", "DEDIT", "SAVE", "QUIT", "DREPLACE", "INCLUDE", "RENAME", "UPDATE", "DELETE", "STORE", "CATALOG",
    "PRTSER", "PRINT", "COPY", "EDIT", "VIEW", "DBOX", "SELECT", "MEDIT", "UNITS", "ZEROS", "SEASONAL",
    "ACCUMULATE", "LOG", "EXP", "SQRT", "MOVE", "SAMPLE", "ORDER", "TABLE", "STATISTICS", "EXTREMUM",
    "MVSTATS", "ADD", "SUBTRACT", "MULTIPLY", "DIVIDE", "CLEAR", "DUMMY", "CORRELATE", "CROSS", "DIFFERENCE",
    "FILTER", "FMATRIX", "BOOT", "SEED", "DENSITY", "NPREG", "EQUATION", "ASSOCIATE", "MAKE", "ENCODE",
    "INSTRUMENTS", "INITIAL", "MODIFY", "VREPLACE", "VADD", "SMODIFY", "CMOMENT", "MCOV", "LINREG", "STWISE",
    "RLS", "RREG", "SWEEP", "AR1", "PANEL", "PSTATS", "PREGRESS", "PFORM", "SUR", "VCV", "RATIO", "CVMODEL",
    "GARCH", "NLLS", "ITERATE", "ESMOOTH", "BOXJENK", "MAXIMIZE", "NLSYSTEM", "PRBIT", "LGT", "PRJ", "LDV",
    "DDV", "SYSTEM", "VARIABLES", "LAGS", "DETERMINISTIC", "SPECIFY", "KFSET", "TVARYING", "END(SYSTEM)",
    "ESTIMATE", "KALMAN", "ECT", "SUMMARIZE", "EXCLUDE", "TEST", "RESTRICT", "MRESTRICT", "CDF", "FREQUENCY",
    "FFT", "IFT", "CACCUMULATE", "CEXP", "CLN", "CMV", "CSQRT", "CONJUGATE", "CSCALE", "CSAMPLE", "FOLD",
    "WINDOW", "TAPER", "POLAR", "CXTREMUM", "CUNITS", "CZEROS", "CMASK", "TRFUNCTION", "CADD", "CSUBTRACT",
    "CMULTIPLY", "CDIVIDE", "RTOC", "CTOR", "CCLEAR", "CPRINT", "FORECAST", "STEPS", "THEIL", "IMPULSE",
    "ERRORS", "SIMULATE", "HISTORY", "UFORECAST", "SPGRAPH", "GRPARM", "GSAVE", "GRAPH", "SCATTER", "GRTEXT",
    "GCONTOUR", "GBOX", "EIGEN", "QZ", "X11", "LQPROG", "DLM", "NNLEARN", "NNTEST", "DSGE",
};

}  // namespace

// The pointer refers to a string literal, so it stays valid for the whole run and the caller must
// not free it.
const char* InstructionWord(int code) {
  // Code 0, the initial currentInstructionCode, gets null here, as 233 does; a caller that may
  // hold such a code must test the result.
  if (code < 1 || code > static_cast<int>(kWords.size())) return nullptr;
  // Codes start at 1 and the array at 0: code 5 reads index 4, DO.
  return kWords[static_cast<std::size_t>(code - 1)];
}

// This is also the highest valid code, so a loop over the words runs from 1 through it inclusive.
int InstructionWordCount() { return static_cast<int>(kWords.size()); }
