#pragma once
// The menu commands that act on the current text window (the Edit menu's
// line commands, markers and Show Last Error) and the Window and File
// items of the program windows (Use for Input and Output, Create New View,
// Create Scratch Window, Clear Memory).
class ZOLTAppl;

// 1 when the id is one of these commands (done, or nothing to do it on).
int DoProgramWindowCommand(ZOLTAppl& application, int id);
