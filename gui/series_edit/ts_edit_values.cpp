// The series editor's values: the block they live in, insertion and
// removal at any entry, the undo records of each change and their replay,
// and the texts of the edit line.
#include <algorithm>
#include <cstring>

#include "core/app/window_requests.h"
#include "core/text/na_value.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/series_edit/ts_edit_document.h"

namespace {

// An undo record: the entry, whether the start moved (an observation put
// before the first, whose removal moves the start back), and the values.
struct TSEditRecord {
  int entry = 0;
  int movedStart = 0;
  // An insert keeps the value it put in here and a delete the value it took out, so redo of an
  // insert and undo of a delete both read this field.
  double oldValue = 0;
  // Read back for edits alone; inserts and deletes store 0 here.
  double newValue = 0;
};
constexpr int kTSEditRecordLength = static_cast<int>(2 * sizeof(int) + 2 * sizeof(double));

// Packs the fields back to back without padding: with a 4-byte int and an 8-byte double they sit
// at offsets 0, 4, 8 and 16 of 24 bytes. ReadTSEditRecord must use the same offsets, so change
// both together.
void AddTSEditRecord(EUndo& undo, int kind, const TSEditRecord& r) {
  char bytes[kTSEditRecordLength];
  std::memcpy(bytes, &r.entry, sizeof(int));
  std::memcpy(bytes + sizeof(int), &r.movedStart, sizeof(int));
  std::memcpy(bytes + 2 * sizeof(int), &r.oldValue, sizeof(double));
  std::memcpy(bytes + 2 * sizeof(int) + sizeof(double), &r.newValue, sizeof(double));
  undo.AddRecord(kind, bytes, kTSEditRecordLength);
}

// 0 for a record of another length.
int ReadTSEditRecord(const void* data, int length, TSEditRecord* out) {
  // The output is left untouched on a mismatch, and the replay methods then return 0 before they
  // change the series.
  if (length != kTSEditRecordLength) return 0;
  const char* bytes = static_cast<const char*>(data);
  std::memcpy(&out->entry, bytes, sizeof(int));
  std::memcpy(&out->movedStart, bytes + sizeof(int), sizeof(int));
  std::memcpy(&out->oldValue, bytes + 2 * sizeof(int), sizeof(double));
  std::memcpy(&out->newValue, bytes + 2 * sizeof(int) + sizeof(double), sizeof(double));
  return 1;
}

}  // namespace

// ---- The block.

void TSEditDocument::Reserve(int before, int after) {
  // Entry e lives at block index origin_ + e, so this is the number of spare slots before the
  // first entry, and the next line counts those after the last.
  const int front = origin_ + first_;
  const int back = static_cast<int>(block_.size()) - (origin_ + last_ + 1);
  if (front >= before && back >= after) return;
  const int count = last_ - first_ + 1;
  // Half again of what the series holds at either end that needs room.
  const int growth = std::max(count / 2, 100);
  // An end with enough room keeps its spare slots as they are. With 300 values and no room in
  // front, a request for 1 gives 1 + 150 = 151 slots; with 40 values it gives 101.
  const int newFront = front >= before ? front : before + growth;
  const int newBack = back >= after ? back : after + growth;
  std::vector<double> grown(static_cast<std::size_t>(newFront + count + newBack), NAValue);
  std::copy(block_.begin() + front, block_.begin() + front + count, grown.begin() + newFront);
  block_.swap(grown);
  // Entry numbers survive the move: only origin_ changes, so that first_ maps to index newFront
  // again.
  origin_ = newFront - first_;
}

// Takes entries from first_ - 1 to last_ + 1. Putting a value before the first lowers first_ and
// moves nothing; elsewhere the entries from this one on shift up by one.
void TSEditDocument::InsertAt(int entry, double value) {
  if (entry == first_ - 1) {
    Reserve(1, 0);
    --first_;
  } else {
    Reserve(0, 1);
    // Taken after Reserve, which may replace the block and would leave an earlier pointer
    // dangling.
    double* at = block_.data() + origin_ + entry;
    // With last_ 4 and entry 2, three values move from 2..4 to 3..5. Appending at last_ + 1 moves
    // zero bytes.
    std::memmove(at + 1, at, static_cast<std::size_t>(last_ - entry + 1) * sizeof(double));
    ++last_;
  }
  block_[static_cast<std::size_t>(origin_ + entry)] = value;
}

