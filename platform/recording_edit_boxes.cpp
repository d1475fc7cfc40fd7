/*
 * Plays edit boxes and push buttons in memory, keeping each one's state in a map keyed by a window
 * id taken from the window system. Setters look the record up with Find and change it directly,
 * while a test's keys, characters and clicks go to the handler first. What the handler leaves
 * moves the caret or edits the text through Replace, which keeps the length limit, the caret and
 * the modified flag in step. A handler may destroy the control it is called for, so its record is
 * looked up again before any use after such a call.
 */
#include "platform/recording_edit_boxes.h"

#include <algorithm>

#include "platform/recording_window_system.h"

namespace platform {

RecordingEditBoxes::Control* RecordingEditBoxes::Find(WindowId control) {
  // A control whose parent went has gone with it.
  auto it = controls_.find(control);
  if (it == controls_.end()) return nullptr;
  // The record is dropped on the first lookup after either window went. A returned pointer stays
  // valid until that record is erased, as map nodes don't move.
  if (!system_.IsWindow(control) || !system_.IsWindow(it->second.parent)) {
    controls_.erase(it);
    return nullptr;
  }
  return &it->second;
}

WindowId RecordingEditBoxes::CreateEditBox(WindowId parent, const Rect& rect, bool bordered, int maxLength,
                                           EditBoxHandler* handler) {
  if (!system_.IsWindow(parent)) return kNoWindow;
  // The window system's own counter gives the id, so controls and plain windows can't share one.
  // The box stays hidden until ShowControl.
  const WindowId id = system_.nextId_++;
  system_.windows_[id].parent = parent;
  Control& box = controls_[id];
  box.parent = parent;
  box.rect = rect;
  box.bordered = bordered;
  box.maxLength = maxLength;
  box.handler = handler;
  return id;
}

WindowId RecordingEditBoxes::CreatePushButton(WindowId parent, const Rect& rect, const std::string& caption,
                                              EditBoxHandler* handler) {
  // A length limit of 0 means no limit.
  const WindowId id = CreateEditBox(parent, rect, true, 0, handler);
  if (id == kNoWindow) return id;
  controls_[id].button = true;
  controls_[id].text = caption;
  return id;
}

void RecordingEditBoxes::DestroyControl(WindowId control) {
  // Any id that isn't a control returns here, so no other window can be destroyed through this
  // call.
  if (!controls_.erase(control)) return;
  system_.DestroyWindow(control);
}

void RecordingEditBoxes::PlaceControl(WindowId control, const Rect& rect) {
  if (Control* c = Find(control)) c->rect = rect;
}

void RecordingEditBoxes::ShowControl(WindowId control, bool show) {
  if (Control* c = Find(control)) c->shown = show;
}

void RecordingEditBoxes::FocusControl(WindowId control) {
  if (Find(control)) system_.SetFocus(control);
}

void RecordingEditBoxes::SetControlFont(WindowId control, const PainterFont& font) {
  if (Control* c = Find(control)) c->font = font;
}

void RecordingEditBoxes::SetEditText(WindowId box, const std::string& text) {
  Control* c = Find(box);
  if (!c) return;
  // A limit of 3 stores "abcd" as "abc". Text set this way counts as unmodified, unlike text that
  // goes through Replace.
  c->text = c->maxLength > 0 ? text.substr(0, c->maxLength) : text;
  c->selStart = c->selEnd = 0;
  c->modified = false;
}

std::string RecordingEditBoxes::EditText(WindowId box) const {
  auto it = controls_.find(box);
  return it == controls_.end() ? std::string() : it->second.text;
}

bool RecordingEditBoxes::IsEditModified(WindowId box) const {
  auto it = controls_.find(box);
  return it != controls_.end() && it->second.modified;
}

void RecordingEditBoxes::SetEditModified(WindowId box, bool modified) {
  if (Control* c = Find(box)) c->modified = modified;
}

void RecordingEditBoxes::SelectEditText(WindowId box, int start, int end) {
  Control* c = Find(box);
  if (!c) return;
  const int length = static_cast<int>(c->text.size());
  // start may lie after end: the caret is at selEnd, and Replace and PressKey sort the two
  // themselves.
  c->selStart = std::clamp(start, 0, length);
  c->selEnd = std::clamp(end, 0, length);
}

void RecordingEditBoxes::Replace(Control& box, const std::string& text) {
  const int from = std::min(box.selStart, box.selEnd), to = std::max(box.selStart, box.selEnd);
  std::string inserted = text;
  // Room counts the selected text as already gone. With limit 5, text "abcd" and selection 1 to 3,
  // room is 5 - (4 - 2) = 3, so inserting "wxyz" gives "awxyd" with the caret at 4.
  const int room = box.maxLength - (static_cast<int>(box.text.size()) - (to - from));
  if (box.maxLength > 0 && static_cast<int>(inserted.size()) > room) inserted.resize(std::max(room, 0));
  box.text.replace(from, to - from, inserted);
  box.selStart = box.selEnd = from + static_cast<int>(inserted.size());
  box.modified = true;
}

void RecordingEditBoxes::ReplaceEditSelection(WindowId box, const std::string& text) {
  if (Control* c = Find(box)) Replace(*c, text);
}

std::vector<WindowId> RecordingEditBoxes::ControlsOf(WindowId parent) const {
  std::vector<WindowId> found;
  // The map is sorted by id and ids count up, which gives the order of creation.
  for (const auto& [id, control] : controls_)
    if (control.parent == parent) found.push_back(id);
  return found;
}

void RecordingEditBoxes::PressKey(WindowId box, int key, int keys) {
  Control* c = Find(box);
  if (!c || (c->handler && c->handler->OnBoxKey(key, keys))) return;
  c = Find(box);  // the handler may have destroyed it
  if (!c) return;
  const int length = static_cast<int>(c->text.size());
  const int low = std::min(c->selStart, c->selEnd), high = std::max(c->selStart, c->selEnd);
  switch (key) {
    // With a selection, Left and Right only collapse it to its near end: from 2 to 5, Left gives 2
    // and Right gives 5.
    case kVkLeft: c->selStart = c->selEnd = low < high ? low : std::max(low - 1, 0); break;
    case kVkRight: c->selStart = c->selEnd = low < high ? high : std::min(high + 1, length); break;
    case kVkHome: c->selStart = c->selEnd = 0; break;
    case kVkEnd: c->selStart = c->selEnd = length; break;
    case kVkBack:
      // Without a selection, Back first selects the character before the caret. At the start
      // nothing gets selected, so the modified flag stays as it was.
      if (low == high && low > 0) c->selStart = low - 1;
      if (c->selStart != c->selEnd) Replace(*c, "");
      break;
    case kVkDelete:
      if (low == high && high < length) c->selEnd = high + 1;
      if (c->selStart != c->selEnd) Replace(*c, "");
      break;
    default: break;
  }
}

void RecordingEditBoxes::Type(WindowId box, const std::string& text) {
  for (char ch : text) {
    Control* c = Find(box);
    // The cast keeps bytes above 127 from reaching the handler as negative numbers.
    if (!c || (c->handler && c->handler->OnBoxChar(static_cast<unsigned char>(ch)))) continue;
    if ((c = Find(box))) Replace(*c, std::string(1, ch));
  }
}

void RecordingEditBoxes::Click(WindowId box, int position) {
  Control* c = Find(box);
  if (!c) return;
  if (c->handler) c->handler->OnBoxClick();
  if (!(c = Find(box))) return;
  c->selStart = c->selEnd = std::clamp(position, 0, static_cast<int>(c->text.size()));
}

void RecordingEditBoxes::PressButton(WindowId button) {
  Control* c = Find(button);
  // The record isn't touched after the call, so the handler can destroy its own button.
  if (c && c->button && c->handler) c->handler->OnButtonPress();
}

}  // namespace platform
