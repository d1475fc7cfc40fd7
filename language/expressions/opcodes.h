#pragma once
// Opcodes of compiled expression code. The compiler and a few builders
// write them; opcode_table.h says which evaluator runs which (a new one
// needs a row there). Codes above kLastOpcode are skipped at run time.
namespace op {

// Structure and operands.
inline constexpr int kEnd = 0;
inline constexpr int kNothing = 1;           // identity conversion
inline constexpr int kDropAll = 2;           // separates comma-joined parts
inline constexpr int kPushReal = 3;          // then a double in two words
inline constexpr int kPushInteger = 4;       // then an int32
inline constexpr int kPushString = 5;        // byte count (with NUL), then bytes padded to words
inline constexpr int kPushVariable = 6;      // native-width value, then type id
inline constexpr int kPushParameter = 7;     // frame slot, type id
inline constexpr int kPushLocal = 8;         // frame slot, type id
inline constexpr int kKeepFirst = 9;         // type id: drop all but the first cell
inline constexpr int kPushInlineMatrix = 10;  // native-width matrix object
inline constexpr int kStoreInlineElement = 11;  // row, column
inline constexpr int kPushEntry = 12;        // INTEGER current entry T
inline constexpr int kExpandArray = 13;      // element type id
inline constexpr int kLabelToName = 14;
inline constexpr int kImpossible = 15;       // no conversion (compiler's marker, never emitted)
inline constexpr int kCheckExists = 16;
inline constexpr int kPop = 17;
inline constexpr int kDuplicateUnder = 18;
inline constexpr int kFormula = 19;          // first opcode of formula code
inline constexpr int kFormulaRunning = 20;
inline constexpr int kEnclosed = 21;         // n, then n-1 words of enclosed code
inline constexpr int kEnclosedEnd = 22;
inline constexpr int kNoop23 = 23;
inline constexpr int kCallFunctionValue = 24;  // argument count
inline constexpr int kNoop25 = 25;
inline constexpr int kByAddress = 26;        // identity, value passed by address
inline constexpr int kFirstBuiltin = 27;     // built-in function code = table row + 27
inline constexpr int kBuiltinIf = 27;
inline constexpr int kBuiltinLastOf = 29;    // carries the number of cells to drop
inline constexpr int kLastBuiltin = 452;

// Operators.
inline constexpr int kAddInteger = 453, kAddReal = 454, kAddComplex = 455, kAddStringInteger = 456,
                     kAddString = 457, kAddMatrix = 458, kAddComplexMatrix = 459, kAddParmset = 460,
                     kAddModel = 461, kAddEquation = 462, kAddMatrixReal = 463, kAddRealMatrix = 464,
                     kAddList = 465, kAddListElement = 466, kAddListVector = 467;
inline constexpr int kSubInteger = 468, kSubReal = 469, kSubComplex = 470, kSubMatrix = 471,
                     kSubComplexMatrix = 472, kSubEquation = 473, kSubMatrixReal = 474,
                     kSubRealMatrix = 475, kSubList = 476, kSubListElement = 477, kSubListVector = 478;
inline constexpr int kMulInteger = 479, kMulReal = 480, kMulRealComplex = 481, kMulComplexReal = 482,
                     kMulComplex = 483, kMulRealMatrix = 484, kMulMatrixReal = 485, kMulMatrix = 486,
                     kMulComplexComplexMatrix = 487, kMulComplexMatrixComplex = 488,
                     kMulComplexMatrix = 489, kMulRealEquation = 490, kMulEquationReal = 491;
inline constexpr int kDivInteger = 492, kDivReal = 493, kDivComplex = 494, kDivMatrixReal = 495,
                     kDivComplexMatrixComplex = 496;
inline constexpr int kJoinAcross = 497, kJoinDown = 498, kJoinDiagonal = 499, kJoinEquations = 500,
                     kJoinModelEquation = 501;
inline constexpr int kStoreFunction = 502, kStoreInteger = 503, kStoreReal = 504, kStoreComplex = 505,
                     kStoreLabel = 506, kStoreString = 507, kStoreMatrix = 508, kStoreEquation = 509,
                     kStoreModel = 510, kStoreParmset = 511, kStoreList = 512, kStoreVectorToList = 513,
                     kStoreListToVector = 514, kStorePointer = 515;
inline constexpr int kAddToInteger = 516, kAddToReal = 517, kAddToComplex = 518;
inline constexpr int kSubFromInteger = 519, kSubFromReal = 520, kSubFromComplex = 521;
inline constexpr int kMulByInteger = 522, kMulByReal = 523, kMulByComplex = 524;
inline constexpr int kDivByInteger = 525, kDivByReal = 526, kDivByComplex = 527;
inline constexpr int kNegInteger = 528, kNegReal = 529, kNegComplex = 530;
inline constexpr int kLagEntry = 531;
inline constexpr int kEqInteger = 532, kEqReal = 533, kEqComplex = 534, kEqString = 535,
                     kEqMatrixReal = 536;
inline constexpr int kPowInteger = 537, kPowReal = 538, kPowComplex = 539, kPowMatrix = 540;
inline constexpr int kGeInteger = 541, kGeReal = 542, kGeString = 543, kGeMatrixReal = 544;
inline constexpr int kGtInteger = 545, kGtReal = 546, kGtString = 547;
inline constexpr int kNeInteger = 548, kNeReal = 549, kNeComplex = 550, kNeString = 551;
inline constexpr int kLeInteger = 552, kLeReal = 553, kLeString = 554, kLeMatrixReal = 555;
inline constexpr int kLtInteger = 556, kLtReal = 557, kLtString = 558;
inline constexpr int kAndInteger = 559, kAndReal = 560;
inline constexpr int kNotInteger = 561, kNotReal = 562;
inline constexpr int kOrInteger = 563, kOrReal = 564;
inline constexpr int kXorInteger = 565, kXorReal = 566;
inline constexpr int kElementProduct = 567, kElementQuotient = 568, kElementPower = 569;
inline constexpr int kDateYearPeriodDay = 570, kDateYearPeriod = 571, kPanelDate = 572;

// Conversions of the top cell.
inline constexpr int kIntegerConstant = 573, kIntegerToReal = 574, kIntegerToComplex = 575,
                     kIntegerToSeries = 576, kIntegerToComplexSeries = 577,
                     kIntegerToEquation = 578, kLabelToString = 579, kStringToLabel = 580,
                     kSeriesToInteger = 581, kRealToComplex = 582, kSeriesToVector = 583,
                     kRealToMatrix = 584, kToSymmetric = 585, kToRectangular = 586, kToVector = 587,
                     kToComplexMatrix = 588, kIntegerMatrixToReal = 589, kEquationToModel = 590,
                     kFrmlToModel = 591, kListToVector = 592, kArrayToList = 593;

// Fetches through a reference.
inline constexpr int kFetchInteger = 594, kFetchReal = 595, kFetchComplex = 596, kFetchLabel = 597,
                     kFetchString = 598;
// Element references.
inline constexpr int kElementVector = 599, kElementRectangular = 600, kElementSymmetric = 601,
                     kElementSeries = 602, kElementFrml = 603, kElementHash = 604,
                     kElementList = 605;
// A series as a vector over its own storage, for the last argument of a
// function that only reads it.
inline constexpr int kSeriesToVectorView = 606;

inline constexpr int kLastOpcode = 606;

}  // namespace op
