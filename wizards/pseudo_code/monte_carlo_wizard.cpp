/*
 * Writes the skeleton of a simulation program: COMPUTE lines for the limits, reminders of what to
 * initialise, a DO loop with the steps of the chosen method, and a place for bookkeeping. The loop
 * type, held in loopType_, decides which fields are enabled, which are checked and which parts are
 * written. Burn-in passes use loop values up to 0 and kept draws start at 1, and the loop bounds,
 * progress bar, acceptance rate and skip test all rely on that numbering. The loop type, counts
 * and progress choice are remembered, but not the variable names or title.
 */
#include "wizards/pseudo_code/monte_carlo_wizard.h"

#include <string>

#include "gui/framework/dialog_field_rules.h"
#include "gui/framework/string_array.h"
#include "language/values/type_key.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/framework/wizard_template.h"
#include "wizards/pseudo_code/pseudo_code_menu_commands.h"
#include "wizards/pseudo_code/skeleton_text.h"
#include "wizards/wizard_commands.h"

using platform::ControlKind;
using platform::kStyleNone;

namespace {

constexpr const char* kLoopTypeItems =
    "Simple Monte Carlo\nGibbs Sampling\nRandom Walk Metropolis\nIndependence Chain Metropolis";
// Longest title the progress box is given.
constexpr int kTitleLimit = 255;


// These two types propose candidates that may be rejected, so only they need an acceptance count.
bool IsMetropolis(int type) {
  return type == MCWizardDialogClass::kRandomWalk || type == MCWizardDialogClass::kIndependence;
}

// A number field read as the skeleton takes it: blank counts as 0.
long MCFieldNumber(EDialog& dialog, int n) {
  double value = 0;
  if (dialog.GetRealField(n, &value, kNoNumberBound, false, kNoNumberBound) != 0) return 0;
  // The cast drops any fraction, so 12.7 becomes 12.
  return static_cast<long>(value);
}

}  // namespace

platform::DialogTemplate MCWizardDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Monte Carlo/Gibbs Pseudo-code Generator";
  t.rect = {0, 0, 300, 170};
  // The OK and Cancel buttons are listed here because this template is filled in directly and does
  // not go through WizardDialogTemplate, as the nonparametric ones do.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {180, 150, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {240, 150, 50, 14}},
      wizardtemplate::Label(kLoopTypeLabel, "Loop Type", 8, 8, 128),
      {ControlKind::kDropDownList, platform::DialogControlId(kLoopType), "", kStyleNone, {140, 8, 150, 80}},
      wizardtemplate::Label(kLoopVariableLabel, "Loop Variable Name", 8, 26, 128),
      wizardtemplate::Edit(kLoopVariable, 140, 26, 70),
      wizardtemplate::Label(kDrawNameLabel, "Draw Limit Variable Name", 8, 44, 128),
      wizardtemplate::Edit(kDrawName, 140, 44, 70),
      wizardtemplate::Label(kDrawsEquals, "=", 214, 44, 8),
      wizardtemplate::Edit(kDraws, 224, 44, 50),
      wizardtemplate::Label(kBurnNameLabel, "Burn-in Limit Variable Name", 8, 62, 128),
      wizardtemplate::Edit(kBurnName, 140, 62, 70),
      wizardtemplate::Label(kBurnEquals, "=", 214, 62, 8),
      wizardtemplate::Edit(kBurn, 224, 62, 50),
      wizardtemplate::Label(kAcceptNameLabel, "Acceptance Count Variable Name", 8, 80, 128),
      wizardtemplate::Edit(kAcceptName, 140, 80, 70),
      {ControlKind::kCheckBox, platform::DialogControlId(kProgress), "Include Progress Bar?", platform::kStyleAuto, {8, 100, 120, 10}},
      wizardtemplate::Label(kTitleLabel, "Title", 8, 116, 40),
      wizardtemplate::Edit(kTitle, 50, 116, 240),
  };
  return t;
}

MCWizardDialogClass::MCWizardDialogClass(WindowHost& host) : WizardDialogClass(host, Template(), kControls) {}

void MCWizardDialogClass::InitDialog() {
  const MCWizardSettings& saved = SavedMCWizardSettings();
  AddComboItems(kLoopType, kLoopTypeItems);
  SetComboSelection(kLoopType, saved.loopType);
  // The other methods consult this copy and not the list, so it must be set before UpdateControls
  // runs.
  loopType_ = saved.loopType;
  // The names start from these defaults at each opening, because ApplyResults does not store them.
  SetFieldText(kLoopVariable, "DRAW");
  SetFieldText(kDrawName, "NDRAWS");
  SetFieldText(kBurnName, "NBURN");
  SetFieldText(kAcceptName, "ACCEPT");
  SetFieldTextF(kDraws, "%ld", saved.draws);
  SetFieldTextF(kBurn, "%ld", saved.burn);
  SetCheck(kProgress, saved.progress);
  FocusControl(kLoopType);
  UpdateControls();
}

