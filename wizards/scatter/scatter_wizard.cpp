/*
 * Runs the scatter graph dialog and turns its state into a SCATTER instruction. InitDialog fills
 * the controls from the saved settings, and the Add and Remove buttons change two separate pair
 * lists, base and overlay. Validate checks the number and text fields; ApplyResults reads the
 * controls, saves the choices for the next opening, gathers the options and writes the instruction
 * with its pair lines. The pairs and the typed labels and numbers are not among the saved
 * settings.
 */
#include "wizards/scatter/scatter_wizard.h"

#include <string>

#include "core/app/window_requests.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/string_array.h"
#include "language/values/series_value.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/scatter/scatter_menu_commands.h"
#include "wizards/scatter/xy_choice.h"
#include "wizards/wizard_commands.h"

using platform::ControlKind;
using platform::kStyleNone;

namespace {

// The items and the keywords below run in parallel: position 5 shows Spike and writes SPIKE. A
// style added to one must go in at the same position in the other.
constexpr const char* kStyleItems = "Dots\nSymbols\nLines\nBar\nPolygonal (Filled)\nSpike\nStep";
constexpr const char* kStyleValues[] = {"DOTS", "SYMBOLS", "LINES", "BAR", "POLYGONAL", "SPIKE", "STEP"};
// SCATTER has no key attached to lines.
constexpr const char* kKeyItems =
    "None\nUpper Left (Inside)\nUpper Right (Inside)\nLower Left (Inside)\nLower Right (Inside)\n"
    "Above (Outside)\nBelow (Outside)\nLeft (Outside)\nRight (Outside)";
// These follow the order of kKeyItems, so position 3, Lower Left (Inside), becomes LOLEFT. NONE
// must stay at 0, because ApplyResults takes position 0 to mean no key and writes no KEY option.
constexpr const char* kKeyValues[] = {"NONE", "UPLEFT", "UPRIGHT", "LOLEFT", "LORIGHT",
                                      "ABOVE", "BELOW", "LEFT", "RIGHT"};
constexpr const char* kVerticalItems = "Left\nRight\nBoth\nNone";
constexpr const char* kVerticalValues[] = {"LEFT", "RIGHT", "BOTH", "NONE"};
// SCATTER names the top scale UPPER.
constexpr const char* kHorizontalItems = "Bottom\nTop\nBoth\nNone";
constexpr const char* kHorizontalValues[] = {"BOTTOM", "UPPER", "BOTH", "NONE"};
constexpr const char* kTickItems = "Outside\nExtended Across";
constexpr int kExtendedAcross = 1;

// Each page gives its title and its first and last control, so the controls of a page must stay
// consecutive in the enum. The Y Axis page, for example, runs from 30 to 39.
const DialogTabPage kScatterPages[DialogTabSet::kPages] = {
    {"Labels", ScatterDialogClass::kHeaderCaption, ScatterDialogClass::kFooter, 0},
    {"Key/Legend", ScatterDialogClass::kKeyCaption, ScatterDialogClass::kKeyBox, 0},
    {"Y Axis", ScatterDialogClass::kVerticalPositionCaption, ScatterDialogClass::kVerticalLog, 0},
    {"X Axis", ScatterDialogClass::kHorizontalPositionCaption, ScatterDialogClass::kHorizontalLog, 0},
};

// Check boxes and dialog lists get the style they need here and other kinds get none, which is why
// the OK button, with its default style, is written out in full in the template.
platform::DialogControl ScatterControl(ControlKind kind, int n, const char* text, int x, int y, int w, int h) {
  unsigned style = kStyleNone;
  if (kind == ControlKind::kCheckBox) style = platform::kStyleAuto;
  if (kind == ControlKind::kDialogList) style = platform::kStyleVScroll;
  return {kind, platform::DialogControlId(n), text, style, {x, y, w, h}};
}

// A number typed into field n, written as the option; nothing when empty.
void ScatterNumberOption(EDialog& dialog, int n, const char* key) {
  double value = 0;
  // Only a result of 0 writes an option, so any other result leaves it out. Typing 2.50 as the
  // vertical maximum gives VMAX=2.5.
  if (dialog.GetRealField(n, &value, kNoNumberBound, false, kNoNumberBound) == 0) WizardOptions().AddFormat("%s=%g", key, value);
}

}  // namespace

