/*
 * Keeps the instruction numbering in a single macro list and expands that list twice, so the names
 * and the check on their numbers cannot drift apart. The first expansion declares an enumerator
 * for each row; the second gathers the bare numbers into a constant array. A constexpr function
 * walks the array during compilation, and a static assertion stops the build when a number is out
 * of place. Because a list that passes runs from 1 without gaps, the array's length is also its
 * highest code, and the upper limit at the end is taken from that length.
 */
#pragma once
// Every instruction code by name, one row per code in code order, and the
// free codes as rows of their own (kFreeCode233 ...): a new instruction
// takes a free row and renames it. The compiler checks that the rows run
// 1, 2, 3 ... without a gap or a repeat, so no two names share a code and
// the last row is the highest code the table can hold. Codes 1 to
// kLastControlCode are control statements, compiled and never dispatched.
// Some keys come more than once: END at kCodeEndBlock, kCodeResetSession
// (END(RESET)) and kCodeEndSystem (END(SYSTEM)); RETURN at
// kCodeReturnCompiled (inside compiled code) and kCodeReturn.
#include <cstddef>
#include <iterator>

// Each row hands a name and its number to whatever macro is passed as X, so a row is edited here
// and nowhere else in the header. The backslashes join the rows into one logical line before
// comments are removed: a // comment on a row would swallow the rows after it, and a row added
// after 255 needs a backslash on the 255 row first. Renaming a free row leaves the other numbers
// as they are, whereas inserting one in the middle would force the later numbers up by one.
// Numbering starts at 1, which leaves 0 to mean that a word names no instruction, as
// NoteForeignInstructionWord takes it.
#define ZOLT_INSTRUCTION_CODES(X) \
  X(kCodeProcedure, 1)            \
  X(kCodeFunction, 2)             \
  X(kCodeBegin, 3)                \
  X(kCodeMenu, 4)                 \
  X(kCodeDo, 5)                   \
  X(kCodeDofor, 6)                \
  X(kCodeLoop, 7)                 \
  X(kCodeWhile, 8)                \
  X(kCodeUntil, 9)                \
  X(kCodeIf, 10)                  \
  X(kCodeElse, 11)                \
  X(kCodeChoice, 12)              \
  X(kCodeBranch, 13)              \
  X(kCodeNext, 14)                \
  X(kCodeBreak, 15)               \
  X(kCodeReturnCompiled, 16)      \
  X(kCodeExit, 17)                \
  X(kCodeEndBlock, 18)            \
  X(kCodeCards, 19)               \
  X(kCodeOption, 20)              \
  X(kCodeFix, 21)                 \
  X(kCodeNothing, 22)             \
  X(kCodeNew, 23)                 \
  X(kCodeDeclare, 24)             \
  X(kCodeLocal, 25)               \
  X(kCodeType, 26)                \
  X(kCodeDimension, 27)           \
  X(kCodeOverlay, 28)             \
  X(kCodeCompute, 29)             \
  X(kCodeDisplay, 30)             \
  X(kCodeEwise, 31)               \
  X(kCodeSet, 32)                 \
  X(kCodeCset, 33)                \
  X(kCodeGset, 34)                \
  X(kCodeFrml, 35)                \
  X(kCodeGroup, 36)               \
  X(kCodeNonlin, 37)              \
  X(kCodeNlpar, 38)               \
  X(kCodeList, 39)                \
  X(kCodeExecute, 40)             \
  X(kCodeResetSession, 41)        \
  X(kCodeHalt, 42)                \
  X(kCodeFind, 43)                \
  X(kCodeSstats, 44)              \
  X(kCodeDdd, 45)                 \
  X(kCodeCalendar, 46)            \
  X(kCodeAllocate, 47)            \
  X(kCodeScratch, 48)             \
  X(kCodeSmpl, 49)                \
  X(kCodeInquire, 50)             \
  X(kCodeLabels, 51)              \
  X(kCodeClabels, 52)             \
  X(kCodeEqv, 53)                 \
  X(kCodeCeqv, 54)                \
  X(kCodeDefault, 55)             \
  X(kCodeShow, 56)                \
  X(kCodeEnvironment, 57)         \
  X(kCodeCntrl, 58)               \
  X(kCodeRelease, 59)             \
  X(kCodeDebug, 60)               \
  X(kCodeMessage, 61)             \
  X(kCodeUsermenu, 62)            \
  X(kCodeInfobox, 63)             \
  X(kCodeDos, 64)                 \
  X(kCodeReport, 65)              \
  X(kCodeOpen, 66)                \
  X(kCodeClose, 67)               \
  X(kCodeChange, 68)              \
  X(kCodeSource, 69)              \
  X(kCodeCapture, 70)             \
  X(kCodeRewind, 71)              \
  X(kCodeReturn, 72)              \
  X(kCodeInput, 73)               \
  X(kCodeRead, 74)                \
  X(kCodeWrite, 75)               \
  X(kCodeEnter, 76)               \
  X(kCodeQuery, 77)               \
  X(kCodeData, 78)                \
  X(kCodeDedit, 79)               \
  X(kCodeSave, 80)                \
  X(kCodeQuit, 81)                \
  X(kCodeDreplace, 82)            \
  X(kCodeInclude, 83)             \
  X(kCodeRename, 84)              \
  X(kCodeUpdate, 85)              \
  X(kCodeDelete, 86)              \
  X(kCodeStore, 87)               \
  X(kCodeCatalog, 88)             \
  X(kCodePrtser, 89)              \
  X(kCodePrint, 90)               \
  X(kCodeCopy, 91)                \
  X(kCodeEdit, 92)                \
  X(kCodeView, 93)                \
  X(kCodeDbox, 94)                \
  X(kCodeSelect, 95)              \
  X(kCodeMedit, 96)               \
  X(kCodeUnits, 97)               \
  X(kCodeZeros, 98)               \
  X(kCodeSeasonal, 99)            \
  X(kCodeAccumulate, 100)         \
  X(kCodeLog, 101)                \
  X(kCodeExp, 102)                \
  X(kCodeSqrt, 103)               \
  X(kCodeMove, 104)               \
  X(kCodeSample, 105)             \
  X(kCodeOrder, 106)              \
  X(kCodeTable, 107)              \
  X(kCodeStatistics, 108)         \
  X(kCodeExtremum, 109)           \
  X(kCodeMvstats, 110)            \
  X(kCodeAdd, 111)                \
  X(kCodeSubtract, 112)           \
  X(kCodeMultiply, 113)           \
  X(kCodeDivide, 114)             \
  X(kCodeClear, 115)              \
  X(kCodeDummy, 116)              \
  X(kCodeCorrelate, 117)          \
  X(kCodeCross, 118)              \
  X(kCodeDifference, 119)         \
  X(kCodeFilter, 120)             \
  X(kCodeFmatrix, 121)            \
  X(kCodeBoot, 122)               \
  X(kCodeSeed, 123)               \
  X(kCodeDensity, 124)            \
  X(kCodeNpreg, 125)              \
  X(kCodeEquation, 126)           \
  X(kCodeAssociate, 127)          \
  X(kCodeMake, 128)               \
  X(kCodeEncode, 129)             \
  X(kCodeInstruments, 130)        \
  X(kCodeInitial, 131)            \
  X(kCodeModify, 132)             \
  X(kCodeVreplace, 133)           \
  X(kCodeVadd, 134)               \
  X(kCodeSmodify, 135)            \
  X(kCodeCmoment, 136)            \
  X(kCodeMcov, 137)               \
  X(kCodeLinreg, 138)             \
  X(kCodeStwise, 139)             \
  X(kCodeRls, 140)                \
  X(kCodeRreg, 141)               \
  X(kCodeSweep, 142)              \
  X(kCodeAr1, 143)                \
  X(kCodePanel, 144)              \
  X(kCodePstats, 145)             \
  X(kCodePregress, 146)           \
  X(kCodePform, 147)              \
  X(kCodeSur, 148)                \
  X(kCodeVcv, 149)                \
  X(kCodeRatio, 150)              \
  X(kCodeCvmodel, 151)            \
  X(kCodeGarch, 152)              \
  X(kCodeNlls, 153)               \
  X(kCodeIterate, 154)            \
  X(kCodeEsmooth, 155)            \
  X(kCodeBoxjenk, 156)            \
  X(kCodeMaximize, 157)           \
  X(kCodeNlsystem, 158)           \
  X(kCodePrbit, 159)              \
  X(kCodeLgt, 160)                \
  X(kCodePrj, 161)                \
  X(kCodeLdv, 162)                \
  X(kCodeDdv, 163)                \
  X(kCodeSystem, 164)             \
  X(kCodeVariables, 165)          \
  X(kCodeLags, 166)               \
  X(kCodeDeterministic, 167)      \
  X(kCodeSpecify, 168)            \
  X(kCodeKfset, 169)              \
  X(kCodeTvarying, 170)           \
  X(kCodeEndSystem, 171)          \
  X(kCodeEstimate, 172)           \
  X(kCodeKalman, 173)             \
  X(kCodeEct, 174)                \
  X(kCodeSummarize, 175)          \
  X(kCodeExclude, 176)            \
  X(kCodeTest, 177)               \
  X(kCodeRestrict, 178)           \
  X(kCodeMrestrict, 179)          \
  X(kCodeCdf, 180)                \
  X(kCodeFrequency, 181)          \
  X(kCodeFft, 182)                \
  X(kCodeIft, 183)                \
  X(kCodeCaccumulate, 184)        \
  X(kCodeCexp, 185)               \
  X(kCodeCln, 186)                \
  X(kCodeCmv, 187)                \
  X(kCodeCsqrt, 188)              \
  X(kCodeConjugate, 189)          \
  X(kCodeCscale, 190)             \
  X(kCodeCsample, 191)            \
  X(kCodeFold, 192)               \
  X(kCodeWindow, 193)             \
  X(kCodeTaper, 194)              \
  X(kCodePolar, 195)              \
  X(kCodeCxtremum, 196)           \
  X(kCodeCunits, 197)             \
  X(kCodeCzeros, 198)             \
  X(kCodeCmask, 199)              \
  X(kCodeTrfunction, 200)         \
  X(kCodeCadd, 201)               \
  X(kCodeCsubtract, 202)          \
  X(kCodeCmultiply, 203)          \
  X(kCodeCdivide, 204)            \
  X(kCodeRtoc, 205)               \
  X(kCodeCtor, 206)               \
  X(kCodeCclear, 207)             \
  X(kCodeCprint, 208)             \
  X(kCodeForecast, 209)           \
  X(kCodeSteps, 210)              \
  X(kCodeTheil, 211)              \
  X(kCodeImpulse, 212)            \
  X(kCodeErrors, 213)             \
  X(kCodeSimulate, 214)           \
  X(kCodeHistory, 215)            \
  X(kCodeUforecast, 216)          \
  X(kCodeSpgraph, 217)            \
  X(kCodeGrparm, 218)             \
  X(kCodeGsave, 219)              \
  X(kCodeGraph, 220)              \
  X(kCodeScatter, 221)            \
  X(kCodeGrtext, 222)             \
  X(kCodeGcontour, 223)           \
  X(kCodeGbox, 224)               \
  X(kCodeEigen, 225)              \
  X(kCodeQz, 226)                 \
  X(kCodeX11, 227)                \
  X(kCodeLqprog, 228)             \
  X(kCodeDlm, 229)                \
  X(kCodeNnlearn, 230)            \
  X(kCodeNntest, 231)             \
  X(kCodeDsge, 232)               \
  X(kFreeCode233, 233)            \
  X(kFreeCode234, 234)            \
  X(kFreeCode235, 235)            \
  X(kFreeCode236, 236)            \
  X(kFreeCode237, 237)            \
  X(kFreeCode238, 238)            \
  X(kFreeCode239, 239)            \
  X(kFreeCode240, 240)            \
  X(kFreeCode241, 241)            \
  X(kFreeCode242, 242)            \
  X(kFreeCode243, 243)            \
  X(kFreeCode244, 244)            \
  X(kFreeCode245, 245)            \
  X(kFreeCode246, 246)            \
  X(kFreeCode247, 247)            \
  X(kFreeCode248, 248)            \
  X(kFreeCode249, 249)            \
  X(kFreeCode250, 250)            \
  X(kFreeCode251, 251)            \
  X(kFreeCode252, 252)            \
  X(kFreeCode253, 253)            \
  X(kFreeCode254, 254)            \
  X(kFreeCode255, 255)

