#pragma once
// The program's own menu commands: new windows, Open, Preferences, the
// variable lists, the data browsers, the Edit menu's line commands and the
// Window menu's input, output and closing commands, each row with its
// place, label, key, grey rule and action.
class MenuCommands;

void RegisterProgramCommands(MenuCommands& commands);
// The program carries the command out (a row with an action).
bool ProgramCommandAvailable(int id);

// The ids from the first to the last program command are the program's
// alone; the framework's commands lie outside them, as do the few rows of
// the table below the first (Open, a new editor, the current window's).
inline constexpr int kFirstProgramCommand = 10100;
inline constexpr int kLastProgramCommand = 10999;