platform::DialogTemplate ScatterDialogClass::Template() {
  using K = ControlKind;
  platform::DialogTemplate t;
  t.title = "Scatter Graph Wizard";
  t.rect = {0, 0, 500, 315};
  // The controls of the four tab pages overlap below y = 190, for instance the Header, Position
  // and Maximum Scale Value rows; they rely on the tab set to show one page at a time. A control
  // moved to another page needs its number moved into that page's range as well.
  t.controls = {
      {K::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {380, 296, 50, 14}},
      ScatterControl(K::kPushButton, platform::kCancelId, "Cancel", 440, 296, 50, 14),
      ScatterControl(K::kStaticText, kBaseCaption, "Base Style/Series", 8, 8, 120, 8),
      ScatterControl(K::kDropDownList, kBaseStyle, "", 8, 18, 120, 100),
      ScatterControl(K::kDialogList, kBasePairs, "", 8, 34, 130, 130),
      ScatterControl(K::kPushButton, kAddBase, "<< Add <<", 144, 60, 64, 14),
      ScatterControl(K::kPushButton, kRemoveBase, ">> Remove >>", 144, 80, 64, 14),
      ScatterControl(K::kStaticText, kAvailableCaption, "Available Series", 214, 8, 90, 8),
      ScatterControl(K::kDialogList, kAvailable, "", 214, 18, 80, 146),
      ScatterControl(K::kPushButton, kAddOverlay, ">> Add >>", 300, 60, 64, 14),
      ScatterControl(K::kPushButton, kRemoveOverlay, "<< Remove <<", 300, 80, 64, 14),
      ScatterControl(K::kStaticText, kOverlayCaption, "Overlay Style/Series", 370, 8, 120, 8),
      ScatterControl(K::kDropDownList, kOverlayStyle, "", 370, 18, 120, 100),
      ScatterControl(K::kDialogList, kOverlayPairs, "", 370, 34, 120, 116),
      ScatterControl(K::kCheckBox, kSameScale, "Same Scale as Base?", 370, 154, 120, 10),
      ScatterControl(K::kFolderTabs, kTabs, "", 8, 172, 484, 118),
      ScatterControl(K::kStaticText, kHeaderCaption, "Header", 16, 194, 70, 8),
      ScatterControl(K::kEdit, kHeader, "", 90, 192, 390, 12),
      ScatterControl(K::kStaticText, kSubheaderCaption, "Subheader", 16, 212, 70, 8),
      ScatterControl(K::kEdit, kSubheader, "", 90, 210, 390, 12),
      ScatterControl(K::kStaticText, kVerticalLabelCaption, "Vertical Axis", 16, 230, 70, 8),
      ScatterControl(K::kEdit, kVerticalLabel, "", 90, 228, 390, 12),
      ScatterControl(K::kStaticText, kHorizontalLabelCaption, "Horizontal Axis", 16, 248, 70, 8),
      ScatterControl(K::kEdit, kHorizontalLabel, "", 90, 246, 390, 12),
      ScatterControl(K::kStaticText, kFooterCaption, "Footer", 16, 266, 70, 8),
      ScatterControl(K::kEdit, kFooter, "", 90, 264, 390, 12),
      ScatterControl(K::kStaticText, kKeyCaption, "Position", 16, 194, 70, 8),
      ScatterControl(K::kDropDownList, kKey, "", 90, 192, 130, 120),
      ScatterControl(K::kCheckBox, kKeyBox, "Box Around Key?", 90, 212, 100, 10),
      ScatterControl(K::kStaticText, kVerticalPositionCaption, "Position of Value Labels", 16, 194, 100, 8),
      ScatterControl(K::kDropDownList, kVerticalPosition, "", 120, 192, 80, 80),
      ScatterControl(K::kStaticText, kVerticalTicksCaption, "Style for Value Ticks", 16, 212, 100, 8),
      ScatterControl(K::kDropDownList, kVerticalTicks, "", 120, 210, 80, 60),
      ScatterControl(K::kStaticText, kVerticalMaxCaption, "Maximum Scale Value", 220, 194, 100, 8),
      ScatterControl(K::kEdit, kVerticalMax, "", 324, 192, 60, 12),
      ScatterControl(K::kStaticText, kVerticalMinCaption, "Minimum Scale Value", 220, 212, 100, 8),
      ScatterControl(K::kEdit, kVerticalMin, "", 324, 210, 60, 12),
      ScatterControl(K::kStaticText, kVerticalLogCaption, "Logarithm for Log Scale", 220, 230, 100, 8),
      ScatterControl(K::kEdit, kVerticalLog, "", 324, 228, 60, 12),
      ScatterControl(K::kStaticText, kHorizontalPositionCaption, "Position of Value Labels", 16, 194, 100, 8),
      ScatterControl(K::kDropDownList, kHorizontalPosition, "", 120, 192, 80, 80),
      ScatterControl(K::kStaticText, kHorizontalTicksCaption, "Style for Value Ticks", 16, 212, 100, 8),
      ScatterControl(K::kDropDownList, kHorizontalTicks, "", 120, 210, 80, 60),
      ScatterControl(K::kStaticText, kHorizontalMaxCaption, "Maximum Scale Value", 220, 194, 100, 8),
      ScatterControl(K::kEdit, kHorizontalMax, "", 324, 192, 60, 12),
      ScatterControl(K::kStaticText, kHorizontalMinCaption, "Minimum Scale Value", 220, 212, 100, 8),
      ScatterControl(K::kEdit, kHorizontalMin, "", 324, 210, 60, 12),
      ScatterControl(K::kStaticText, kHorizontalLogCaption, "Logarithm for Log Scale", 220, 230, 100, 8),
      ScatterControl(K::kEdit, kHorizontalLog, "", 324, 228, 60, 12),
  };
  return t;
}

