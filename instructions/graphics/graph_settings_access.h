#pragma once
// What the graphics instructions read of settings kept elsewhere: the
// default size and orientation of new graph windows, and the debugging
// switch.

// The default size of a new graph window (0 by 0: no size) and whether it
// is turned to portrait.
void DefaultGraphSize(double& width, double& height, int& portrait);
// The debugging instruction's switch.
bool GraphDebugSwitch();
