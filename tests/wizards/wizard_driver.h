#pragma once
// The wizard test driver: a language session beside a workbench on the
// recording window system with one input window, active, that wizards
// write into. A test queues what a person does in each modal dialog that
// opens (controls by their dialog numbers: 1 OK, 2 Cancel, n the control
// n), runs a wizard's creator, and reads the alerts it showed and the text
// it inserted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/text/text_document.h"
#include "platform/recording_editing_control.h"
#include "tests/gui/variables/language_session.h"
#include "tests/support/alert_capture.h"
#include "wizards/framework/paste_and_execute.h"
#include "wizards/framework/wizard_text.h"

// What a person does in one open dialog.
class WizardSteps {
 public:
  WizardSteps(platform::RecordingDialogs& dialogs, platform::WindowId dialog) : r_(dialogs), w_(dialog) {}

  void SetText(int n, const std::string& text) { r_.Type(w_, platform::DialogControlId(n), text); }
  void Choose(int n, int index) { r_.Choose(w_, platform::DialogControlId(n), index); }
  void Check(int n, bool on) {
    if (r_.GetControl(w_, platform::DialogControlId(n)).checked != on) r_.Press(w_, platform::DialogControlId(n));
  }
  void Press(int n) { r_.Press(w_, platform::DialogControlId(n)); }
  void Spin(int n, int step) { r_.Spin(w_, platform::DialogControlId(n), step); }
  // Selects exactly the rows of the "DialogList" control n.
  void SelectRows(int n, const std::vector<int>& rows) {
    DialogSelectList* list = Dialog().AttachedList(n);
    ASSERT_NE(list, nullptr) << "no list in control " << n;
    list->List()->SelectAll(0);
    for (const int row : rows) list->List()->SelectRange(row, row, 1);
  }
  // The rows of the "DialogList" control n as the list shows them.
  std::vector<std::string> Rows(int n) {
    std::vector<std::string> rows;
    DialogSelectList* list = Dialog().AttachedList(n);
    if (!list) return rows;
    for (int i = 0; i < list->List()->Count(); ++i) {
      std::string text;
      list->FormatItem(list->List()->GetValue(i), text);
      rows.push_back(text);
    }
    return rows;
  }

  std::string Text(int n) const { return r_.GetControl(w_, platform::DialogControlId(n)).text; }
  bool Checked(int n) const { return r_.GetControl(w_, platform::DialogControlId(n)).checked; }
  int Selection(int n) const { return r_.GetControl(w_, platform::DialogControlId(n)).selection; }
  std::vector<std::string> Items(int n) const { return r_.GetControl(w_, platform::DialogControlId(n)).items; }
  bool Enabled(int n) const { return r_.GetControl(w_, platform::DialogControlId(n)).enabled; }
  // The focused control's number; the caret (selection) of field n.
  int Focus() const { return platform::DialogControlNumber(r_.Get(w_).focus); }
  std::pair<int, int> TextSelection(int n) const {
    const auto& c = r_.GetControl(w_, platform::DialogControlId(n));
    return {c.selStart, c.selEnd};
  }
  bool Ended() const { return r_.Get(w_).ended; }
  std::string Title() const { return r_.Get(w_).title; }
  EDialog& Dialog() const { return *dynamic_cast<EDialog*>(r_.Get(w_).handler); }

 private:
  platform::RecordingDialogs& r_;
  platform::WindowId w_;
};

class WizardDriverTest : public LanguageSessionDocumentsTest {
 protected:
  void SetUp() override {
    LanguageSessionDocumentsTest::SetUp();
    SharedWizardTextLayout() = {};
    PasteAndExecute() = 0;
    input_ = new ETextDocument(*workbench_);
    input_->InitNew();
    input_->Activate();
  }
  void TearDown() override {
    input_->SetTextFlag(0);
    PasteAndExecute() = 1;
    LanguageSessionDocumentsTest::TearDown();
  }

  // What a person does in the next modal dialog that opens; queued in order.
  void Next(std::function<void(WizardSteps&)> steps) {
    system_.RecordedDialogs().ScriptModal(
        [steps = std::move(steps)](platform::RecordingDialogs& r, platform::WindowId w) {
          WizardSteps s(r, w);
          steps(s);
        });
  }
  // Runs a creator (or any code that opens dialogs); the alerts it showed.
  std::vector<std::string> Run(const std::function<void()>& creator) {
    testsupport::AlertCapture alerts;
    creator();
    return testsupport::AlertCapture::Texts();
  }

  // The input window's whole text and the text a wizard left selected.
  std::string InputText() {
    return static_cast<platform::RecordingEditingControl*>(input_->Control())->Text();
  }
  std::string InsertedText() { return input_->GetSelectedText(); }

  ETextDocument* input_ = nullptr;
};