// Reverses either form of InsertAt. With moveStart the first slot just becomes spare room and the
// other entries keep their numbers; without it the later values shift down, even when the first
// entry goes.
void TSEditDocument::RemoveAt(int entry, int moveStart) {
  if (moveStart && entry == first_) {
    ++first_;
    return;
  }
  double* at = block_.data() + origin_ + entry;
  std::memmove(at, at + 1, static_cast<std::size_t>(last_ - entry) * sizeof(double));
  --last_;
}

// Writes no undo record; StoreValue adds that before calling here.
void TSEditDocument::SetValue(int entry, double value) {
  block_[static_cast<std::size_t>(origin_ + entry)] = value;
  FitFormat(value);
  RedrawEntry(entry);
}

void TSEditDocument::RedrawEntry(int entry) {
  int row = 0, column = 0;
  EntryToCell(entry, &row, &column);
  RedrawCell(row, column);
}

// ---- Value operations.

void TSEditDocument::InsertObservation(int entry, const char* step) {
  const int open = step ? BeginStep(step) : 0;
  // The record must precede InsertAt, which lowers first_ when it puts a value in front; tested
  // afterwards, the comparison would miss the moved start. A null step adds the record to the step
  // the caller already has open, as Paste does.
  AddTSEditRecord(*this, kUndoInsert, {entry, entry == first_ - 1 ? 1 : 0, NAValue, 0});
  InsertAt(entry, NAValue);
  if (open) EndStep();
  SetModified();
}

void TSEditDocument::InsertValue() {
  if (!Editable()) return;
  // A current entry far outside is pulled to the nearest place that can take a value: with entries
  // 0..9, entry 15 becomes 10.
  const int entry = std::clamp(current_, first_ - 1, last_ + 1);
  InsertObservation(entry, "Add Item");
  current_ = entry;
  UpdateGeometry();
  SelectRange({entry, 0}, {entry, 0}, 1);
  ScrollEntryIntoView(current_, previous_);
  RepaintAll();
  ShowCurrentValue();
}

void TSEditDocument::RemoveValue() {
  if (!Editable() || current_ < first_ || current_ > last_) return;
  // The only observation stays.
  if (first_ == last_) return;
  BeginStep("Delete");
  // movedStart is 0 even for the first entry: the values after it move down and first_ stays, and
  // undo shifts them up again.
  AddTSEditRecord(*this, kUndoDelete, {current_, 0, Value(current_), 0});
  RemoveAt(current_, 0);
  EndStep();
  SetModified();
  // Deleting the last entry leaves current_ one past the end.
  if (current_ > last_) current_ = last_;
  UpdateGeometry();
  RepaintAll();
  ShowCurrentValue();
}

void TSEditDocument::StoreValue(int entry, double value) {
  // Value(entry) has to be read into the record before SetValue overwrites it. The caller opens
  // and closes the undo step.
  AddTSEditRecord(*this, kUndoEdit, {entry, 0, Value(entry), value});
  SetModified();
  SetValue(entry, value);
}

void TSEditDocument::SetMissingValue() {
  if (!Editable() || current_ < first_ || current_ > last_) return;
  BeginStep("Edit");
  StoreValue(current_, NAValue);
  EndStep();
  ShowCurrentValue();
}

void TSEditDocument::EditValueCommand(int id) {
  switch (id) {
    case command::kInsertValue: InsertValue(); break;
    case command::kRemoveValue: RemoveValue(); break;
    case command::kMissingValue: SetMissingValue(); break;
    default: break;
  }
}

// ---- The edit line.

