// The order of a data window's rows (by name, frequency or comment) and
// type-ahead over rows sorted by name.
#include <cctype>
#include <cstring>

#include "core/app/window_requests.h"
#include "gui/data/data_document.h"
#include "gui/data/series_lines.h"

namespace {

// Sort and Search hand over the list's own items. An item's value is the entry number, and user is
// the document passed along with the call.
const SeriesListEntry& SortingEntryOf(const void* item, void* user) {
  auto* document = static_cast<EDataDocument*>(user);
  return *document->Entry(static_cast<int>(static_cast<const EList::Item*>(item)->value));
}

// strcmp orders by character code, so capitals come before small letters. Type-ahead relies on
// this order.
int SortingByName(const void* a, const void* b, void* user) {
  return std::strcmp(SortingEntryOf(a, user).name, SortingEntryOf(b, user).name);
}

int SortingByFrequency(const void* a, const void* b, void* user) {
  const SeriesListEntry& x = SortingEntryOf(a, user);
  const SeriesListEntry& y = SortingEntryOf(b, user);
  // Equal frequencies fall back to the name, so the rows of one frequency stay in name order.
  const int c = SeriesFrequencyCode(x).compare(SeriesFrequencyCode(y));
  return c != 0 ? c : std::strcmp(x.name, y.name);
}

int SortingByComment(const void* a, const void* b, void* user) {
  return std::strcmp(SeriesFirstComment(SortingEntryOf(a, user)), SeriesFirstComment(SortingEntryOf(b, user)));
}

// Positive when the typed text (the key) lies after the row's name,
// comparing only as many characters as were typed.
int SortingTypedAfter(void* user, const void* item, const void* key) {
  const char* typed = static_cast<const char*>(key);
  // With "GD" typed, the row "CPI" gives 1 because the text lies after it, while "GDP" gives 0
  // because its first two characters match.
  return std::strncmp(typed, SortingEntryOf(item, user).name, std::strlen(typed)) > 0 ? 1 : 0;
}

}  // namespace

void EDataDocument::SortItems() {
  SortCompare compare = nullptr;
  switch (layout_.sortOrder) {
    case kSortByName: compare = SortingByName; break;
    case kSortByFrequency: compare = SortingByFrequency; break;
    case kSortByComments: compare = SortingByComment; break;
    // With no sort chosen the rows keep their order, and no progress display is started.
    default: return;
  }
  Requests().ProgressBegin("Reindexing File");
  Items().Sort(compare, this);
  Requests().ProgressEnd();
}

int EDataDocument::OnNavKey(int key, int isKeyDown) {
  // The typed text is compared with names, so the keys mean nothing while the rows follow another
  // order.
  if (layout_.sortOrder != kSortByName) return kNavNotForNavigator;
  const bool typed = !isKeyDown && key >= 32 && key <= 159;
  const bool backspace = isKeyDown && key == EKeyBufferNavigator::kBackspace;
  if (!typed && !backspace) return kNavNotForNavigator;
  // Codes below 128 are raised to capitals, so "g" (103) searches as "G" (71); codes 128 to 159
  // are kept as typed.
  const int c = typed && key < 128 ? std::toupper(key) : key;
  return typed_.AppendKey(c) ? kNavKeyTaken : kNavResetAndIgnore;
}

int EDataDocument::SeekKeyBuffer() {
  if (Items().Count() == 0) return 0;
  return static_cast<int>(Items().Search(SortingTypedAfter, this, typed_.TypedText().c_str()));
}
