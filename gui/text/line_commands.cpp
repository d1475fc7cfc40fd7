/*
 * Runs the line commands on a text window, each between BeginStep and EndStep. Five of them share
 * ReplaceLines, which hands a copy of the whole lines to a function from line_transforms and puts
 * the result back in one replacement. Lower-casing instead goes line by line and replaces just the
 * lines that change, and prettifying applies a list of small edits straight to the editing
 * control.
 */
#include "gui/text/line_commands.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "gui/text/line_transforms.h"
#include "gui/text/text_document.h"

namespace {

struct LineRange {
  TextPosition start = 0, end = 0;
};

// The whole lines a command works on.
LineRange CommandLines(ETextDocument& w) {
  const TextPosition s = w.SelectionStart(), e = w.SelectionEnd();
  LineRange r;
  r.start = w.LineStartOf(s);
  // In "ab\ncd" a selection from 0 to 3 ends at column 0 of the second line and gives 0 to 3. A
  // bare caret at 3 is at column 0 too, but must keep its own line, hence the test s < e.
  if (s < e && w.ColumnOfPosition(e) == 0) r.end = e;
  else r.end = w.NextLineStart(e);
  r.end = std::min(r.end, w.TextLength());  // past the last line: the text's end
  return r;
}

enum class CaretAfter { kAfterLines, kSelectLines };

// The common frame: the lines' copy goes through change and the result
// replaces them, as one step.
template <class Change>
void ReplaceLines(ETextDocument& w, const char* step, CaretAfter caret, Change change) {
  w.BeginStep(step);
  const LineRange r = CommandLines(w);
  w.SetSelection(r.start, r.end);
  const std::string result = change(w.GetSelectedText());
  w.ReplaceSelection(result);
  // Counted from the result, since r.end belongs to the text before the change.
  const TextPosition after = r.start + static_cast<TextPosition>(result.size());
  // When the lines close with a line end, this selection ends at column 0 of the line below, so
  // CommandLines picks the same lines on the next run.
  if (caret == CaretAfter::kSelectLines) w.SetSelection(r.start, after);
  else w.SetCaret(after);
  w.EndStep();
  w.RefreshView(1);
}

}  // namespace

void ConvertToLowerCase(ETextDocument& w) {
  w.BeginStep(kConvertCaseStep);
  LineRange r = CommandLines(w);
  for (TextPosition pos = r.start; pos < r.end && pos <= w.TextLength();) {
    const TextPosition length = w.LineLengthAt(pos);
    const std::string line = w.GetTextRange(pos, pos + length);
    const std::string lowered = LowerCasedLine(line);
    if (lowered != line) {
      w.ReplaceLine(pos, lowered);
      // The range's end follows the text.
      r.end += static_cast<TextPosition>(lowered.size()) - length;
    }
    // Asked after the replacement, so that the step goes by the changed text. A line going from 10
    // bytes to 8 has moved r.end by -2 as well.
    pos = w.NextLineStart(pos);
  }
  w.EndStep();
  w.RefreshView(0);
}

void FormatComments(ETextDocument& w, int commentLength) {
  ReplaceLines(w, kFormatCommentsStep, CaretAfter::kAfterLines,
               [&](std::string_view lines) { return ReflowedComments(lines, commentLength); });
}

void CommentOutLines(ETextDocument& w) {
  ReplaceLines(w, kCommentLinesStep, CaretAfter::kAfterLines, [](std::string_view lines) { return CommentedOutText(lines); });
}

void UncommentLines(ETextDocument& w) {
  ReplaceLines(w, kUncommentLinesStep, CaretAfter::kAfterLines, [](std::string_view lines) { return UncommentedText(lines); });
}

void IndentLines(ETextDocument& w, int indenting) {
  ReplaceLines(w, kIndentLinesStep, CaretAfter::kSelectLines,
               [&](std::string_view lines) { return IndentedText(lines, indenting); });
}

void UnindentLines(ETextDocument& w, int indenting) {
  ReplaceLines(w, kUnindentLinesStep, CaretAfter::kSelectLines,
               [&](std::string_view lines) { return UnindentedText(lines, indenting); });
}

void PrettifyLines(ETextDocument& w, int indenting) {
  const TextPosition s = w.SelectionStart(), e = w.SelectionEnd();
  if (s >= e) return;  // no selection: no block
  // The whole lines around the selection are enough to find its blocks.
  const TextPosition base = w.LineStartOf(s);
  const TextPosition end = std::min(w.NextLineStart(e), w.TextLength());
  const std::string text = w.GetTextRange(base, end);
  const std::vector<PrettifyEdit> edits = PrettifyEdits(text, s - base, e - base, indenting);
  w.BeginStep(kPrettifyStep);
  platform::EditingControl& control = *w.Control();
  // Edits count from base and come last line first: changing the line at base + 40 leaves the one
  // at base + 10 where it was.
  for (const PrettifyEdit& edit : edits) {
    control.DeleteRange(base + edit.lineStart, edit.remove);
    control.InsertText(base + edit.lineStart, std::string(static_cast<std::size_t>(edit.blanks), ' '));
  }
  w.EndStep();
  w.RefreshView(0);
}
