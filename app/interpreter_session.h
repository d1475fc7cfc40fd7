#pragma once
// An interactive session of the interpreter and the waits a running
// program starts for the user.
class ZOLTAppl;

// INPUT reads the KEYBOARD unit and OUTPUT writes SCREEN, both on window
// devices; the language state is fresh; the windows the NEWOUTPUT and
// NEWWIND settings ask for are opened; then the message loop runs with
// the interpreter on its worker until the loop ends (the user quit, or
// Batch Mode stopped the worker). Answers the interactive flag afterwards.
int RunInterpreterSession(ZOLTAppl& application);
// The session's start without its loop: units, language state, windows.
void OpenInterpreterSession(ZOLTAppl& application);

// A running program waits for the user (a user menu, a window it opened
// for editing): the wait count goes up, the input window shows the wait
// and pending output is written. The operation that ends the wait lowers
// the count (ChangeInteractiveWait). Worker thread or GUI thread.
void EnterInteractiveWait();
