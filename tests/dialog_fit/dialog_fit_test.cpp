// Every dialog template of both programs shown through EDialog on the Qt
// back end, offscreen, at the resolution the run gives the screen (96 dots
// an inch; 144 as a scale of 1.5, QT_FONT_DPI; or 144 logical dots an inch
// with no scaling, an offscreen screen configuration): the text of each
// control fits the room its style gives the text, in width and in height.
// ZOLT_EXPECT_DPI names the device dots an inch the run must have. With
// ZOLT_DIALOG_SHOTS set, each dialog is also written there as a PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/about_box.h"
#include "app/interpreter_hooks.h"
#include "app/online/find_in_files_dialog.h"
#include "app/online/procedure_updater.h"
#include "app/preferences_dialog.h"
#include "app/search_path_dialog.h"
#include "datamanager/zolt_data_appl.h"
#include "gui/framework/dialog.h"
#include "gui/browsers/fame_setup_dialog.h"
#include "gui/browsers/oecd_dialog.h"
#include "gui/data/data_layout_dialog.h"
#include "gui/data/rename_dialog.h"
#include "gui/dedit/edit_series_dialog.h"
#include "gui/graph/labels_dialog.h"
#include "gui/graph/types_dialog.h"
#include "gui/import/get_name_dialog.h"
#include "gui/import/import_dialog_template.h"
#include "gui/printer/print_page_dialog.h"
#include "gui/printer/printer_box.h"
#include "gui/progress/progress_dialog.h"
#include "gui/series_edit/data_edit_dialog.h"
#include "gui/series_edit/edit_name_dialog.h"
#include "gui/text/replace_question.h"
#include "gui/text/search_dialogs.h"
#include "gui/import/data_import_dialog.h"
#include "gui/window_dialogs/date_dialog.h"
#include "gui/window_dialogs/export_dialog.h"
#include "gui/window_dialogs/panel_dialog.h"
#include "gui/window_dialogs/properties_dialog.h"
#include "gui/window_dialogs/report_format_dialog.h"
#include "gui/window_dialogs/value_find_dialog.h"
#include "gui/framework/windowed_application.h"
#include "tests/support/offscreen_qt.h"
#include "wizards/box_jenkins/box_jenkins_templates.h"
#include "wizards/cointegration/cointegration_templates.h"
#include "wizards/correlation/correlation_templates.h"
#include "wizards/data/zolt_data_wizard.h"
#include "wizards/framework/picker_templates.h"
#include "wizards/functions/function_pick_dialog.h"
#include "wizards/garch/garch_templates.h"
#include "wizards/graph/graph_dialog_template.h"
#include "wizards/graph_settings/grparm_dialog.h"
#include "wizards/identifiers/identifier_pick_dialog.h"
#include "wizards/nonparametric/nonparametric_templates.h"
#include "wizards/pseudo_code/monte_carlo_wizard.h"
#include "wizards/pseudo_code/new_project_wizard.h"
#include "wizards/pseudo_code/rolling_wizard.h"
#include "wizards/regression/ddv_wizard.h"
#include "wizards/regression/linear_regression_wizard.h"
#include "wizards/regression/preg_wizard.h"
#include "wizards/regression/rls_wizard.h"
#include "wizards/regression_tests/regression_test_templates.h"
#include "wizards/scatter/scatter_wizard.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/statistics/stats_wizard.h"
#include "wizards/statistics/vcv_wizard.h"
#include "wizards/transform/transform_wizard.h"
#include "wizards/transform/x11_wizard.h"
#include "wizards/unit_root/unit_root_template.h"
#include "wizards/var/var_templates.h"

