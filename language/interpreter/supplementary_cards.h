#pragma once
// Supplementary cards: the lines after an instruction that carry more
// input than its parameter field, a "#" line in text or a card block in
// compiled code, and the cards that one CARDS statement makes from the
// values of a LIST.
#include <cstdint>
#include <string>
#include <vector>

#include "language/expressions/value_cell.h"

class TextSource;

namespace cardfield {
// The reference form of a field that takes a range of entries: two items.
inline constexpr int kRangeForm = 16;
// The type each end of such a range is read as.
inline constexpr int kEntryNumberType = 39;
}  // namespace cardfield

// Reads one card as values of type t (an Element/Array form expands
// arrays) until `wanted` values are read (0: all of the card). A CARDS
// statement in place of the card gives its items for each value of the
// active LIST in turn (error 706 without one). Returns a
// temporary array of t's element size and sets `count`. Unless quiet,
// fewer than wanted is error 703 and more is warning 703.
void* ReadSupplementaryCard(std::int32_t wanted, std::int32_t& count, int t, bool quiet);

// Reads a card as elements of type t (INTEGER, a series type or EQUATION)
// and expands TO ranges; series and equations are given by their numbers.
std::int32_t* ReadCardNumberList(std::int32_t wanted, std::int32_t& count, int t, bool quiet);

// The card of item `card` (from 0) for instructions that take one card
// per item. fieldTypes ends with 0; out receives one cell per field (two
// for a range field: its start and end), type 0 for an omitted one.
void ReadCardFields(int card, const int* fieldTypes, ValueCell* out);

// A CARDS line typed after the instruction, compiled with the fields'
// types into a block of its own.
void CompileCardsLine(const int* fieldTypes);
// A CARDS line typed after an instruction that reads one card of values
// of type t, its items compiled up to the end of the line.
void CompileCardsListLine(int t);
// The block the last CARDS line was compiled to.
const std::int32_t* CompiledCardsLine();
// One item of a card: an asterisk is omitted (the word 0), anything else
// an expression block of type t, appended to `words`.
void CompileCardItem(std::vector<std::int32_t>& words, int t);
// One item of a text card, evaluated: type 0 for an asterisk.
ValueCell ReadCardItem(TextSource& source, int t);

// What the report of an undefined name read on a # line adds: a comment
// of other packages is read here as the card of the instruction before it.
std::string CardLineNote(const std::string& name);

// The cards of the next instruction do not come from a CARDS block yet.
void EndCardsState();
