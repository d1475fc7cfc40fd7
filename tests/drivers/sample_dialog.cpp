// A test-only program: shows a sample template dialog on the Qt back end
// with every kind of control, the "DialogList" and "FolderTabs" surfaces
// painted by handlers here, prints its client size in pixels and ends when
// the dialog ends, printing the result ("result 1" for OK).
//   sample_dialog pages: the same template run modally as an EDialog whose
//     "FolderTabs" control pages its controls ("Model", "Sample", "Output").
//   sample_dialog built: a dialog laid out by DialogTemplateBuilder, run
//     modally as an EDialog.
//   sample_dialog lists: the template run modally as an EDialog whose
//     "DialogList" control shows a list of series (a double click on one
//     ends the dialog accepted) and whose group box is a framed group.
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/dialog_template_builder.h"
#include "gui/framework/windowed_application.h"
#include "platform/dialog_units.h"
#include "platform/gui_calls.h"
#include "platform/qt_module.h"

namespace {

using namespace platform;

// The sample's controls by dialog number (the id is 1000 + n).
enum SampleControl : int {
  // Numbering starts at 3 because OK and Cancel are the first two entries of the template. Each
  // value here is the control's place in that list, so a control inserted in the middle moves
  // every number after it.
  kSampleTabs = 3,
  kSampleDependentLabel = 4,
  kSampleDependent = 5,
  kSampleLagsLabel = 6,
  kSampleLags = 7,
  kSampleLagsSpin = 8,
  kSampleMethodGroup = 9,
  kSampleLeastSquares = 10,
  kSampleMaximumLikelihood = 11,
  kSampleConstant = 12,
  kSampleTransform = 13,
  kSampleSeries = 14,
  kSampleDates = 15,
  kSampleProgress = 16,
  // The last number doubles as the count of controls, which holds only while the numbers run
  // without gaps and the progress bar stays last. PagedSample and ListSample pass it on with the
  // template.
  kSampleControls = kSampleProgress,
};

// Builds a fresh template on each call, so PagedTemplate can move controls in its copy without
// touching what the other modes show. The combo box, the lists and the progress bar get their
// contents later, in the kInit event or in InitDialog.
DialogTemplate SampleDialog() {
  DialogTemplate t;
  t.title = "Estimation Options";
  t.rect = {0, 0, 260, 176};
  // The entries must stay in the order of SampleControl. The drop-down list's rectangle runs from
  // 64 to 124 and so overlaps the list box at 82 to 122.
  t.controls = {
      {ControlKind::kPushButton, kOkId, "OK", kStyleDefault, {140, 156, 50, 14}},
      {ControlKind::kPushButton, kCancelId, "Cancel", kStyleNone, {200, 156, 50, 14}},
      {ControlKind::kFolderTabs, platform::DialogControlId(kSampleTabs), "", kStyleNone, {6, 4, 248, 146}},
      {ControlKind::kStaticText, platform::DialogControlId(kSampleDependentLabel), "Dependent:", kStyleNone, {14, 30, 44, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kSampleDependent), "GDP", kStyleNone, {60, 28, 60, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kSampleLagsLabel), "Lags:", kStyleNone, {130, 30, 24, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kSampleLags), "4", kStyleNumber, {156, 28, 24, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kSampleLagsSpin), "", kStyleNone, {180, 28, 10, 12}},
      {ControlKind::kGroupBox, platform::DialogControlId(kSampleMethodGroup), "Method", kStyleNone, {14, 46, 106, 46}},
      {ControlKind::kRadioButton, platform::DialogControlId(kSampleLeastSquares), "Least squares", kStyleAuto, {20, 58, 90, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kSampleMaximumLikelihood), "Maximum likelihood", kStyleAuto, {20, 72, 94, 10}},
      {ControlKind::kCheckBox, platform::DialogControlId(kSampleConstant), "Constant", kStyleAuto, {130, 48, 60, 10}},
      {ControlKind::kDropDownList, platform::DialogControlId(kSampleTransform), "", kStyleNone, {130, 64, 110, 60}},
      {ControlKind::kDialogList, platform::DialogControlId(kSampleSeries), "", kStyleVScroll, {14, 98, 106, 46}},
      {ControlKind::kListBox, platform::DialogControlId(kSampleDates), "", kStyleNone, {130, 82, 110, 40}},
      {ControlKind::kProgressBar, platform::DialogControlId(kSampleProgress), "", kStyleNone, {130, 130, 110, 8}},
  };
  return t;
}

// A list of series: white rows, the second one selected.
class SeriesList : public WindowHandler {
 public:
  explicit SeriesList(WindowSystem& system) : system_(system) {}
  // Only painting is answered. Mouse, key and scroll events return 0 unhandled, so the highlighted
  // row never changes.
  long Handle(WindowId, const WindowEvent& e) override {
    if (e.kind != EventKind::kPaint) return 0;
    Painter& p = *e.painter;
    PainterFont font;
    font.face = "Tahoma";
    font.pixelSize = 12;
    p.SetFont(font);
    const char* rows[] = {"GDP", "CONS", "INV", "RATE", "M2"};
    // Rows are 16 pixels high and filled 400 wide whatever the control's width. Row 1, the
    // highlighted one, covers y 16 to 32 and its text starts at y 17.
    for (int i = 0; i < 5; ++i) {
      const bool selected = i == 1;
      PainterBrush brush;
      brush.colour = system_.SystemColour(selected ? ColourRole::kHighlight : ColourRole::kWindow);
      p.SetBrush(brush);
      p.FillRectangle(0, i * 16, 400, i * 16 + 16);
      PainterPen pen;
      pen.colour = system_.SystemColour(selected ? ColourRole::kHighlightText : ColourRole::kWindowText);
      p.SetPen(pen);
      p.DrawText(4, i * 16 + 1, 0, rows[i]);
    }
    return 0;
  }

