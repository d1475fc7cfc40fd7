#pragma once
// The base of every dialog: a numbered set of controls over a template of
// the layer, run modally (the caller waits for the result) or modelessly
// (made and destroyed on the GUI thread). A subclass fills the controls,
// reacts to them, validates and applies through the virtual operations;
// the field readers and writers below are shared by all of them.
//
// Controls are numbered 1..n: 1 is OK, 2 Cancel, and k of 3 or more is the
// template id k + 1000. Readers never raise: a bad field shows one alert,
// keeps the control selected and focused, and answers -1.
#include <memory>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/text/format.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/dialog_tab_set.h"
#include "gui/framework/elist.h"
#include "gui/framework/window_host.h"
#include "platform/dialogs.h"

class DialogSelectList;

// The bound that stands for none in integer and date fields.
inline constexpr int kNoIntegerBound = -32766;
// The messages a dialog command comes with (OnControl's second argument).
inline constexpr int kControlCommand = 273;  // a control's notification
inline constexpr int kControlStep = 78;      // an up-down step

class EDialog : public platform::DialogHandler {
 public:
  // n numbered controls; the template's ids follow the numbering.
  EDialog(WindowHost& host, platform::DialogTemplate dialog, int n);
  ~EDialog() override;
  EDialog(const EDialog&) = delete;
  EDialog& operator=(const EDialog&) = delete;

  // Runs on the GUI thread (a call from another thread waits for it) owned
  // by the current dialog window; 1 accepted, 0 cancelled. Without a
  // window system nothing is shown and the answer is 0.
  int RunModal();
  // Made, bound and initialised on the GUI thread, owned by the frame,
  // before this returns.
  void ShowModeless();
  // Ends the dialog with the result already stored; 1.
  int Finish();
  // The client area becomes 410 dialog units wide and h high.
  void ResizeClientArea(int h);

  // Slots a subclass overrides.
  virtual int CancelId() { return platform::kCancelId; }
  virtual int OkId() { return platform::kOkId; }
  virtual int ControlToId(int n) { return platform::DialogControlId(n); }
  virtual int IdToControl(int id) { return platform::DialogControlNumber(id); }
  virtual void InitDialog() {}
  // A command (kControlCommand, code: the notification) or a step
  // (kControlStep, code: the step) from a control other than OK and Cancel;
  // 0 ends the dialog accepted.
  virtual int OnControl(int control, int message, int code) { return 1; }
  virtual void ApplyResults() {}
  // OK was pressed: 0 keeps the dialog open (after showing why).
  virtual int Validate() { return 1; }
  virtual void OnModelessClosed() {}
  // F1: nonzero with a topic ("page" or "page#anchor"); else the index.
  virtual int GetHelpTopic(int* context, const char** topic) { return 0; }
  // What F1 opens (a dialog's Help button opens the same).
  void ShowHelp();
  virtual void OnTabPageSelected(int page) {}
  virtual void OnTimer() {}

  // Field readers; see the file comment for failures.
  // 0 a number in *out; 1 empty and not required (*out = 0); -1 an error
  // (*out holds the value for the two bound errors). Bounds of -999: none.
  int GetRealField(int n, double* out, double max, bool required, double min);
  // The integer in the field (the empty value when empty) plus step,
  // clamped into the bounds (kNoIntegerBound: none) and written back; 1,
  // or 0 when the field holds no number.
  int StepIntegerField(int n, int step, int min, int max, int emptyValue);
  // At most 16 characters, upper-cased into out (17 bytes); 0 a name, 1
  // empty and not required, -1 an error.
  int GetNameField(int n, char* out, bool required);
  int IsFieldEmpty(int n);
  // Direct, or length above 255: the text straight into buffer (room
  // length + 1). Otherwise exactly length bytes of the text padded with
  // NULs.
  void GetFieldText(int n, char* buffer, int length, bool direct);
  void GetFieldText(int n, char* buffer, int length) { GetFieldText(n, buffer, length, true); }
  // The field's whole text, however long.
  std::string GetFieldString(int n) const { return Text(n); }

  // Field writers; each fits a check box or radio button to its text.
  void SetFieldText(int n, const char* text);
  void ClearFieldText(int n) { SetFieldText(n, ""); }
  template <class... A>
  void SetFieldTextF(int n, const char* format, const A&... a) {
    char buffer[256];
    FormatToBuffer(buffer, sizeof buffer, format, a...);
    SetFieldText(n, buffer);
  }
  // Lines end with "\n", as the layer's multi-line fields break them.
  void SetMultilineText(int n, const char* text) { SetFieldText(n, text); }
  void SelectFieldText(int n, int start, int end);
  void FocusControl(int n);

