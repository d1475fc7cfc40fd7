#include "gui/dedit/dedit_edit_document.h"

#include <algorithm>
#include <vector>

#include "core/app/window_requests.h"
#include "core/calendar/calendar_conversion.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "dataio/dedit_file.h"
#include "gui/framework/alert_errors.h"
#include "language/interpreter/run_state.h"

const Dedit*& ClosingDeditFile() {
  static const Dedit* closing = nullptr;
  return closing;
}

DeditEditDocument::DeditEditDocument(WindowHost& host, Dedit& dedit, bool modal, void (*enterWait)())
    : EWindow(host), EDocument(host), TSEditDocument(host), dedit_(dedit), modal_(modal), enterWait_(enterWait) {}

DeditEditDocument::~DeditEditDocument() {
  // Destroyed without closing (the frame going): the same clean-up.
  DeditEditDocument::OnClosing();
}

DeditSeries* DeditEditDocument::Record() const {
  // The program may have removed it meanwhile (DELETE of a series never
  // saved): only a record still listed is used.
  for (DeditSeries& r : dedit_.Records())
    if (&r == record_) return r.deleted ? nullptr : record_;
  return nullptr;
}

int DeditEditDocument::OpenSeries(const std::string& name) {
  const std::string onFile = DeditName(name);
  DeditSeries* record = dedit_.FindSeries(onFile);
  if (record) {
    SetSeries(record->name.c_str(), record->dates, record->count);
    record_ = record;
    return 1;
  }
  char question[256];
  FormatToBuffer(question, sizeof question, "Series %s\nis not on File. Create?", name);
  if (!Requests().AskYesNo(question, 1)) return 0;
  if (!NameNewSeries(onFile.c_str())) return 0;
  record_ = &dedit_.AppendSeries(onFile);
  record_->dates = Calendar();
  return 1;
}

void DeditEditDocument::LoadValues() {
  DeditSeries* record = Record();
  if (!record || record->count <= 0) return;
  const std::vector<double> values = dedit_.LoadValues(*record);
  // LoadSeries made room for the record's count.
  std::copy_n(values.begin(), std::min<std::size_t>(values.size(), static_cast<std::size_t>(record->count)), Values());
}

void DeditEditDocument::GetSourceTitle(std::string& text) { text = dedit_.fileName; }

bool DeditEditDocument::FileInUse() const {
  return Host().IsBusy() && RunState().interactiveWaitCount.load() == 0;
}

void DeditEditDocument::StoreIntoRecord() {
  // The records belong to the program while it runs.
  if (FileInUse()) RaiseError(1951, SeriesName());
  CommitEditText();
  DeditSeries* record = Record();
  if (!record) {
    // Dropped meanwhile (another window on the new series closed unsaved).
    record = dedit_.FindSeries(SeriesName());
    if (!record) record = &dedit_.AppendSeries(SeriesName());
    record_ = record;
  }
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(ObservationCount()));
  for (int e = FirstEntry(); e <= LastEntry(); ++e) values.push_back(Value(e));
  record->values = std::move(values);
  record->count = ObservationCount();
  record->inMemory = true;
  // Editor entry e is date e + 1 of its calendar.
  MakeCalendarStartingAt(FirstEntry() + 1, Calendar(), record->dates);
  record->modified = true;
  dedit_.modified = true;
  modified_ = 0;
}

int DeditEditDocument::Save() {
  int saved = 0;
  RunShowingErrors([&] {
    StoreIntoRecord();
    saved = 1;
  });
  return saved;
}

void DeditEditDocument::OnAppNotify(int code, int argument) {
  if (code == kFileClosingNotice) {
    // The file goes, and edits not saved into it go with it: no question.
    if (ClosingDeditFile() == &dedit_) CloseWithPrompt(0);
    return;
  }
  TSEditDocument::OnAppNotify(code, argument);
}

void DeditEditDocument::OnOpened() {
  if (!modal_ || !enterWait_ || waitHeld_ || !RunState().interactiveFlag) return;
  waitHeld_ = true;
  enterWait_();
}

void DeditEditDocument::ReleaseRecord() {
  if (released_) return;
  released_ = true;
  // While the program runs, the record it may be using stays; a record
  // never given values is not written by SAV.
  if (FileInUse() || !dedit_.open) return;
  DeditSeries* record = Record();
  if (record && !record->inMemory && record->directory == 0) dedit_.RemoveSeries(*record);
  record_ = nullptr;
}

void DeditEditDocument::OnClosing() {
  // The record first: the program resumes once the wait is left.
  ReleaseRecord();
  if (waitHeld_) {
    waitHeld_ = false;
    if (RunState().interactiveWaitCount.load() > 0) ChangeInteractiveWait(-1);
  }
}

DeditEditDocument* OpenSeriesEditWindow(WindowHost& host, Dedit& dedit, const std::string& name, bool modal,
                                        void (*enterWait)()) {
  auto* window = new DeditEditDocument(host, dedit, modal, enterWait);
  try {
    if (!window->OpenSeries(name)) {
      window->CloseWithoutPrompt();
      return nullptr;
    }
    window->LoadSeries();
  } catch (...) {
    // A file that cannot be read shows no window.
    window->CloseWithoutPrompt();
    throw;
  }
  window->Activate();
  window->OnOpened();
  return window;
}
