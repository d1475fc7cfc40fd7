#pragma once
// "Paste AND Execute" (Window menu): whether a wizard's text runs as soon
// as it is inserted. On at start, never saved.
class EWindowedApplication;

int& PasteAndExecute();
// Flips the state and the menu item's check mark.
void TogglePasteAndExecute(EWindowedApplication& application);
// The check mark as the state stands (menu states).
void ShowPasteAndExecuteMark(EWindowedApplication& application);

// The Window menu's item (its row is the workbench's).
namespace command {
inline constexpr int kPasteAndExecute = 10704;  // Window/Paste AND Execute
}  // namespace command
