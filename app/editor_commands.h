#pragma once
// The menu commands that act on the current text window (the Edit menu's
// line commands, Select to Top and the marker) and the Window menu's new
// program windows (Create New View, Create Scratch Window).
class ZOLTAppl;

// 1 when the id is one of these commands (done, or nothing to do it on).
int DoProgramWindowCommand(ZOLTAppl& application, int id);
