// The rename dialog, and Series Rename of a data window's selection.
#include "gui/data/rename_dialog.h"

#include <cstdio>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/data/data_document.h"
#include "gui/framework/dialog.h"

namespace {

constexpr const char* kRenameHelpTopic = "dialogdataseriesrename";
constexpr int kRenameHelpContext = 11700;
// Characters a comment line keeps.
constexpr int kRenameCommentLength = kEntryCommentSize - 1;

}  // namespace

// Each control id comes from a RenameDialogControl value, the same one the dialog class uses to
// reach the field, so the two must change together.
platform::DialogTemplate RenameTemplate() {
  using K = platform::ControlKind;
  using platform::DialogControlId;
  platform::DialogTemplate t;
  t.title = "Rename";
  t.rect = {0, 0, 320, 112};
  t.controls = {
      {K::kPushButton, DialogControlId(kRenameOk), "OK", platform::kStyleDefault, {206, 92, 50, 14}},
      {K::kPushButton, DialogControlId(kRenameCancel), "Cancel", platform::kStyleNone, {262, 92, 50, 14}},
      {K::kStaticText, DialogControlId(kRenameNameLabel), "Name", platform::kStyleNone, {8, 8, 120, 10}},
      {K::kEdit, DialogControlId(kRenameName), "", platform::kStyleNone, {8, 20, 120, 12}},
      {K::kStaticText, DialogControlId(kRenameComment1Label), "Comment Line 1", platform::kStyleNone, {8, 38, 120, 10}},
      {K::kEdit, DialogControlId(kRenameComment1), "", platform::kStyleNone, {8, 50, 304, 12}},
      {K::kStaticText, DialogControlId(kRenameComment2Label), "Comment Line 2", platform::kStyleNone, {8, 64, 120, 10}},
      {K::kEdit, DialogControlId(kRenameComment2), "", platform::kStyleNone, {8, 76, 304, 12}},
  };
  return t;
}

// Edits the caller's entry in place, or builds a new one when entry_ is null. InitDialog fills the
// fields, and Validate writes them back only once the name has passed both checks, so refused
// input leaves the entry as it was.
class RenameDialogClass : public EDialog {
 public:
  RenameDialogClass(EDataDocument& owner, SeriesListEntry* entry)
      : EDialog(owner.Host(), RenameTemplate(), kRenameDialogControls), owner_(owner), entry_(entry) {}

  void InitDialog() override {
    SetFieldText(kRenameName, entry_ ? entry_->name : "");
    // A line beyond commentCount is not valid, so its field is not filled, whatever the buffer
    // holds.
    if (entry_ && entry_->commentCount >= 1) SetFieldText(kRenameComment1, entry_->comment1);
    if (entry_ && entry_->commentCount >= 2) SetFieldText(kRenameComment2, entry_->comment2);
    SelectFieldText(kRenameName, 0, 32767);
    FocusControl(kRenameName);
  }

  int Validate() override {
    char name[17];
    if (GetNameField(kRenameName, name, true) != 0) return 0;
    // Deleted entries count too: their names come back with Undo.
    const int existing = owner_.FindSeriesByName(name);
    // An entry may keep its own name: entry 3 finding itself at 3 passes, finding 5 is refused.
    // Without an entry any match is refused.
    if (existing > 0 && (!entry_ || existing != entry_->position)) {
      Requests().Alert("Series Already Exists");
      SelectFieldText(kRenameName, 0, 32767);
      FocusControl(kRenameName);
      return 0;
    }
    SeriesListEntry blank;
    SeriesListEntry& e = entry_ ? *entry_ : blank;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    GetFieldText(kRenameComment1, e.comment1, kRenameCommentLength);
    GetFieldText(kRenameComment2, e.comment2, kRenameCommentLength);
    // A second line alone still counts as 2, which keeps the empty first line in its place.
    e.commentCount = e.comment2[0] ? 2 : e.comment1[0] ? 1 : 0;
    if (!entry_) owner_.InsertEntry(blank, kEntryNew, 0, nullptr);
    return 1;
  }

  int GetHelpTopic(int* context, const char** topic) override {
    *context = kRenameHelpContext;
    *topic = kRenameHelpTopic;
    return 1;
  }

 private:
  EDataDocument& owner_;
  SeriesListEntry* entry_;
};

int AskSeriesNameAndComments(EDataDocument& owner, SeriesListEntry* entry) {
  RenameDialogClass dialog(owner, entry);
  return dialog.RunModal() ? 1 : 0;
}

void EDataDocument::RenameSeries() {
  if (GetReadOnly()) return;
  const std::vector<int> selected = SelectedEntries();
  if (selected.empty()) return;
  BeginStep("Series Rename");
  for (int item : selected) {
    // The dialog edits a copy, so the list still holds the old header when it is saved below. The
    // copy carries the entry's position, which the duplicate check needs.
    SeriesListEntry copy = *Entry(item);
    // Cancel ends the loop but not the step: entries already renamed stay renamed, and EndStep
    // still runs.
    if (!AskSeriesNameAndComments(*this, &copy)) break;
    // Must be taken before the copy overwrites the entry, or the old header would be lost to
    // RecordHeaderChange.
    const SeriesListEntry before = *Entry(item);
    *Entry(item) = copy;
    RecordHeaderChange(item, before);
  }
  EndStep();
}