namespace {

using platform::DialogTemplate;
using platform::WindowSystem;

// Shows dialogs one after another and compares the size of each control's text, taken from font
// metrics, with the room the Qt style leaves for it. A table pairs a name with a function that
// makes a template; the main test makes each template, shows it in a bare dialog, passes events
// until the window exists, finds the Qt dialog by its title and measures its direct children. The
// measuring function gives an empty string for a fit and a description otherwise, so a failed
// comparison prints the sizes itself. Each dialog has to be gone before the next is shown, since
// the search goes by title.
struct NamedTemplate {
  const char* name;  // also the screenshot's file name
  std::function<DialogTemplate(WindowSystem&)> make;
};

// Takes the template function as a template argument and gives it the signature the table needs.
// The window system is ignored, as these templates are not measured on it.
template <DialogTemplate (*F)()>
DialogTemplate Plain(WindowSystem&) {
  return F();
}

// Both programs' templates; the laid-out ones (replace prompt, restriction
// chooser) measured on the system under test.
const std::vector<NamedTemplate>& EveryTemplate() {
  // Built once, on the first call. The entries only hold functions, so no dialog template is made
  // until the test calls make. Names must stay unique, or one screenshot would overwrite another.
  static const std::vector<NamedTemplate> all = {
      // the framework's windows and browsers
      {"import", Plain<ImportDialogTemplate>},
      {"series_name", Plain<GetNameTemplate>},
      {"report_import", Plain<&DataImportDialogClass::Template>},
      {"date", Plain<&DateDialogClass::Template>},
      {"value_find", Plain<&ValueFindDialogClass::Template>},
      {"properties", Plain<&PropertiesDialogClass::Template>},
      {"export", Plain<&ExportDialogClass::Template>},
      {"report_format", Plain<&ReportFormatDialogClass::Template>},
      {"panel", Plain<&PanelDialogClass::Template>},
      {"graph_types", Plain<&TypesDialogClass::Template>},
      {"graph_labels", Plain<&LabelsDialogClass::Template>},
      {"search", Plain<SearchDialogTemplate>},
      {"replace", Plain<ReplaceDialogTemplate>},
      {"replace_question", [](WindowSystem& s) { return ReplaceQuestionTemplate(s); }},
      {"data_edit", Plain<&DataEditDialogClass::Template>},
      {"edit_name", Plain<&EditNameDialogClass::Template>},
      {"printer_box", Plain<PrinterBoxTemplate>},
      {"print_page", Plain<&PrintPageDialogClass::Template>},
      {"fame_setup", Plain<FameSetupTemplate>},
      {"oecd", Plain<OECDDialogTemplate>},
      {"progress", Plain<ProgressBoxTemplate>},
      {"edit_series", Plain<&EditSeriesClass::Template>},
      {"rename", Plain<RenameTemplate>},
      {"data_layout", Plain<&DataDocDialogClass::Template>},
      // the workbench's own
      {"about", Plain<&AboutClass::Template>},
      {"search_path", Plain<&SearchPathClass::Template>},
      {"find_in_files", Plain<FileExamplesTemplate>},
      {"procedure_updater", Plain<PROCUPDATER::ProcUpdateTemplate>},
      {"preferences", Plain<&PreferencesClass::Template>},
      // the data-file manager's own
      {"data_manager_about", Plain<AboutTemplate>},
      // wizards and pickers
      {"differ", Plain<DifferDialogTemplate>},
      {"equation", Plain<EquationDialogTemplate>},
      {"esmooth", Plain<ESmoothDialogTemplate>},
      {"filter", Plain<FilterDialogTemplate>},
      {"graph", Plain<GraphDialogTemplate>},
      {"scatter", Plain<&ScatterDialogClass::Template>},
      {"restriction_chooser", [](WindowSystem& s) { return RestrictionChooserTemplate(s); }},
      {"exclusion", Plain<ExclusionDialogTemplate>},
      {"constant", Plain<ConstantDialogTemplate>},
      {"mvstats", Plain<MVStatsDialogTemplate>},
      {"npreg", Plain<NPRegDialogTemplate>},
      {"density", Plain<DensityDialogTemplate>},
      {"stats", Plain<StatsDialogTemplate>},
      {"vcv", Plain<VCVDialogTemplate>},
      {"boxjenk", Plain<BoxJenkDialogTemplate>},
      {"bj_transfer", Plain<BJTransferDialogTemplate>},
      {"vorn", Plain<VORNDialogTemplate>},
      {"coint_test", Plain<CointTestDialogTemplate>},
      {"coint_estimate", Plain<CointEstimateDialogTemplate>},
      {"depvar", Plain<DepvarDialogTemplate>},
      {"regressors", Plain<RegressorsDialogTemplate>},
      {"pick_lags", Plain<PickLagsDialogTemplate>},
      {"transform", Plain<&TransformDialogClass::Template>},
      {"x11", Plain<&X11DialogClass::Template>},
      {"corrs", Plain<CorrsDialogTemplate>},
      {"cross", Plain<CrossDialogTemplate>},
      {"create", Plain<CreateDialogTemplate>},
      {"grparm", Plain<GRPARMTemplate>},
      {"unit_root", Plain<UnitRootDialogTemplate>},
      {"var", Plain<VARDialogTemplate>},
      {"var_forecast", Plain<VARForecastDialogTemplate>},
      {"uforecast", Plain<UForecastDialogTemplate>},
      {"data_wizard", Plain<&ZOLTWizardClass::Template>},
      {"ddv", Plain<DDVDialogTemplate>},
      {"linreg", Plain<RegressionDialogTemplate>},
      {"rls", Plain<RLSDialogTemplate>},
      {"preg", Plain<PRegDialogTemplate>},
      {"garch_uv", Plain<GARCHUVDialogTemplate>},
      {"garch_mv", Plain<GARCHMVDialogTemplate>},
      {"rolling", Plain<&RollingWizardDialogClass::Template>},
      {"new_project", Plain<&NewProjectDialogClass::Template>},
      {"monte_carlo", Plain<&MCWizardDialogClass::Template>},
      {"identifier_pick", Plain<IdentifierPickTemplate>},
      {"function_pick", Plain<FunctionPickTemplate>},
      // QUERY's box, its prompt beside the field and above it
      {"user_query_short", [](WindowSystem& s) { int lines; return UserQueryTemplate(s, "Known rate", lines); }},
      {"user_query_long",
       [](WindowSystem& s) {
         // The call needs a place for its line count; the table uses only the template that is
         // returned.
         int lines;
         return UserQueryTemplate(s, "The rate of interest, in percent a year, that the loans of the bank carry "
                                     "until the end of the period", lines);
       }},
  };
  return all;
}

// A button "Cancel" of 60 by 17 in a room of 50 by 20 reads: button "Cancel" needs 60x17 in 50x20.
std::string Describe(const char* kind, const QString& text, QSize need, QSize room) {
  return std::string(kind) + " \"" + text.toStdString() + "\" needs " + std::to_string(need.width()) + "x" +
         std::to_string(need.height()) + " in " + std::to_string(room.width()) + "x" +
         std::to_string(room.height());
}

// One dimension too large is enough, and an exact match still fits: 50x17 in 50x17 gives false,
// 51x17 gives true.
bool Exceeds(QSize need, QSize room) { return need.width() > room.width() || need.height() > room.height(); }

// What of a control's text falls outside the room its style gives the
// text; empty when all of it fits.
std::string Misfit(QWidget* w) {
  // The metrics come from the control's own font, not the application's, so a control with a font
  // of its own is measured as it is drawn.
  const QFontMetrics fm(w->font());
  QStyle* style = w->style();
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->text().isEmpty()) return {};
    const QRect room = label->contentsRect();
    // A label with a buddy takes & as the mark of its shortcut and does not draw it, so "&Name" is
    // measured as "Name". Without a buddy the & is drawn and has to count in the width.
    const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
    const QSize line = fm.size(flags, label->text());
    // A label that wraps breaks its words where its own layout says, which
    // can be a word sooner than the metrics measure one line: the lines it
    // lays out must fit too.
    if (label->wordWrap() && label->heightForWidth(label->width()) > label->height())
      return Describe("wrapped text", label->text(), QSize(room.width(), label->heightForWidth(label->width())),
                      room.size());
    if (!Exceeds(line, room.size())) return {};
    // A note longer than its box goes on in the lines below it.
    const QSize wrapped =
        fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | flags, label->text()).size();
    // The wrapped size was measured in a rectangle 100000 high, so only the width limits it. Word
    // wrap does not split a word, so a single word wider than the room still shows up here. The
    // message gives the size of the unwrapped line.
    return Exceeds(wrapped, room.size()) ? Describe("text", label->text(), line, room.size()) : std::string();
  }
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    if (button->text().isEmpty()) return {};
    // The style works out its rectangles from this option, not from the widget alone, so the size,
    // state and font have to be copied in by initFrom before the style is asked.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // Push buttons are the starting case. Check boxes and radio buttons are buttons too, but their
    // indicator takes part of the width, so each has an element of its own for the text.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    const char* kind = "button";
    if (qobject_cast<QCheckBox*>(w)) {
      contents = QStyle::SE_CheckBoxContents;
      kind = "check box";
    } else if (qobject_cast<QRadioButton*>(w)) {
      contents = QStyle::SE_RadioButtonContents;
      kind = "radio button";
    } else if (auto* push = qobject_cast<QPushButton*>(w); push && push->isDefault()) {
      // A style may draw a wider frame around the default button, which leaves less room for its
      // text, so the option has to say which button that is.
      option.features |= QStyleOptionButton::DefaultButton;
    }
    const QRect room = style->subElementRect(contents, &option, w);
    const QSize need = fm.size(Qt::TextShowMnemonic, button->text());
    return Exceeds(need, room.size()) ? Describe(kind, button->text(), need, room.size()) : std::string();
  }
  if (auto* group = qobject_cast<QGroupBox*>(w)) {
    if (group->title().isEmpty()) return {};
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group->alignment();
    option.lineWidth = 1;
    // Only the left edge and the height of this rectangle are used. With the label starting at 9
    // in a group 200 wide, the title has 200 - 9 = 191 to end in.
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    const QSize need = fm.size(Qt::TextShowMnemonic, group->title());
    // The title starts where the style puts its label and must end within
    // the frame (the style's label may round a pixel short of the text).
    const QSize room(group->width() - label.left(), label.height());
    return Exceeds(need, room) ? Describe("group", group->title(), need, room) : std::string();
  }
  // Boxes the user types in scroll sideways: their text's height must fit.
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // A needed width of 0 can never exceed the room, so the comparison below turns on the height
    // alone.
    const QSize need(0, fm.height());
    return Exceeds(need, room.size()) ? Describe("box", edit->text(), need, room.size()) : std::string();
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // A style may lay out the field of an editable combo box differently from that of a plain one,
    // so the option has to match the widget.
    option.editable = combo->isEditable();
    const QRect room = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const QSize need(0, fm.height());
    return Exceeds(need, room.size()) ? Describe("combo box", combo->currentText(), need, room.size())
                                      : std::string();
  }
  // Widgets of other kinds are not measured and count as fitting, so the caller can pass each
  // child without sorting them first.
  return {};
}