 private:
  WindowSystem& system_;
};

// Two folder tabs over a framed body, the first one current.
class Tabs : public WindowHandler {
 public:
  explicit Tabs(WindowSystem& system) : system_(system) {}
  long Handle(WindowId window, const WindowEvent& e) override {
    if (e.kind != EventKind::kPaint) return 0;
    Painter& p = *e.painter;
    PainterFont font;
    font.face = "Tahoma";
    font.pixelSize = 12;
    p.SetFont(font);
    // The size is asked for at each paint, so the frame fits the control however the dialog units
    // turned into pixels.
    const Rect client = system_.ClientRect(window);
    PainterPen edge;
    edge.colour = system_.SystemColour(ColourRole::kMid);
    p.SetPen(edge);
    const int bodyTop = 24;
    p.StrokeRectangle(0, bodyTop, client.width - 1, client.height - 1);
    int x = 7;
    for (const char* caption : {"Model", "Output"}) {
      // The 14 extra pixels are 7 on each side of the caption, which is why the text is drawn at x
      // + 7.
      const int w = static_cast<int>(p.MeasureText(caption).width) + 14;
      // The first tab starts at 7 and x only grows from there, so this is true for "Model" alone.
      const bool current = x == 7;
      PainterBrush face;
      face.colour = system_.SystemColour(ColourRole::kButtonFace);
      p.SetBrush(face);
      // The current tab is filled from 0 to 25, one pixel beyond bodyTop, which wipes out the
      // body's top edge below it and joins tab and body. The other tab goes from 3 to 24, so it
      // looks lower and keeps the edge.
      p.FillRectangle(x, current ? 0 : 3, x + w, bodyTop + (current ? 1 : 0));
      // The pen is set again in each round because drawing the caption leaves the text colour in
      // it. The path below has three sides only, with the bottom left open towards the body.
      p.SetPen(edge);
      p.MoveTo(x, bodyTop);
      p.LineTo(x, current ? 0 : 3);
      p.LineTo(x + w, current ? 0 : 3);
      p.LineTo(x + w, bodyTop);
      p.StrokePath();
      // The path is emptied so that the next tab's stroke doesn't take in this tab's outline.
      p.ClearPath();
      PainterPen text;
      text.colour = system_.SystemColour(ColourRole::kButtonText);
      p.SetPen(text);
      p.DrawText(x + 7, current ? 5 : 7, 0, caption);
      x += w;
    }
    return 0;
  }

