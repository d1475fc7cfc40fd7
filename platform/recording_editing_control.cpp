/*
 * Emulates a text editing control over a plain byte string. Changes of the text, from typing to
 * redo, go through Apply, which replaces the bytes, moves markers and styles along, records the
 * change for undo and then tells the listener. The text, its markers, styles and undo history sit
 * in one shared object, so that several controls can show the same document, while each control
 * has its own selection. Undo and redo take a whole action from one list, replay it through Apply
 * without recording, and put it on the other list.
 */
#include "platform/recording_editing_control.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace platform {

namespace {

std::int64_t CountLineFeeds(std::string_view text) {
  return static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n'));
}

bool IsOpeningBrace(char c) { return c == '(' || c == '[' || c == '{'; }

char PartnerOf(char c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    default: return 0;
  }
}

}  // namespace

RecordingEditingControl::RecordingEditingControl(EditingControlListener* listener, Clipboard& clipboard)
    : listener_(listener), clipboard_(clipboard), text_(std::make_shared<SharedText>()) {}

TextPosition RecordingEditingControl::TextLength() const { return static_cast<TextPosition>(text_->bytes.size()); }

// Empty text is one line, and "a\n" is two, the second empty.
TextPosition RecordingEditingControl::LineCount() const { return CountLineFeeds(text_->bytes) + 1; }

TextPosition RecordingEditingControl::LineFromPosition(TextPosition pos) const {
  pos = Clamp(pos);
  // Counts the line feeds before pos, so a position on a line feed still belongs to the line it
  // ends.
  return CountLineFeeds(std::string_view(text_->bytes).substr(0, static_cast<std::size_t>(pos)));
}

TextPosition RecordingEditingControl::PositionFromLine(TextPosition line) const {
  if (line < 0) return kNoPosition;
  std::size_t at = 0;
  for (TextPosition n = 0; n < line; ++n) {
    const std::size_t lf = text_->bytes.find('\n', at);
    if (lf == std::string::npos) return kNoPosition;
    at = lf + 1;
  }
  return static_cast<TextPosition>(at);
}

TextPosition RecordingEditingControl::LineEndPosition(TextPosition line) const {
  const TextPosition start = PositionFromLine(line);
  if (start == kNoPosition) return TextLength();
  std::size_t end = text_->bytes.find('\n', static_cast<std::size_t>(start));
  if (end == std::string::npos) end = text_->bytes.size();
  if (end > static_cast<std::size_t>(start) && text_->bytes[end - 1] == '\r') --end;
  return static_cast<TextPosition>(end);
}