QDialog* ShownDialog(const std::string& title) {
  QDialog* found = nullptr;
  // Hidden dialogs are passed over, and the result is null when no title matches. Of two visible
  // dialogs with the same title the last one found wins, so an earlier dialog must be closed
  // before the next search.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle().toStdString() == title)
      found = d;
  return found;
}

// The numbered controls of a template, as its dialog class counts them.
int ControlCount(const DialogTemplate& t) {
  int n = 0;
  // Takes the highest number, not the length of the list: controls numbered 1, 2 and 5 give 5. A
  // template without controls gives 0.
  for (const platform::DialogControl& c : t.controls) n = std::max(n, platform::DialogControlNumber(c.id));
  return n;
}

class FitApplication : public EWindowedApplication {
 public:
  FitApplication() : EWindowedApplication("Dialog Fit") {}
};

// Stands in for the real dialog classes, whose own code does not run here, so the texts measured
// are those the template supplies.
class BareDialog : public EDialog {
 public:
  using EDialog::EDialog;
};

class DialogFitTest : public OffscreenFrameTest<FitApplication> {
 protected:
  // The platform the run names (an offscreen screen configuration) is
  // kept; offscreen otherwise.
  static void SetUpTestSuite() {
    // Must come before the window system is loaded, because Qt chooses its platform when its
    // application object is created. The last argument 0 leaves a value that is already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string reason;
    system_ = platform::LoadQtWindowSystem(reason);
    ASSERT_NE(system_, nullptr) << reason;
  }
  void SetUp() override { OpenFrame({}); }
  void TearDown() override { CloseFrame(); }
  bool PumpUntil(const std::function<bool()>& done) {
    // The condition is tested before the first event is passed, so one that already holds returns
    // at once. After five seconds the answer is false, which lets the caller fail with the
    // dialog's name instead of hanging. A steady clock keeps the limit free of changes to the
    // system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      system_->Dispatch(false);
    }
    return true;
  }
};