void MCWizardDialogClass::UpdateControls() {
  // Burn-in applies to every type but the simple one, and the acceptance count to the two
  // Metropolis types. Gibbs sampling therefore enables the burn-in fields but not the acceptance
  // name.
  EnableControl(kBurnName, loopType_ != kSimple);
  EnableControl(kBurn, loopType_ != kSimple);
  EnableControl(kAcceptName, IsMetropolis(loopType_));
  EnableControl(kTitle, IsChecked(kProgress) != 0);
}

int MCWizardDialogClass::OnControl(int control, int message, int code) {
  if (control == kLoopType) {
    const int chosen = GetComboSelection(kLoopType);
    // A negative selection means that nothing is chosen, and the previous type then stays in
    // force.
    if (chosen >= 0) loopType_ = chosen;
  } else if (control != kProgress) {
    return 1;
  }
  // Reached for the progress box too, because the title is enabled only while that box is checked.
  // The box has kStyleAuto, so no ToggleCheck is called for it here.
  UpdateControls();
  return 1;
}

int MCWizardDialogClass::Validate() {
  double value = 0;
  // A count of draws must be at least 1, whereas the burn-in below may be 0. Each name is checked
  // as that of an integer variable.
  if (!GetVariableNameField(kLoopVariable, typeid_::kInteger, 1) ||
      !GetVariableNameField(kDrawName, typeid_::kInteger, 1) || GetRealField(kDraws, &value, kNoNumberBound, false, 1) < 0)
    return 0;
  // Fields that the loop type leaves disabled are not checked, so their contents cannot stop the
  // dialog.
  if (loopType_ != kSimple &&
      (!GetVariableNameField(kBurnName, typeid_::kInteger, 1) || GetRealField(kBurn, &value, kNoNumberBound, false, 0) < 0))
    return 0;
  if (IsMetropolis(loopType_) && !GetVariableNameField(kAcceptName, typeid_::kInteger, 1)) return 0;
  return 1;
}