// kControls equals the last control number, 49, so a control appended after kHorizontalLog must
// move kControls along with it.
ScatterDialogClass::ScatterDialogClass(WindowHost& host) : WizardDialogClass(host, Template(), kControls) {}

ScatterDialogClass::~ScatterDialogClass() = default;

void ScatterDialogClass::InitDialog() {
  const ScatterWizardSettings& saved = SavedScatterWizardSettings();
  // The controls are handed raw pointers to lists that the dialog keeps in unique_ptrs. The two
  // pair lists in turn read basePairs_ and overlayPairs_, which are declared before them and are
  // therefore destroyed after them.
  available_ = std::make_unique<SeriesSelectList>();
  baseList_ = std::make_unique<ScatterItemSelectList>(&basePairs_);
  overlayList_ = std::make_unique<ScatterItemSelectList>(&overlayPairs_);
  AttachSelectList(kAvailable, available_.get());
  AttachSelectList(kBasePairs, baseList_.get());
  AttachSelectList(kOverlayPairs, overlayList_.get());
  // The saved choices are list positions rather than keywords, so reordering an item string
  // changes what a saved position selects.
  const struct {
    int n;
    const char* items;
    int chosen;
  } combos[] = {
      {kBaseStyle, kStyleItems, saved.baseStyle},
      {kOverlayStyle, kStyleItems, saved.overlayStyle},
      {kKey, kKeyItems, saved.key},
      {kVerticalPosition, kVerticalItems, saved.verticalPosition},
      {kVerticalTicks, kTickItems, saved.verticalTicks},
      {kHorizontalPosition, kHorizontalItems, saved.horizontalPosition},
      {kHorizontalTicks, kTickItems, saved.horizontalTicks},
  };
  // The items go in before the selection, because a position can only be chosen once its item is
  // there.
  for (const auto& combo : combos) {
    AddComboItems(combo.n, combo.items);
    SetComboSelection(combo.n, combo.chosen);
  }
  SetCheck(kKeyBox, saved.keyBox);
  SetCheck(kSameScale, saved.sameScale);
  // The tab set has to exist and be attached before a page can be selected; the dialog then opens
  // on page 0, Labels.
  tabs_ = std::make_unique<DialogTabSet>(kScatterPages);
  AttachTabControl(kTabs, tabs_.get());
  SelectTabPage(kTabs, 0);
}

