// Find, Find Next and Replace of text windows: the dialogs set the shared
// search settings, the search runs over the window's bytes (text_search.h)
// and the changes go through the editing control, a Replace as one undo
// step.
#include <optional>
#include <string>

#include "core/app/window_requests.h"
#include "core/messages/numbered_alert.h"
#include "gui/text/replace_question.h"
#include "gui/text/search_dialogs.h"
#include "gui/text/search_settings.h"
#include "gui/text/text_document.h"
#include "gui/text/text_search.h"

namespace {

constexpr const char* kReplaceStep = "Replace";
constexpr const char* kNotFound = "Not found";
constexpr int kBadRegularExpression = 1930;

SelectionFirstLine OfferedText(ETextDocument& w) {
  if (!w.HasSelection()) return std::nullopt;
  return w.GetFirstLineOfSelection();
}

int CaseFlag(const SearchSettings& s) { return s.caseSensitive ? kSearchMatchCase : 0; }

// A search that cannot run says why; false then.
bool Usable(const TextSearch& search, const SearchSettings& s) {
  if (search.Valid()) return true;
  ShowNumberedAlert(kBadRegularExpression, s.findText.c_str(), search.Error().c_str());
  return false;
}

// Selects the match; false when there is none.
bool ShowMatch(ETextDocument& w, const TextMatch& m) {
  if (!m.Found()) return false;
  w.SetSelection(m.start, m.start + m.length);
  w.RefreshView(1);
  return true;
}

}  // namespace

void ETextDocument::Find() {
  if (!RunSearchDialog(Host(), OfferedText(*this))) return;
  SearchSettings& s = SharedSearchSettings();
  s.lastFlags = CaseFlag(s) | (s.regularExpressions ? kSearchRegExp | kSearchPosix : 0);
  const TextSearch search(s.findText, s.lastFlags);
  bool found = false;
  if (Usable(search, s)) {
    const TextPosition length = TextLength();
    TextPosition from = SelectionStart(), to = length;
    if (s.direction == kFromFileBeginning) from = 0;
    if (s.direction == kSearchBackward) to = 0;
    found = ShowMatch(*this, search.Find(GetTextRange(0, length), from, to));
    if (!found) Requests().Alert(kNotFound);
  }
  SetLastSearchFound(found);
  SetMenusStale();
}

void ETextDocument::FindNext() {
  const SearchSettings& s = SharedSearchSettings();
  const TextSearch search(s.findText, s.lastFlags);
  const TextPosition length = TextLength();
  TextPosition from = SelectionStart() + 1, to = length;
  if (s.direction == kSearchBackward) {
    from = SelectionEnd() - 1;
    to = 0;
  }
  SetLastSearchFound(search.Valid() && from >= 0 && ShowMatch(*this, search.Find(GetTextRange(0, length), from, to)));
  SetMenusStale();
}

void ETextDocument::Replace() {
  if (!RunReplaceDialog(Host(), OfferedText(*this))) return;
  SearchSettings& s = SharedSearchSettings();
  s.lastFlags = CaseFlag(s) | (s.regularExpressions ? kSearchRegExp : 0);
  const TextSearch search(s.findText, s.lastFlags);
  if (!Usable(search, s)) return;

  BeginStep(kReplaceStep);
  // The search runs over the text as it was, so that later matches do not
  // depend on what earlier replacements wrote; shift takes its positions
  // to the window's.
  const std::string text = GetTextRange(0, TextLength());
  TextPosition from = 0, end = static_cast<TextPosition>(text.size()), shift = 0;
  if (!s.entireFile) {
    from = SelectionStart();
    end = SelectionEnd();
  }
  bool any = false;
  int replaced = 0;
  while (from <= end) {
    const TextMatch m = search.Find(text, from, end);
    if (!m.Found()) break;
    any = true;
    SetSelection(shift + m.start, shift + m.start + m.length);
    if (s.promptOnReplace) {
      RefreshView(1);
      const int answer = RunReplaceQuestion(Host());
      if (answer == kReplaceCancel) break;
      if (answer == kReplaceSkip) {
        from = m.start + 1;  // overlapping matches are offered too
        continue;
      }
      if (answer == kReplaceAll) s.promptOnReplace = 0;
    }
    const std::string replacement = search.Replacement(text, m, s.replaceText);
    ReplaceSelection(replacement);
    ++replaced;
    shift += static_cast<TextPosition>(replacement.size()) - m.length;
    // After a match of no characters the search moves on one position, or
    // it would find the same place again.
    from = m.start + m.length + (m.length == 0 ? 1 : 0);
  }
  // Nothing replaced leaves no step to undo.
  if (replaced) EndStep();
  else CancelStep();
  if (!any) Requests().Alert(kNotFound);
  RefreshView(1);
}