int TSEditDocument::AcceptEditText(const std::string& text) {
  // Only checks the text: the parsed value is dropped, and StoreEditText parses the text again
  // when it stores.
  double value = 0;
  if (ParseMissingValueText(text.c_str(), &value)) return 1;
  if (ParseBoundedNumber(text.c_str(), &value, true, kNoNumberBound, kNoNumberBound) == kNumberRead) return 1;
  Requests().Alert("Bad number");
  if (editor_) editor_->TakeFocus();
  return 0;
}

void TSEditDocument::StoreEditText(const std::string& text) {
  double value = 0;
  if (!ParseMissingValueText(text.c_str(), &value))
    ParseBoundedNumber(text.c_str(), &value, true, kNoNumberBound, kNoNumberBound);
  // Text typed at a place outside the series is not stored here; AfterEditEnds can add an
  // observation there.
  if (current_ < first_ || current_ > last_) return;
  BeginStep("Edit");
  StoreValue(current_, value);
  EndStep();
}

void TSEditDocument::ShowCurrentValue() {
  if (!editor_ || GetReadOnly()) return;
  EntryToCell(current_, &editRow_, &editColumn_);
  editOpen_ = 1;
  // Just outside the series the edit line opens empty, as there is no value to format.
  editor_->ShowText(current_ >= first_ && current_ <= last_ ? FormatValue(Value(current_)) : std::string());
  SetNavigation(1);
}

void TSEditDocument::AfterEditEnds() {
  if (IsJustOutside(current_)) {
    InsertObservation(current_, "Add Item");
    UpdateGeometry();
    RepaintAll();
  }
  ShowCurrentValue();
}

int TSEditDocument::CommitEditText() {
  // 0 means there was no changed text to handle. A refused text also returns 1, but skips
  // AfterEditEnds, so the typed text is not replaced.
  if (!editOpen_ || !editor_ || !editor_->IsModified()) return 0;
  if (StoreOpenEdit() < 0) return 1;
  AfterEditEnds();
  return 1;
}

int TSEditDocument::RevertEdit() {
  if (!editOpen_ || !editor_ || !editor_->IsModified()) return 0;
  // Nothing is stored; ShowCurrentValue, called from there, replaces the typed text with the
  // stored value.
  AfterEditEnds();
  return 1;
}

// ---- Undo.

int TSEditDocument::UndoRecord(int kind, const void* data, int length) {
  TSEditRecord r;
  if (!ReadTSEditRecord(data, length, &r)) return 0;
  switch (kind) {
    case kUndoEdit:
      // Written straight into the block, since StoreValue would add a new undo record during the
      // replay.
      block_[static_cast<std::size_t>(origin_ + r.entry)] = r.oldValue;
      current_ = r.entry;
      break;
    case kUndoInsert:
      RemoveAt(r.entry, r.movedStart);
      current_ = std::clamp(r.entry, first_, last_);
      break;
    case kUndoDelete:
      // Checks the entry against the range InsertAt can handle. Undoing the removal of the last
      // value arrives with entry last_ + 1 and appends.
      if (r.entry == first_ - 1 || r.entry == last_ + 1 || (r.entry >= first_ && r.entry <= last_)) {
        InsertAt(r.entry, r.oldValue);
        current_ = r.entry;
      }
      break;
    default:
      return 0;
  }
  ShowReplayedStep();
  return 1;
}

void TSEditDocument::ShowReplayedStep() {
  UpdateGeometry();
  RepaintAll();
  ShowCurrentValue();
  RedrawFocusBox(1);
}

int TSEditDocument::RedoRecord(int kind, const void* data, int length) {
  TSEditRecord r;
  if (!ReadTSEditRecord(data, length, &r)) return 0;
  switch (kind) {
    case kUndoEdit:
      block_[static_cast<std::size_t>(origin_ + r.entry)] = r.newValue;
      // SetValue is bypassed here, so the format is fitted to the new value separately.
      FitFormat(r.newValue);
      current_ = r.entry;
      break;
    case kUndoInsert:
      InsertAt(r.entry, r.oldValue);
      current_ = r.entry;
      break;
    case kUndoDelete:
      RemoveAt(r.entry, 0);
      current_ = std::clamp(r.entry, first_, last_);
      break;
    default:
      return 0;
  }
  ShowReplayedStep();
  return 1;
}