void MCWizardDialogClass::ApplyResults() {
  MCWizardSettings& saved = SavedMCWizardSettings();
  const int type = loopType_;
  saved.loopType = type;
  saved.progress = IsChecked(kProgress);
  const bool progress = saved.progress != 0;
  // Cut to the length limit before it is quoted; without a progress box the title field is not
  // read.
  const std::string title = progress ? FieldText(kTitle).substr(0, kTitleLimit) : std::string();
  // Zeroed, so a name that the loop type does not use stays an empty string.
  char loop[17] = {}, draws[17] = {}, burn[17] = {}, accept[17] = {};
  GetNameField(kLoopVariable, loop, true);
  GetNameField(kDrawName, draws, true);
  saved.draws = MCFieldNumber(*this, kDraws);
  // A simple loop leaves the remembered burn-in count as it was, ready for the next time another
  // type is chosen.
  if (type != kSimple) {
    GetNameField(kBurnName, burn, true);
    saved.burn = MCFieldNumber(*this, kBurn);
  }
  if (IsMetropolis(type)) GetNameField(kAcceptName, accept, true);

  StartWizardLists();
  // References to the shared lists, so what is added here is what WriteInstructionLine sends out,
  // and each list has to be emptied before the next instruction uses it.
  StringArray& options = WizardOptions();
  StringArray& parameters = WizardParameters();
  BeginInsertion();
  // With the default name and 1000 entered, this gives NDRAWS=1000. The rest of the skeleton
  // refers to the variable by name, so the number appears in this one place.
  parameters.AddFormat("%s=%ld", draws, saved.draws);
  WriteInstructionLine("COMPUTE", nullptr, &parameters, 0);
  if (type != kSimple) {
    parameters.Clear();
    parameters.AddFormat("%s=%ld", burn, saved.burn);
    WriteInstructionLine("COMPUTE", nullptr, &parameters, 0);
  }
  WriteTextLine("\n", 0);
  WriteTextLine("Do any calculations that aren't specific to a draw.", 0);
  WriteTextLine("Initialize anything needed for holding results of draws", 0);
  if (type == kGibbs) {
    // Text passed to InsertSkeletonLine carries its own line end and, for a comment, its own star.
    InsertSkeletonLine(*this, 0, "* Create and save the initial values for the parameters\n");
  } else if (IsMetropolis(type)) {
    WriteTextLine("Create and save the initial values for the parameters", 0);
    WriteTextLine("Compute and save the log likelihood/posterior at the initial values", 0);
    if (type == kIndependence) WriteTextLine("Compute and save the log kernel for the draw density at the initial values", 0);
    InsertSkeletonLine(*this, 0, "*\n");
    parameters.Clear();
    // The counter has to be zero before the loop, since the acceptance step in the body adds to
    // it.
    parameters.AddFormat("%s=0", accept);
    WriteInstructionLine("COMPUTE", nullptr, &parameters, 0);
  }
  InsertSkeletonLine(*this, 0, "*\n");

  if (progress) {
    parameters.Clear();
    options.Add("ACTION=DEFINE,PROGRESS");
    // The bar takes the same bounds as the DO loop below, so the loop variable can be passed as
    // the current position without conversion.
    if (type != kSimple) options.AddFormat("LOWER=-%s", burn);
    else options.Add("LOWER=1");
    options.AddFormat("UPPER=%s", draws);
    parameters.Add(("\"" + title + "\"").c_str());
    WriteInstructionLine("INFOBOX", &options, &parameters, 0);
  }
  // Starts both lists afresh, so the INFOBOX options and title do not carry over into the later
  // instructions.
  StartWizardLists();
  // With a burn-in of 100 and 1000 draws the loop runs from -100 to 1000. The 101 passes from -100
  // to 0 are burn-in, and the first kept draw is entry 1.
  if (type != kSimple) parameters.AddFormat("%s=-%s,%s", loop, burn, draws);
  else parameters.AddFormat("%s=1,%s", loop, draws);
  WriteInstructionLine("DO", nullptr, &parameters, 0);
  InsertSkeletonLine(*this, 1, "*\n");

  switch (type) {
    case kSimple: WriteTextLine("Do new draw from distribution", 1); break;
    case kGibbs: WriteTextLine("Draw each subset of parameters conditional on the others", 1); break;
    case kRandomWalk: WriteTextLine("Draw increment for candidate and add to current draw", 1); break;
    // The remaining type is the independence chain, whose draw density enters the acceptance
    // probability, so its log kernel has to be saved with each candidate.
    default: WriteTextLine("Draw candidate and save log kernel of draw density", 1); break;
  }
  if (IsMetropolis(type)) {
    WriteTextLine("Compute log likelihood/log posterior at candidate", 1);
    WriteTextLine(type == kIndependence ? "Compute P(acceptance) from log likelihoods/posteriors and log kernels"
                                        : "Compute P(acceptance) from log likelihoods/posteriors",
                  1);
    WriteTextLine("Do Metropolis Test (see if %ranflip(P(acceptance)) is 1)", 1);
    WriteTextLine("If accept candidate", 1);
    WriteTextLine("1. Add one to the number of acceptances(jumps)", 1);
    WriteTextLine("2. Save the candidate as the new draw", 1);
    WriteTextLine("3. Save the log likelihood/log posterior", 1);
    if (type == kIndependence) WriteTextLine("4. Save the log kernel of the draw for the candidate", 1);
  }
  WriteTextLine("\n", 1);
  // The DO bounds are still in the list and would otherwise appear in the next INFOBOX line.
  parameters.Clear();

  if (progress) {
    options.AddFormat("CURRENT=%s", loop);
    if (IsMetropolis(type)) {
      const std::string l = loop, b = burn, a = accept;
      // Shows the percentage accepted so far. The divisor is the number of passes including the
      // current one: with a burn-in of 100, entry -100 gives 1 and entry 0 gives 101, so it is not
      // zero on the first pass. The text is joined by hand because AddFormat would take the %s at
      // the start of %strval as a placeholder.
      parameters.Add(("%strval(100.0*" + a + "/(" + l + "+" + b + "+1),\"##.##\")").c_str());
    }
    WriteInstructionLine("INFOBOX", &options, &parameters, 1);
    WriteTextLine("\n", 1);
  }
  StartWizardLists();
  // Skips the bookkeeping for burn-in passes, so only entries from 1 on are saved. It follows the
  // progress update, which therefore still runs during burn-in. A simple loop starts at 1 and
  // needs no test.
  if (type != kSimple) {
    parameters.AddFormat("%s<=0", loop);
    WriteInstructionLine("IF", nullptr, &parameters, 1);
    InsertSkeletonLine(*this, 2, "NEXT\n");
    InsertSkeletonLine(*this, 1, "*\n");
  }
  parameters.Clear();
  // The loop variable completes the comment as its parameter, so the line reads as saving results
  // for entry DRAW when the default name is kept.
  parameters.Add(loop);
  WriteInstructionLine("* Do bookkeeping here. Save results for entry", nullptr, &parameters, 1);
  InsertSkeletonLine(*this, 1, "*\n");
  StartWizardLists();
  WriteInstructionLine("END DO", nullptr, nullptr, 0);
  // Written after END DO at the outer level, so the box opened before the loop is removed once,
  // when the loop has finished.
  if (progress) InsertSkeletonLine(*this, 0, "INFOBOX(ACTION=REMOVE)\n");
  EndInsertion();
}

int MCWizardDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kMonteCarloLoop, context, topic);
}

void RunMCWizard(WindowHost& host) { RunWizardDialog<MCWizardDialogClass>(host); }