std::string RecordingEditingControl::TextRange(TextPosition from, TextPosition to) const {
  from = Clamp(from);
  to = Clamp(to);
  if (to <= from) return {};
  return text_->bytes.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

int RecordingEditingControl::CharAt(TextPosition pos) const {
  if (pos < 0 || pos >= TextLength()) return 0;
  // The cast keeps bytes above 127 positive, so 0 can stand for a position outside the text.
  return static_cast<unsigned char>(text_->bytes[static_cast<std::size_t>(pos)]);
}

TextPosition RecordingEditingControl::Clamp(TextPosition pos) const { return std::clamp<TextPosition>(pos, 0, TextLength()); }

void RecordingEditingControl::SetSelection(TextPosition anchor, TextPosition caret) {
  // A caret of -1 goes to the end, as the control's own selection does.
  anchor_ = anchor < 0 ? TextLength() : Clamp(anchor);
  caret_ = caret < 0 ? TextLength() : Clamp(caret);
  if (listener_) listener_->OnSelectionChanged();
}

void RecordingEditingControl::Modified() {
  if (!notices_) return;
  ++noticesSent_;
  if (listener_) listener_->OnTextModified();
}

// pos and length must already lie within the text; the editing methods clamp them first. Replay
// passes record as false, so that undoing doesn't itself become an undo action.
void RecordingEditingControl::Apply(TextPosition pos, TextPosition length, std::string_view inserted, bool record) {
  changeThread_ = std::this_thread::get_id();
  std::string& bytes = text_->bytes;
  Change change;
  change.pos = pos;
  change.removed = bytes.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(length));
  // Must be counted before change is moved into the undo list, and from the removed text, which is
  // copied before the replacement.
  const TextPosition lineShift = CountLineFeeds(inserted) - CountLineFeeds(change.removed);
  // Only a change kept for undo holds a copy of its text.
  if (record && collecting_) change.inserted = std::string(inserted);
  bytes.replace(static_cast<std::size_t>(pos), static_cast<std::size_t>(length), inserted);
  // Markers and styles move with the text after the change.
  const TextPosition line = LineFromPosition(pos);
  if (lineShift != 0) {
    std::map<TextPosition, int> moved;
    for (const auto& [markedLine, mask] : text_->markers) {
      if (markedLine <= line) moved[markedLine] |= mask;
      else if (markedLine + lineShift > line) moved[markedLine + lineShift] |= mask;
    }
    text_->markers = std::move(moved);
  }
  std::map<TextPosition, int> styles;
  // Replacing 3 bytes at 4 by one gives a shift of -2: the style at 7 moves to 5, those at 4 to 6
  // are dropped, and the new byte has none.
  const TextPosition shift = static_cast<TextPosition>(inserted.size()) - length;
  for (const auto& [at, style] : text_->styles) {
    if (at < pos) styles[at] = style;
    else if (at >= pos + length) styles[at + shift] = style;
  }
  text_->styles = std::move(styles);
  if (record && collecting_) {
    // Inside a begun action the change joins the last entry of done; otherwise it gets an entry of
    // its own.
    if (!openAction_) StartAction();
    text_->done.back().push_back(std::move(change));
  }
  // The listener sees the finished text, markers and styles, but still the old selection, which
  // callers set after this returns.
  Modified();
}

void RecordingEditingControl::ReplaceSelection(std::string_view text) {
  if (text_->readOnly) return;
  const TextPosition start = SelectionStart();
  Apply(start, SelectionEnd() - start, text, true);
  SetSelection(start + static_cast<TextPosition>(text.size()), start + static_cast<TextPosition>(text.size()));
}

void RecordingEditingControl::InsertText(TextPosition pos, std::string_view text) {
  if (text_->readOnly) return;
  // A negative position means the caret.
  pos = pos < 0 ? caret_ : Clamp(pos);
  const TextPosition size = static_cast<TextPosition>(text.size());
  Apply(pos, 0, text, true);
  // The selection moves on with text inserted before it.
  const TextPosition anchor = anchor_ > pos ? anchor_ + size : anchor_;
  // A caret exactly at pos stays before the new text: inserting 3 bytes at 5 leaves a caret at 5,
  // while inserting them at 2 moves it to 8.
  const TextPosition caret = caret_ > pos ? caret_ + size : caret_;
  SetSelection(anchor, caret);
}

void RecordingEditingControl::AppendText(std::string_view text) {
  if (text_->readOnly) return;
  // The selection stays where it was, and no selection notice is sent.
  Apply(TextLength(), 0, text, true);
}

void RecordingEditingControl::ReserveText(TextPosition bytes) {
  reserved_ = bytes;
  lengthWhenReserved_ = TextLength();
  text_->bytes.reserve(static_cast<std::size_t>(std::max<TextPosition>(bytes, 0)));
}

void RecordingEditingControl::DeleteRange(TextPosition pos, TextPosition length) {
  if (text_->readOnly) return;
  pos = Clamp(pos);
  length = std::clamp<TextPosition>(length, 0, TextLength() - pos);
  Apply(pos, length, {}, true);
  // An end inside the deleted range falls back to pos. Deleting 3 bytes at 4 takes 6 to 4 and 10
  // to 7.
  auto after = [&](TextPosition p) { return p <= pos ? p : std::max(pos, p - length); };
  SetSelection(after(anchor_), after(caret_));
}