// Turns a row into an enumerator with its number written out: X(kCodeDo, 5) becomes kCodeDo = 5,
// with the comma included. That comma separates the rows, since the list itself has none between
// them.
#define ZOLT_INSTRUCTION_CODE_NAME(name, code) name = code,
// Unscoped with int as its underlying type, so a code converts to int without a cast and can be
// compared with the plain int codes other functions pass around. The names land in the enclosing
// scope, so a row's name must not clash with another name there. The compiler rejects a repeated
// name here, but it would accept a repeated number; that case is left to the check further down.
enum InstructionCode : int {
  // The list's last expansion ends in a comma, so one more enumerator can follow it directly.
  // kLastControlCode is a second name for 22, the value of kCodeNothing, and adds no row to the
  // list. A switch cannot have a case for both names. It marks a boundary by number: a control
  // statement given a free code such as 233 would fall outside the range it closes.
  ZOLT_INSTRUCTION_CODES(ZOLT_INSTRUCTION_CODE_NAME) kLastControlCode = kCodeNothing,
};
#undef ZOLT_INSTRUCTION_CODE_NAME

namespace instruction_code_rows {
// Keeps the number of a row and drops its name, so the same list can fill an array: X(kCodeDo, 5)
// becomes just 5 and a comma.
#define ZOLT_INSTRUCTION_CODE_VALUE(name, code) code,
// Holds the numbers in the order the rows are written, which the enum does not preserve. The size
// is deduced from the list, so a new row lengthens the array without another edit. Being inline,
// it is one object shared by all the source files that include the header.
inline constexpr int kInOrder[] = {ZOLT_INSTRUCTION_CODES(ZOLT_INSTRUCTION_CODE_VALUE)};
#undef ZOLT_INSTRUCTION_CODE_VALUE
// Compares each number with its position plus one. With row 40 missing, index 39 would hold 41
// instead of 40; with row 40 written twice, index 40 would hold 40 instead of 41. Both give false,
// as do two rows that are swapped.
constexpr bool Consecutive() {
  // The index counts from 0 and the codes from 1, hence the + 1: index 0 must hold 1 and index 254
  // must hold 255. The cast keeps the comparison between signed ints.
  for (std::size_t i = 0; i < std::size(kInOrder); ++i)
    if (kInOrder[i] != static_cast<int>(i) + 1) return false;
  // Reaching this point proves that the last number equals the count of rows, which is what lets
  // kMaxInstructionCode be computed from the array's size.
  return true;
}
// Evaluated while compiling, so a misnumbered row breaks the build of any source file that
// includes the header and costs nothing at run time. Lookups such as InstructionTable()[code - 1]
// treat a code as a position, so a gap or repeat in the numbering would matter beyond this list.
static_assert(Consecutive(), "instruction codes: one row per code, in order from 1, none repeated or skipped");
}  // namespace instruction_code_rows

// Instruction codes run from 1 to at most this.
inline constexpr int kMaxInstructionCode = static_cast<int>(std::size(instruction_code_rows::kInOrder));
