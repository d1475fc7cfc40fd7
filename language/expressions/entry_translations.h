#pragma once
// Translations of entry formulas into array steps, kept from run to run: a
// SET inside a loop runs the same formula at every pass. A translation is
// reused only when its words are the same and everything else it read
// still holds: the series it reads (their kinds and storage), the INTEGER
// values it took as fixed, the series written, the procedure frame and the
// panel lag checks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "language/expressions/entry_block_chain.h"
#include "language/expressions/entry_block_steps.h"

class SERIES;

namespace entryblock {

// What a translation decided about a series from: its kind, its special
// reads and its storage (overlap with the series written).
struct SeriesShape {
  const SERIES* series = nullptr;
  const char* block = nullptr;
  std::int32_t elementType = 0;
  std::int32_t elementWidth = 0;
  std::int32_t builtIn = 0;
  std::int32_t storedFirst = 0;
  std::int32_t storedLast = 0;
  bool callback = false;

  static SeriesShape Of(const SERIES* s);
};

struct IntegerRead {
  const void* address;
  std::int32_t value;
};

// Everything a translation read besides its words. A translation that read
// more than the fixed room holds, or what cannot be checked cheaply (the
// arguments of a procedure, a formula's own code), is not kept.
struct TranslationInputs {
  static constexpr int kMostReads = 16;
  SeriesShape series[kMostReads];
  int seriesCount = 0;
  IntegerRead integers[kMostReads];
  int integerCount = 0;
  bool usesFrame = false;
  bool keepable = true;

  void ReadSeries(const SERIES* s);
  void ReadInteger(const void* address, std::int32_t value);
};

struct Translation {
  std::vector<Instruction> steps;  // empty in a summary
  int slots = 0;
  int result = 0;
  bool recursive = false;
  bool draws = false;
  bool readsTarget = false;
  // The steps as one chain of operators, when they are one.
  Chain chain;
  // Runs using it: a kept translation in use is not replaced.
  mutable int users = 0;
};

// Names a kept translation while it stays kept (its place is not taken by
// another since).
struct TranslationKey {
  std::uint32_t place = 0;
  std::uint64_t serial = 0;  // 0: none
  bool operator==(const TranslationKey&) const = default;
};

// The kept translation of these words for this run, or null. While a
// TranslationInUse holds it, no other translation replaces it. `key`, when
// given, names the translation the caller found last for these very words,
// unchanged since (it is not compared word by word), and is set to the one
// found.
const Translation* FindTranslation(const std::int32_t* words, const SERIES* target, const std::int32_t* hiddenTarget,
                                   TranslationKey* key = nullptr);

// Keeps a translation made for this run (when its inputs allow): the
// summary `made` with the steps. Returns the kept copy, or null; `key`,
// when given, is set to name it.
const Translation* KeepTranslation(const std::int32_t* words, const SERIES* target, const std::int32_t* hiddenTarget,
                                   const TranslationInputs& inputs, const Translation& made,
                                   const std::vector<Instruction>& steps, TranslationKey* key = nullptr);

class TranslationInUse {
 public:
  explicit TranslationInUse(const Translation* t);
  ~TranslationInUse();
  TranslationInUse(const TranslationInUse&) = delete;
  TranslationInUse& operator=(const TranslationInUse&) = delete;

 private:
  const Translation* const translation_;
};

}  // namespace entryblock