void RecordingEditingControl::Clear() {
  if (SelectionStart() < SelectionEnd()) ReplaceSelection({});
  else if (caret_ < TextLength()) DeleteRange(caret_, 1);
}

void RecordingEditingControl::Copy() {
  // With nothing selected the clipboard keeps what it had.
  if (SelectionStart() < SelectionEnd())
    clipboard_.Put({{kTextFormat, TextRange(SelectionStart(), SelectionEnd())}});
}

void RecordingEditingControl::Cut() {
  if (text_->readOnly) return;
  Copy();
  ReplaceSelection({});
}

void RecordingEditingControl::Paste() {
  std::string bytes;
  if (clipboard_.Get(kTextFormat, bytes)) ReplaceSelection(bytes);
}

// savePoint is compared as a count of done actions. Saved at 5, undone to 3 and then edited, the
// text can't come back to the saved state, since the undone actions are discarded here.
void RecordingEditingControl::StartAction() {
  // A save point among the undone actions can no longer be reached.
  if (text_->savePoint > text_->done.size()) text_->savePoint = kUnreachable;
  text_->done.emplace_back();
  text_->undone.clear();
  // Outside a begun action this stays false, so the next change starts another action.
  openAction_ = depth_ > 0;
}

void RecordingEditingControl::BeginUndoAction() {
  // A begun action is one undo action even when nothing changes in it.
  if (depth_++ == 0) StartAction();
}

void RecordingEditingControl::EndUndoAction() {
  // Nested actions end with the outermost one, and an end without a begin is ignored.
  if (depth_ > 0 && --depth_ == 0) openAction_ = false;
}

void RecordingEditingControl::Replay(const Action& action, bool forward) {
  if (action.empty()) return;
  if (forward) {
    // Each position holds for the text as it was when that change was made, so redo runs the
    // changes in order and undo runs them backwards.
    for (const Change& c : action) Apply(c.pos, static_cast<TextPosition>(c.removed.size()), c.inserted, false);
    const Change& last = action.back();
    const TextPosition at = last.pos + static_cast<TextPosition>(last.inserted.size());
    SetSelection(at, at);
  } else {
    for (auto c = action.rbegin(); c != action.rend(); ++c)
      Apply(c->pos, static_cast<TextPosition>(c->inserted.size()), c->removed, false);
    const Change& first = action.front();
    // The caret goes behind the restored text. After replacing "b" in "abc" by "XY", undo puts it
    // at 2 and redo at 3.
    const TextPosition at = first.pos + static_cast<TextPosition>(first.removed.size());
    SetSelection(at, at);
  }
}

void RecordingEditingControl::Undo() {
  if (text_->done.empty()) return;
  Action action = std::move(text_->done.back());
  text_->done.pop_back();
  // A later change in a still begun action must start a new entry, as the last one in done now
  // belongs to an earlier action.
  openAction_ = false;
  Replay(action, false);
  text_->undone.push_back(std::move(action));
}

void RecordingEditingControl::Redo() {
  if (text_->undone.empty()) return;
  Action action = std::move(text_->undone.back());
  text_->undone.pop_back();
  Replay(action, true);
  // Put back directly, because StartAction would discard the actions still waiting for redo.
  text_->done.push_back(std::move(action));
}

void RecordingEditingControl::EmptyUndoBuffer() {
  text_->done.clear();
  text_->undone.clear();
  text_->savePoint = 0;
  // done is empty now, so an action left open would have no last entry for the next change to
  // join.
  openAction_ = false;
}

void RecordingEditingControl::SetStyling(TextPosition start, TextPosition length, int style) {
  // Styles are kept per byte; the part of the range outside the text is ignored, and no text
  // notice is sent.
  for (TextPosition p = Clamp(start); p < Clamp(start + length); ++p) text_->styles[p] = style;
}