TEST_F(DialogFitTest, TheScreenHasTheResolutionTheRunAsks) {
  const char* asked = std::getenv("ZOLT_EXPECT_DPI");
  if (!asked) GTEST_SKIP() << "ZOLT_EXPECT_DPI not set";
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // Logical dots times the device pixel ratio gives device dots: 96 at a ratio of 1.5 and 144 at a
  // ratio of 1 both give 144. Rounding absorbs fractions from the scaling.
  EXPECT_EQ(qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio()), std::atoi(asked));
}

TEST_F(DialogFitTest, EveryControlsTextFitsItsBox) {
  const char* shots = std::getenv("ZOLT_DIALOG_SHOTS");
  if (shots) std::filesystem::create_directories(shots);
  for (const NamedTemplate& named : EveryTemplate()) {
    const DialogTemplate t = named.make(*system_);
    {
      // The block ends the dialog's life before the events at the foot of the loop are passed.
      // Moving those events inside would run them with the dialog still open, and a later template
      // with the same title could then find the old window.
      BareDialog dialog(*app_, t, ControlCount(t));
      dialog.ShowModeless();
      // The dialog is modeless, so the test goes on while it is open and has to pass events until
      // its window exists. A failure here ends the whole run, whereas a misfit below is only
      // noted, so one run reports the misfits of many dialogs.
      ASSERT_TRUE(PumpUntil([&] { return dialog.Window() != platform::kNoWindow; })) << named.name;
      QDialog* shown = ShownDialog(t.title);
      ASSERT_NE(shown, nullptr) << named.name;
      int checked = 0;
      // Only the dialog's own children are taken. Widgets nested in a control, such as the line
      // edit of an editable combo box, are judged through that control.
      for (QWidget* control : shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_EQ(Misfit(control), "") << named.name << " (\"" << t.title << "\")";
        ++checked;
      }
      // Guards against a pass with nothing measured, as an empty list of children would skip the
      // loop. More children than controls are allowed.
      EXPECT_GE(checked, static_cast<int>(t.controls.size())) << named.name;
      // Saved after the checks, which do not stop at a misfit, so a dialog that fails them gets
      // its picture too.
      if (shots) shown->grab().save(QString::fromStdString(std::string(shots) + "/" + named.name + ".png"));
    }
    // The dialog went with its object; the frame lets its window go.
    for (int i = 0; i < 20; ++i) system_->Dispatch(false);
  }
}

}  // namespace