  // Date fields of a calendar (kNoIntegerBound: no value or no bound);
  // style nonzero shows dates, else entry numbers.
  void SetDateField(int n, const CalendarScheme& calendar, int entry, int lowest, int highest, int style);
  // 0 the entry in *result; 1 empty and allowed (*result kNoIntegerBound);
  // -1 after an alert.
  int GetDateField(int n, const CalendarScheme& calendar, int lowest, int highest, int* result, bool emptyAllowed);
  // The spin step of a date field; 1 written, 0 after an alert.
  int StepDateField(int n, const CalendarScheme& calendar, int step, int lowest, int highest, int defaultEntry,
                    int style);

  // What the dialog believes of its controls; the window shows it.
  void SetControlShown(int n, bool on);
  void EnableControl(int n, bool on);
  int IsControlShown(int n) const;
  int IsControlEnabled(int n) const;
  // A custom control's surface (kNoWindow for other kinds).
  platform::WindowId ControlWindow(int n);
  void SetControlData(int n, long value);
  long GetControlData(int n) const;

  int IsChecked(int n);
  void SetCheck(int n, int state);
  void ToggleCheck(int n);
  // Controls n .. n+count-1: the one at offset k (from 0) checked.
  void SetRadioGroup(int n, int count, int k);
  void ResetCombo(int n);
  int GetComboCount(int n);
  int GetComboSelection(int n);  // -1 none
  void SetComboSelection(int n, int index);
  // Each piece of the text (at most 255 characters) between "\n" becomes
  // an item; an empty text adds one empty item.
  void AddComboItems(int n, const char* text);
  // Adds the texts the enumerator yields for index 0, 1, ... until it
  // answers 0; buffer has 256 bytes.
  using ComboEnumerator = int (*)(int index, void* context, char* buffer);
  void FillComboFromEnumerator(int n, ComboEnumerator enumerator, void* context);

  // Pages: the "FolderTabs" control n shows the pages of the set, which
  // the subclass owns. Attach from InitDialog, then SelectTabPage(n, 0).
  void AttachTabControl(int n, DialogTabSet* tabs);
  // Shows page (-1: the set's current one) and hides the others; a blocked
  // page shows none. Out-of-range controls and pages do nothing.
  void SelectTabPage(int n, int page);

  // Lists: the "DialogList" control n shows the list, which the subclass
  // owns. Attach from InitDialog.
  void AttachSelectList(int n, DialogSelectList* list);
  // The values of the selected items of the list bound to n: the first
  // (the list's cursor rewound), then the next after the cursor; 0 when
  // none is left.
  EList::Value FirstSelectedListItem(int n);
  EList::Value NextSelectedListItem(int n);
  // Rewinds the cursor; the selected count.
  int RewindListCursor(int n);
  // The list bound to n, or null.
  DialogSelectList* AttachedList(int n) const { return Valid(n) ? records_[static_cast<std::size_t>(n)].list : nullptr; }
  // After the list's items changed: recounted and redrawn from the top.
  void ListContentsChanged(int n);
  // The framework draws control n (a group box) as a framed group.
  void SubclassFramedGroup(int n);

  platform::WindowId Window() const { return window_; }
  int Result() const { return result_; }
  int ControlCount() const { return count_; }
  int FocusedControl() const { return focus_; }
  WindowHost& Host() const { return host_; }

  long Handle(platform::WindowId dialog, const platform::DialogEvent& event) override;

 private:
  struct ControlRecord {
    int shown = 0, enabled = 0;
    long data = 0;
    const platform::DialogControl* control = nullptr;  // its template entry
    DialogTabSet* tabs = nullptr;
    DialogSelectList* list = nullptr;
    std::unique_ptr<platform::WindowHandler> surface;  // a bound custom control's handler
  };
  bool Valid(int n) const { return n >= 1 && n <= count_; }
  platform::DialogSystem& Dialogs() const;
  std::string Text(int n) const;
  // A failed read: the alert, the whole text selected, the focus; -1.
  int Refuse(int n, const char* message);
  void BindControls();
  void FitCheckBox(int n);
  void Ended();

  WindowHost& host_;
  platform::DialogTemplate template_;
  int count_;
  platform::WindowId window_ = platform::kNoWindow;
  platform::WindowId previousDialogWindow_;
  std::vector<ControlRecord> records_;  // by control number, 0 unused
  int result_ = 0;
  int focus_ = 0;
  int modal_ = 0;
};

// A check box or radio button that sets no mark by itself gets the width of
// its text (less the last character) plus 16 dialog units and 4 pixels.
void FitCheckBoxToText(platform::DialogSystem& dialogs, platform::WindowId dialog, const platform::DialogControl& control);