int RecordingEditingControl::StyleAt(TextPosition pos) const {
  const auto it = text_->styles.find(pos);
  return it == text_->styles.end() ? 0 : it->second;
}

void RecordingEditingControl::Click(TextPosition pos) {
  const TextStyleLook* style = StyleLook(StyleAt(pos));
  if (style && style->hotspot && listener_) listener_->OnHotspotClick(pos);
}

void RecordingEditingControl::MarkerDeleteAll(int marker) {
  for (auto it = text_->markers.begin(); it != text_->markers.end();) {
    // Each line holds a mask with one bit per marker number, so marker 3 is 8. A line with no bits
    // left loses its entry.
    it->second &= ~(1 << marker);
    it = it->second ? std::next(it) : text_->markers.erase(it);
  }
}

void RecordingEditingControl::MarkerAdd(TextPosition line, int marker) {
  if (line >= 0 && line < LineCount()) text_->markers[line] |= 1 << marker;
}

TextPosition RecordingEditingControl::MarkerNext(TextPosition line, int mask) const {
  // The search includes the given line itself.
  for (auto it = text_->markers.lower_bound(line); it != text_->markers.end(); ++it)
    if (it->second & mask) return it->first;
  return -1;
}

TextPosition RecordingEditingControl::MarkerPrevious(TextPosition line, int mask) const {
  // upper_bound gives the first entry after line, so stepping back before each test includes line
  // itself and stops cleanly at the first entry.
  for (auto it = text_->markers.upper_bound(line); it != text_->markers.begin();) {
    --it;
    if (it->second & mask) return it->first;
  }
  return -1;
}

TextPosition RecordingEditingControl::BraceMatch(TextPosition pos) const {
  const char brace = static_cast<char>(CharAt(pos));
  const char partner = PartnerOf(brace);
  if (!partner) return kNoPosition;
  const TextPosition step = IsOpeningBrace(brace) ? 1 : -1;
  int depth = 0;
  for (TextPosition p = pos; p >= 0 && p < TextLength(); p += step) {
    const char c = text_->bytes[static_cast<std::size_t>(p)];
    // The brace at pos brings depth to 1. In "(a(b))" from 0, depth is 2 at position 2, 1 at 4 and
    // 0 at 5, the match. Other kinds of braces are passed over.
    if (c == brace) ++depth;
    else if (c == partner && --depth == 0) return p;
  }
  return kNoPosition;
}

void RecordingEditingControl::ShareDocumentOf(EditingControl& other) {
  // The stand-in shares only with its own kind, as the toolkit's controls do.
  auto& recording = static_cast<RecordingEditingControl&>(other);
  text_ = recording.text_;
  // The old anchor and caret belonged to the previous text and might lie beyond the end of this
  // one.
  SetSelection(0, 0);
}

void RecordingEditingControl::Press(int virtualKey) {
  // The second argument tells a key press, 1, from a typed character, 0; true from the listener
  // stops the default action.
  if (listener_ && listener_->OnControlKey(virtualKey, 1)) return;
  switch (virtualKey) {
    case kVkReturn: ReplaceSelection("\n"); break;
    case kVkBack:
      if (SelectionStart() < SelectionEnd()) ReplaceSelection({});
      else if (caret_ > 0) DeleteRange(caret_ - 1, 1);
      break;
    case kVkDelete: Clear(); break;
    default: break;
  }
}

void RecordingEditingControl::Type(const std::string& characters) {
  for (const char c : characters) {
    const int code = static_cast<unsigned char>(c);
    if (listener_ && listener_->OnControlKey(code, 0)) continue;
    if (c == '\r') continue;  // Enter acts on its key press
    // Each character is a separate undo action unless one has been begun.
    ReplaceSelection(std::string(1, c));
  }
}

}  // namespace platform