 private:
  WindowSystem& system_;
};

// Runs the template without EDialog: it fills the controls on kInit and afterwards only records
// how the dialog ended. It doesn't close the window itself; main polls ended and destroys the
// dialog.
class Sample : public DialogHandler {
 public:
  explicit Sample(WindowSystem& system) : system_(system), list_(system), tabs_(system) {}
  long Handle(WindowId dialog, const DialogEvent& e) override {
    DialogSystem& d = system_.TemplateDialogs();
    switch (e.kind) {
      case DialogEventKind::kInit:
        for (const char* m : {"Levels", "Differences", "Logarithms"}) d.AddItem(dialog, platform::DialogControlId(kSampleTransform), m);
        d.SelectItem(dialog, platform::DialogControlId(kSampleTransform), 0);
        for (const char* m : {"1980:1", "1990:1", "2000:1"}) d.AddItem(dialog, platform::DialogControlId(kSampleDates), m);
        d.SelectItem(dialog, platform::DialogControlId(kSampleDates), 1);
        d.SetCheck(dialog, platform::DialogControlId(kSampleLeastSquares), true);
        d.SetCheck(dialog, platform::DialogControlId(kSampleConstant), true);
        d.SetRange(dialog, platform::DialogControlId(kSampleProgress), 0, 100);
        d.SetPosition(dialog, platform::DialogControlId(kSampleProgress), 60);
        d.SetRange(dialog, platform::DialogControlId(kSampleLagsSpin), 0, 12);
        // The spin control starts at 4 to agree with the text "4" that the template gives the lags
        // field.
        d.SetPosition(dialog, platform::DialogControlId(kSampleLagsSpin), 4);
        // The painters are bound by pointer and are members of this object, so the Sample must
        // live as long as the dialog does.
        d.BindSurface(d.ControlWindow(dialog, platform::DialogControlId(kSampleSeries)), &list_);
        d.BindSurface(d.ControlWindow(dialog, platform::DialogControlId(kSampleTabs)), &tabs_);
        // Range 0 to 9, page 3, position 0: the bar is there to be looked at. SeriesList takes no
        // scroll events, so these figures aren't tied to its five rows.
        system_.SetScrollBar(d.ControlWindow(dialog, platform::DialogControlId(kSampleSeries)), ScrollBar::kVertical, {0, 9, 3, 0, true});
        return 1;
      case DialogEventKind::kCommand:
        // The comma joins both assignments under the one if, so commands from other controls
        // change nothing, though they too return 1.
        if (e.control == kOkId || e.control == kCancelId) result = e.control == kOkId ? 1 : 0, ended = true;
        return 1;
      // Closing the window counts as Cancel, with result 0.
      case DialogEventKind::kClose: result = 0, ended = true; return 1;
      default: return 0;
    }
  }
  // Stays -1 until OK, Cancel or close sets it together with ended.
  int result = -1;
  bool ended = false;

 private:
  WindowSystem& system_;
  SeriesList list_;
  Tabs tabs_;
};

class DriverApplication : public EWindowedApplication {
 public:
  DriverApplication() : EWindowedApplication("Driver") {}
};

// An EDialog that prints its sizes when it starts, for the script to check.
class ShownDialog : public EDialog {
 public:
  ShownDialog(WindowHost& host, DialogTemplate t, int n) : EDialog(host, std::move(t), n) {}
  // The derived dialogs call this first and then fill their controls. The flush matters because
  // the modal run goes on afterwards, and a script reading a pipe would otherwise wait for the
  // line.
  void InitDialog() override {
    const Rect client = Host().System()->ClientRect(Window());
    const DialogBaseUnits base = Host().System()->TemplateDialogs().BaseUnits(Window());
    std::printf("base %dx%d client %dx%d\n", base.x, base.y, client.width, client.height);
    std::fflush(stdout);
  }
};

// The sample's controls on three pages: the fields and the method, the
// sample lists, the progress bar.
class PagedSample : public ShownDialog {
 public:
  // The template is made by a static method because the base class is constructed before any
  // member of this class exists.
  PagedSample(WindowHost& host) : ShownDialog(host, PagedTemplate(), kSampleControls), tabs_(kPages) {}
  // The sample with the controls of the later pages at the top of the body.
  static DialogTemplate PagedTemplate() {
    // Controls 14 to 16 move up to y 30: the series list from 98, the dates from 82 and the
    // progress bar from 130. Their x stays, so the two lists still stand side by side.
    DialogTemplate t = SampleDialog();
    for (DialogControl& c : t.controls)
      if (c.id >= platform::DialogControlId(kSampleSeries)) c.rect.y = 30;
    return t;
  }
  void InitDialog() override {
    ShownDialog::InitDialog();
    AddComboItems(kSampleTransform, "Levels\nDifferences\nLogarithms");
    SetComboSelection(kSampleTransform, 0);
    SetCheck(kSampleLeastSquares, 1);
    SetCheck(kSampleConstant, 1);
    // The tab set is attached before a page is selected, since the selection works on the pages it
    // describes.
    AttachTabControl(kSampleTabs, &tabs_);
    SelectTabPage(kSampleTabs, 0);
  }

