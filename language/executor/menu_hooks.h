#pragma once
// The choice menu that a MENU statement shows, served by the application
// shell. Without one no choice is ever made: the menu is left at once.

struct ChoiceMenuHooks {
  void (*begin)(const char* title) = nullptr;
  void (*add)(const char* label) = nullptr;
  // Shows the menu; returns the number of the chosen item, 0 for none.
  int (*run)(int wait) = nullptr;
};

ChoiceMenuHooks& ChoiceMenu();
// Back to the hooks without a shell.
void ResetChoiceMenuHooks();

// At most this many choices of a MENU are offered.
inline constexpr int kMaxMenuChoices = 12;
