#pragma once
// The program's own menu commands, which the dispatch runs once the
// framework has passed an id by: new windows, Open, Preferences, the
// wizards, the variable lists, the Edit menu's line commands and the Window
// menu's input, output and closing commands. One table row per command id.
class ZOLTAppl;

// Runs the program command of the id: 1 when it ran, 0 when the id has no
// row or names a wizard that is not part of the program.
int DoProgramCommand(ZOLTAppl& application, int id);
// The id has a row whose target is part of the program (for a wizard: a
// wizard answers the id).
bool ProgramCommandAvailable(int id);

// The ids from the first to the last program command are the program's
// alone; the framework's commands lie outside them, as do the few rows of
// the table below the first (Open, a new editor, the current window's).
inline constexpr int kFirstProgramCommand = 10100;
inline constexpr int kLastProgramCommand = 10999;