// Serves both Add buttons; the button decides only which pair list receives the result. The series
// stay in the available list, and duplicates are not checked, so a series can take part in several
// pairs.
void ScatterDialogClass::AddPair(int button) {
  SERIES* chosen[2] = {nullptr, nullptr};
  int count = 0;
  for (int i = 0; i < available_->List()->Count(); ++i) {
    if (!available_->List()->IsSelected(i)) continue;
    // Only the first two selected series are kept, but the count runs on, so that three selected
    // series give 3 and are refused instead of losing one unnoticed.
    if (count < 2) chosen[count] = reinterpret_cast<SERIES*>(available_->List()->GetValue(i));
    ++count;
  }
  if (count != 2) {
    Requests().Alert("Select two series first");
    FocusControl(kAvailable);
    return;
  }
  // A choice of 1 keeps the list order, making the first selected series X and the second Y; 0
  // swaps them. When RunXYChoice returns 0, both pair lists stay as they were.
  int choice = 1;
  if (!RunXYChoice(Host(), chosen[0]->DisplayName(), chosen[1]->DisplayName(), &choice)) return;
  SERIES* x = choice ? chosen[0] : chosen[1];
  SERIES* y = choice ? chosen[1] : chosen[0];
  const bool base = button == kAddBase;
  (base ? basePairs_ : overlayPairs_).AddPair(x, y);
  // AddPair changes only the data behind the list control, so the control is told afterwards, and
  // only the one whose pairs changed.
  ListContentsChanged(base ? kBasePairs : kOverlayPairs);
}

void ScatterDialogClass::RemovePairs(int button) {
  const bool base = button == kRemoveBase;
  const int n = base ? kBasePairs : kOverlayPairs;
  ScatterItemList& pairs = base ? basePairs_ : overlayPairs_;
  if (RewindListCursor(n) == 0) {
    Requests().Alert("Select variable to drop");
    FocusControl(n);
  }
  pairs.RemoveSelectedPairs();
  ListContentsChanged(n);
}

int ScatterDialogClass::OnControl(int control, int message, int code) {
  // Only commands are acted on; other messages, like commands from controls not listed here, just
  // return 1.
  if (message != kControlCommand) return 1;
  switch (control) {
    case kAddBase:
    case kAddOverlay: AddPair(control); break;
    case kRemoveBase:
    case kRemoveOverlay: RemovePairs(control); break;
    case kTabs: SelectTabPage(kTabs, -1); break;
    default: break;
  }
  return 1;
}

// Stops with 0 at the first field that fails. Only a negative result from GetRealField counts as
// failure, so a positive one passes here and later writes no option.
int ScatterDialogClass::Validate() {
  double value = 0;
  for (const int n : {kVerticalMax, kVerticalMin, kHorizontalMax, kHorizontalMin})
    if (GetRealField(n, &value, kNoNumberBound, false, kNoNumberBound) < 0) return 0;
  // The log fields carry a bound of 0 that the scale limits do not have. ScatterNumberOption reads
  // them without it, so the bound is applied only here.
  for (const int n : {kVerticalLog, kHorizontalLog})
    if (GetRealField(n, &value, kNoNumberBound, false, 0) < 0) return 0;
  for (const int n : {kHeader, kSubheader, kVerticalLabel, kHorizontalLabel, kFooter})
    if (!CheckTextOptionField(n)) return 0;
  return 1;
}