 private:
  // Each page names its first and last control: 4 to 13, 14 to 15, and 16 alone. OK, Cancel and
  // the tab control, 1 to 3, belong to no page. The last entry, with an empty caption and the
  // range 0 to -1, holds no control. Renumbering SampleControl changes what these ranges cover.
  static constexpr DialogTabPage kPages[4] = {
      {"Model", kSampleDependentLabel, kSampleTransform, 0}, {"Sample", kSampleSeries, kSampleDates, 0},
      {"Output", kSampleProgress, kSampleProgress, 0}, {"", 0, -1, 0}};
  DialogTabSet tabs_;
};

// The sample with a list of series in its "DialogList" control and its
// "Method" group framed by the framework.
class ListSample : public ShownDialog {
 public:
  // The list holds the name pointers themselves, cast to its value type, and ApplyResults casts
  // them back. String literals last for the whole run, so the pointers stay valid; a temporary
  // string's text would not.
  explicit ListSample(WindowHost& host) : ShownDialog(host, SampleDialog(), kSampleControls), list_(2, &series_) {
    for (const char* name : {"GDP", "CONS", "INV", "RATE", "M2", "EXPORTS", "IMPORTS"})
      series_.AddUnique(reinterpret_cast<EList::Value>(name));
  }
  void InitDialog() override {
    ShownDialog::InitDialog();
    AddComboItems(kSampleTransform, "Levels\nDifferences\nLogarithms");
    SetComboSelection(kSampleTransform, 0);
    SetCheck(kSampleLeastSquares, 1);
    SetCheck(kSampleConstant, 1);
    AttachSelectList(kSampleSeries, &list_);
    // The selection is made on the EList, not through the dialog, so the control is told of the
    // change afterwards.
    series_.SelectRange(1, 1, 1);
    ListContentsChanged(kSampleSeries);
    SubclassFramedGroup(kSampleMethodGroup);
  }
  // A double click on a series chooses it.
  int OnControl(int control, int message, int code) override { return control == 14 ? 0 : 1; }
  // A zero value means that no series is selected, and then no "chosen" line is printed.
  void ApplyResults() override {
    if (const EList::Value chosen = FirstSelectedListItem(kSampleSeries))
      std::printf("chosen %s\n", reinterpret_cast<const char*>(chosen));
  }

