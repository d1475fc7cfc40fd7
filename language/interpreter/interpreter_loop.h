#pragma once
// The interpreter loop: reads and runs one statement after another from
// the current source until the stop flag is set; every error unwinds to it.

// Makes the source stack, the base option and parameter arrays, and
// installs the interpreter's link to the message system. Once, at start-up.
void InitInterpreter();
// A fresh language state for a new session: new type and symbol tables;
// the next step reads the start-up file and applies the command line's
// definitions.
void ResetLanguageState();
// Called at the end of every reset of the language state (forget false)
// and when the tables are forgotten before permanent memory goes (true).
void SetLanguageResetHook(void (*hook)(bool forget));
// Drops the graph an instruction was building when an error or a full
// reset abandons it half way; the application installs it (none: there
// is nothing to drop).
void SetUnfinishedGraphHook(void (*release)());
void DropUnfinishedGraph();
// Drops the session's type and symbol tables without releasing them: the
// full reset releases all permanent memory at once.
void ForgetLanguageTables();
// The loop. In batch mode the first error ends it.
void RunInterpreter();
// Reads and runs one statement.
void InteractiveStep();
// Reads and runs statements of the sources pushed above `entry` (a
// SOURCE inside a call) until `entry` is on top again, the stop flag is
// set or `entry` has left the stack; the caller's temporary memory stays.
class ESource;
void RunSourcesAbove(const ESource* entry);
// Restores a usable state after an error: the sources above the base
// entry are popped.
void RecoverFromError();
