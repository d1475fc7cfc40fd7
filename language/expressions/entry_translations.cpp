/*
 * Keeps recently made translations of formulas, so that a loop running the same code again can
 * skip translating it. A lookup tries the caller's key, then the place found last, then the other
 * places, and accepts a translation only while everything recorded about its inputs still holds.
 * New ones fill the places in turn, passing over those a run is using, which TranslationInUse
 * counts.
 */
#include "language/expressions/entry_translations.h"

#include <cstring>

#include "core/calendar/calendar_scheme.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/values/series_value.h"
#include "language/values/workspace_calendar.h"

namespace entryblock {

// Records where and how the series is stored, not its values: new data in the same storage leaves
// a translation valid, while moved or resized storage does not. A null series gives the default
// shape.
SeriesShape SeriesShape::Of(const SERIES* s) {
  SeriesShape shape;
  if (!s) return shape;
  shape.series = s;
  shape.block = s->Block();
  shape.elementType = s->elementType;
  shape.elementWidth = s->elementWidth;
  shape.builtIn = s->builtIn;
  shape.storedFirst = s->storedFirst;
  shape.storedLast = s->storedLast;
  shape.callback = s->entryCallback != nullptr;
  return shape;
}

namespace {

// The series still has this shape: what SeriesShape::Of(series) would give.
// Looked at for every input at every pass of a loop.
bool ShapeHolds(const SeriesShape& shape) {
  const SERIES* s = shape.series;
  if (!s) return true;
  // Storage first: what a loop changes most.
  return s->Block() == shape.block && s->storedFirst == shape.storedFirst && s->storedLast == shape.storedLast &&
         s->elementType == shape.elementType && s->elementWidth == shape.elementWidth && s->builtIn == shape.builtIn &&
         (s->entryCallback != nullptr) == shape.callback;
}

}  // namespace

void TranslationInputs::ReadSeries(const SERIES* s) {
  // An input that finds no room would go unchecked at later passes, so the whole translation is
  // given up for keeping.
  if (seriesCount == kMostReads) {
    keepable = false;
    return;
  }
  series[seriesCount++] = SeriesShape::Of(s);
}

// The value is compared with what the address holds at each later lookup, so the address must stay
// readable for as long as the translation is kept.
void TranslationInputs::ReadInteger(const void* address, std::int32_t value) {
  if (integerCount == kMostReads) {
    keepable = false;
    return;
  }
  integers[integerCount++] = {address, value};
}

namespace {

struct KeptTranslation {
  std::vector<std::int32_t> words;
  const SERIES* target = nullptr;
  SeriesShape targetShape;
  std::ptrdiff_t hiddenAt = -1;  // the hidden target's place in the words
  const std::int32_t* frame = nullptr;
  bool panelLags = false;
  TranslationInputs inputs;
  Translation translation;
  std::uint64_t serial = 0;  // of the keeping that filled the place; 0: none, or being filled
};

// A loop rarely holds more distinct SETs than this; beyond, the oldest
// translation is made again when its turn comes.
constexpr std::size_t kKeptTranslations = 16;
// Made with the first translation kept, and kept to the end: a run that
// keeps none never touches its pages (nor builds it at start).
KeptTranslation* kept = nullptr;
std::size_t nextPlace = 0;
std::size_t lastFound = 0;
// Raised before use, so the first serial is 1 and 0 stays free to mean none.
std::uint64_t keepings = 0;

// An offset rather than a pointer, so that the same code copied to another address still matches.
std::ptrdiff_t HiddenAt(const std::int32_t* words, const std::int32_t* hiddenTarget) {
  return hiddenTarget ? hiddenTarget - words : -1;
}

bool PanelLagsOn() { return panelLagCheck && WorkspaceCalendar().panelKind == kPanelIndividuals; }

bool SameWords(const KeptTranslation& k, const std::int32_t* words) {
  const std::int32_t length = words[0];
  // The length test also turns away a place not yet filled, whose words are empty, and bounds the
  // comparison to the words both sides have.
  return length > 0 && static_cast<std::size_t>(length) == k.words.size() &&
         std::memcmp(k.words.data(), words, k.words.size() * sizeof(std::int32_t)) == 0;
}

// Equal words are not enough, since a translation also depends on what was read while making it.
// If an INTEGER held 3 then and holds 4 now, the translation is refused. The frame counts only
// when the translation used it.
bool InputsHold(const KeptTranslation& k) {
  if (k.inputs.usesFrame && k.frame != Evaluator().frame) return false;
  if (k.panelLags != PanelLagsOn()) return false;
  if (k.target && !ShapeHolds(k.targetShape)) return false;
  for (int i = 0; i < k.inputs.seriesCount; ++i)
    if (!ShapeHolds(k.inputs.series[i])) return false;
  for (int i = 0; i < k.inputs.integerCount; ++i) {
    std::int32_t v;
    std::memcpy(&v, k.inputs.integers[i].address, sizeof v);
    if (v != k.inputs.integers[i].value) return false;
  }
  return true;
}

}  // namespace

const Translation* FindTranslation(const std::int32_t* words, const SERIES* target, const std::int32_t* hiddenTarget,
                                   TranslationKey* key) {
  if (!kept) {
    if (key) *key = {};
    return nullptr;
  }
  const std::ptrdiff_t hiddenAt = HiddenAt(words, hiddenTarget);
  // The serial shows whether the place was refilled since the key was given: a key with serial 5
  // fails once the place holds serial 21, and the search below takes over. The words are not
  // compared here, so a key must stay with the code it was handed out for.
  if (key && key->serial != 0) {
    const KeptTranslation& k = kept[key->place];
    if (k.serial == key->serial && k.target == target && k.hiddenAt == hiddenAt && InputsHold(k)) {
      lastFound = key->place;
      return &k.translation;
    }
  }
  const auto fits = [&](const KeptTranslation& k) {
    return k.target == target && k.hiddenAt == hiddenAt && SameWords(k, words) && InputsHold(k);
  };
  const auto found = [&](std::size_t i) {
    lastFound = i;
    if (key) *key = {static_cast<std::uint32_t>(i), kept[i].serial};
    return &kept[i].translation;
  };
  // A loop of one SET finds the translation it found last.
  if (fits(kept[lastFound])) return found(lastFound);
  for (std::size_t i = 0; i < kKeptTranslations; ++i)
    if (i != lastFound && fits(kept[i])) return found(i);
  if (key) *key = {};
  return nullptr;
}

// Returns null when the translation cannot be kept or all places are in use; the caller then has
// only the one it made. A pointer returned stays good until the place is refilled, which a
// TranslationInUse prevents.
const Translation* KeepTranslation(const std::int32_t* words, const SERIES* target, const std::int32_t* hiddenTarget,
                                   const TranslationInputs& inputs, const Translation& made,
                                   const std::vector<Instruction>& steps, TranslationKey* key) {
  if (key) *key = {};
  if (!inputs.keepable || words[0] <= 0) return nullptr;
  if (!kept) kept = new KeptTranslation[kKeptTranslations];
  for (std::size_t tries = 0; tries < kKeptTranslations; ++tries) {
    const std::size_t place = nextPlace;
    nextPlace = (nextPlace + 1) % kKeptTranslations;
    KeptTranslation& k = kept[place];
    // A run still reads these steps, as when one formula's evaluation starts another, so the turn
    // passes to the next place; after place 15 comes 0.
    if (k.translation.users > 0) continue;
    lastFound = place;
    k.serial = 0;  // until the place is filled whole
    k.words.assign(words, words + words[0]);
    k.target = target;
    k.targetShape = SeriesShape::Of(target);
    k.hiddenAt = HiddenAt(words, hiddenTarget);
    k.frame = Evaluator().frame;
    k.panelLags = PanelLagsOn();
    k.inputs = inputs;
    k.translation.steps.assign(steps.begin(), steps.end());
    // Copied field by field, which leaves the place's own users count, 0 at this point, untouched.
    k.translation.slots = made.slots;
    k.translation.result = made.result;
    k.translation.recursive = made.recursive;
    k.translation.draws = made.draws;
    k.translation.readsTarget = made.readsTarget;
    k.translation.chain = made.chain;
    k.serial = ++keepings;
    if (key) *key = {static_cast<std::uint32_t>(place), k.serial};
    return &k.translation;
  }
  return nullptr;
}

// Needs a non-null translation, and must live as long as the run reads the steps.
TranslationInUse::TranslationInUse(const Translation* t) : translation_(t) { ++t->users; }

TranslationInUse::~TranslationInUse() { --translation_->users; }

}  // namespace entryblock