 private:
  // Declared before list_, which keeps its address, so it is constructed first and destroyed last.
  EList series_;
  ListBoxTextSelector list_;
};

// Controls are numbered by the order of the calls: OK 1, Cancel 2, the dependent field 4, the
// check box 5, the radio buttons 6 and 7, the lags field 9, its spin control 10, the method list
// 12. BuiltSample uses these numbers as literals, so a call added or moved here must be followed
// there.
DialogTemplate BuiltDialog(WindowSystem& system, int& count) {
  using Type = TemplateControlType;
  DialogTemplateBuilder b(system.Measurer(), system.PixelsPerInch());
  b.AddControl(Type::kPushButton, kBottomButton, 0, "OK");
  b.AddControl(Type::kPushButton, kBottomButton, 0, "Cancel");
  b.AddControl(Type::kStaticText, 0, 0, "Dependent variable:");
  b.AddSizedControl(Type::kEdit, kBesideCentred, 12, 1);
  b.AddControl(Type::kCheckBox, 0, 0, "Include a constant");
  b.AddControl(Type::kRadioButton, kNewSection, 0, "Least squares");
  b.AddControl(Type::kRadioButton, kBesideCentred, 0, "Maximum likelihood");
  b.AddControl(Type::kStaticText, kNewSection, 0, "Lags:");
  b.AddSizedControl(Type::kEdit, kBesideCentred, 4, 1);
  b.AddControl(Type::kUpDown, kBesideTight, 0, "");
  b.AddControl(Type::kStaticText, kBesideCentred, 0, "Method:");
  b.AddSizedControl(Type::kDropDownList, kBesideCentred, 14, 1);
  b.AddSizedControl(Type::kList, kNewSection, 36, 5);
  // Layout comes before BuildTemplate and gives the number of controls, which the caller hands to
  // the dialog with the template.
  count = b.Layout();
  return b.BuildTemplate("Estimation Options");
}

class BuiltSample : public ShownDialog {
 public:
  BuiltSample(WindowHost& host, DialogTemplate t, int n) : ShownDialog(host, std::move(t), n) {}
  void InitDialog() override {
    ShownDialog::InitDialog();
    SetFieldText(4, "GDP");
    SetFieldText(9, "4");
    AddComboItems(12, "Levels\nDifferences");
    SetComboSelection(12, 0);
    // The group starts at control 6, has two buttons and marks the one at offset 0, "Least
    // squares".
    SetRadioGroup(6, 2, 0);
    SetCheck(5, 1);
  }
  // The radio buttons and the check box set no mark themselves.
  int OnControl(int control, int message, int code) override {
    if (control == 5) ToggleCheck(5);
    // The offset in the group is the control number less 6, so a press on 7 marks button 1 and the
    // mark leaves button 0.
    if (control == 6 || control == 7) SetRadioGroup(6, 2, control - 6);
    // The spin control has number 10 but the step applies to field 9 beside it, with code passed
    // on as the step and 0 and 12 as the limits.
    if (control == 10 && message == kControlStep) StepIntegerField(9, code, 0, 12, 4);
    return 1;
  }
};

// The modes that run an EDialog modally on the workbench's frame.
int RunAsEDialog(WindowSystem* system, const char* mode) {
  // The application serves as host for the dialogs. Each dialog lives in its own branch, so it is
  // destroyed before the window system is released below.
  DriverApplication app;
  if (!app.SetUpMainWindow(system, {})) return 2;
  int result = 0;
  if (std::strcmp(mode, "pages") == 0) {
    PagedSample d(app);
    result = d.RunModal();
  } else if (std::strcmp(mode, "lists") == 0) {
    ListSample d(app);
    result = d.RunModal();
  } else {
    // The template is built in a statement of its own because BuiltDialog also sets count. Inside
    // the constructor call, count might be read before it was set, as C++ leaves the order of
    // arguments open. This branch takes any mode word other than "pages" and "lists".
    int count = 0;
    DialogTemplate t = BuiltDialog(*system, count);
    BuiltSample d(app, std::move(t), count);
    result = d.RunModal();
  }
  // The dialog's result goes to standard output only; the exit code is 0 for OK and Cancel alike.
  std::printf("result %d\n", result);
  app.ReleaseWindowSystem();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string reason;
  WindowSystem* system = LoadQtWindowSystem(reason);
  if (!system) {
    std::fprintf(stderr, "no window system: %s\n", reason.c_str());
    return 2;
  }
  if (argc > 1) return RunAsEDialog(system, argv[1]);
  // This path creates no EWindowedApplication, so main attaches the window system and runs the
  // event loop itself.
  GuiCalls::Instance().Attach(system);
  Sample sample(*system);
  // The dialog has no owner window and the call returns at once. It keeps a pointer to sample,
  // which is why sample is made first.
  const WindowId dialog = system->TemplateDialogs().CreateModeless(kNoWindow, SampleDialog(), &sample);
  const Rect client = system->ClientRect(dialog);
  const DialogBaseUnits base = system->TemplateDialogs().BaseUnits(dialog);
  std::printf("base %dx%d client %dx%d\n", base.x, base.y, client.width, client.height);
  std::fflush(stdout);
  while (!sample.ended) system->Dispatch(true);
  // Destroyed here, after the loop, so the handler is never inside one of its own events when its
  // window goes.
  system->DestroyWindow(dialog);
  std::printf("result %d\n", sample.result);
  return 0;
}