void ScatterDialogClass::ApplyResults() {
  ScatterWizardSettings& saved = SavedScatterWizardSettings();
  // A combo box without a selection reports a negative position; taking it as 0 keeps the keyword
  // arrays from being indexed before their start.
  const auto choice = [this](int n) {
    const int chosen = GetComboSelection(n);
    return chosen < 0 ? 0 : chosen;
  };
  StartWizardLists();
  StringArray& options = WizardOptions();
  const int overlays = overlayPairs_.PairCount();
  // The one parameter is the number of pairs of both kinds: 2 base and 1 overlay give 3, which
  // must match the number of # lines written below.
  WizardParameters().AddFormat("%d", basePairs_.PairCount() + overlays);
  saved.baseStyle = choice(kBaseStyle);
  AddWizardOption(kStyleValues[saved.baseStyle], "STYLE=");
  // Without overlay pairs the overlay style and scale box are neither written nor saved, so the
  // earlier saved choices survive. A single overlay writes no OVCOUNT; two write OVCOUNT=2.
  if (overlays > 0) {
    saved.overlayStyle = choice(kOverlayStyle);
    AddWizardOption(kStyleValues[saved.overlayStyle], "OVERLAY=");
    if (overlays > 1) options.AddFormat("OVCOUNT=%d", overlays);
    saved.sameScale = IsChecked(kSameScale);
    if (saved.sameScale) options.Add("OVSAME");
  }
  AddTextOption(kHeader, "HEADER");
  AddTextOption(kSubheader, "SUBHEADER");
  AddTextOption(kVerticalLabel, "VLABEL");
  AddTextOption(kHorizontalLabel, "HLABEL");
  AddTextOption(kFooter, "FOOTER");
  saved.key = choice(kKey);
  // The box setting is read and saved only when there is a key. A ticked box writes nothing, and
  // an unticked one adds NOKBOX.
  if (saved.key != 0) {
    options.AddFormat("KEY=%s", kKeyValues[saved.key]);
    saved.keyBox = IsChecked(kKeyBox);
    if (!saved.keyBox) options.Add("NOKBOX");
  }
  saved.verticalPosition = choice(kVerticalPosition);
  // Position 0, Left, is left unwritten, as Bottom is for the horizontal axis; Right gives
  // VSCALE=RIGHT and Top gives HSCALE=UPPER.
  if (saved.verticalPosition != 0) options.AddFormat("VSCALE=%s", kVerticalValues[saved.verticalPosition]);
  saved.verticalTicks = choice(kVerticalTicks);
  ScatterNumberOption(*this, kVerticalMax, "VMAX");
  ScatterNumberOption(*this, kVerticalMin, "VMIN");
  ScatterNumberOption(*this, kVerticalLog, "VLOG");
  saved.horizontalPosition = choice(kHorizontalPosition);
  if (saved.horizontalPosition != 0) options.AddFormat("HSCALE=%s", kHorizontalValues[saved.horizontalPosition]);
  saved.horizontalTicks = choice(kHorizontalTicks);
  ScatterNumberOption(*this, kHorizontalMax, "HMAX");
  ScatterNumberOption(*this, kHorizontalMin, "HMIN");
  ScatterNumberOption(*this, kHorizontalLog, "HLOG");
  // Both tick choices must be known before the single EXTEND option is written. Its keyword names
  // the direction of the lines, not the axis: extending the horizontal axis ticks gives VERTICAL,
  // the vertical ones HORIZONTAL, and both together BOTH.
  const bool verticalAcross = saved.verticalTicks == kExtendedAcross;
  if (saved.horizontalTicks == kExtendedAcross) options.Add(verticalAcross ? "EXTEND=BOTH" : "EXTEND=VERTICAL");
  else if (verticalAcross) options.Add("EXTEND=HORIZONTAL");

  BeginInsertion();
  // The options and the pair count go out together on this line, so both must be complete by now.
  WriteInstructionLine("SCATTER", &options, &WizardParameters(), 0);
  // Base pairs come before overlay pairs, and X before Y on each line. The # lines carry no mark
  // of their kind, so only their order tells base from overlay.
  for (const ScatterItemList* pairs : {&basePairs_, &overlayPairs_}) {
    for (int i = 0; i < pairs->PairCount(); ++i) {
      StringArray line;
      line.Add(pairs->PairAt(i).x->DisplayName());
      line.Add(pairs->PairAt(i).y->DisplayName());
      WriteInstructionLine("#", nullptr, &line, 0);
    }
  }
  EndInsertion();
}

int ScatterDialogClass::GetHelpTopic(int* context, const char** topic) {
  // Help is looked up by the menu command's id, so the dialog holds no topic of its own.
  return WizardCommands().HelpOf(command::kScatterGraphWizard, context, topic);
}

void RunScatterWizard(WindowHost& host) { RunWizardDialog<ScatterDialogClass>(host); }
