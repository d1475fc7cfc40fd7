#pragma once
// What every wizard sets up alike: the one copy of the values it keeps from
// its last OK while the program runs, and the modal run of its dialog that
// a menu command starts. A wizard names only what is its own:
//   inline constexpr auto& SavedVARSettings = SavedWizardSettings<VARSettings>;
//   void RunVARWizard(WindowHost& host) { RunWizardDialog<VARDialogClass>(host); }
class WindowHost;

// A wizard's kept values, made by their defaults at first use; one copy for
// each type.
template <class Settings>
Settings& SavedWizardSettings() {
  static Settings settings;
  return settings;
}

// Shows the wizard's dialog on the host until OK or Cancel.
template <class Dialog>
void RunWizardDialog(WindowHost& host) {
  Dialog wizard(host);
  wizard.RunModal();
}
