#pragma once
// The progress operations behind the application's progress hooks. Each
// works on the calling thread's progress state: levels nest, an inner
// level spanning one step of the level around it, so that nested loops
// move one bar from 0 to 100 %. The first level opens the progress box,
// the last one closed closes it. Every operation but Begin and Reset first
// yields (forced), so a Cancel of the box becomes an interrupt of the
// reporting thread there, after its state was reset.
#include <string>

#include "gui/framework/window_host.h"

void ProgressBegin(WindowHost& host, const char* text);
// The open level's range; an empty or reversed one becomes one step wide
// (5, 5 gives 4..5; 7, 3 gives 6..7).
void ProgressRange(WindowHost& host, double low, double high);
void ProgressStep(WindowHost& host, double value);
// The box's second line.
void ProgressText(WindowHost& host, const char* text);
// Closes the open level; the depth left (-1 when none is open).
int ProgressEnd(WindowHost& host);
// Closes every level and the box.
void ProgressReset(WindowHost& host);
// The indeterminate bar on and off.
void ProgressMarquee(WindowHost& host);
void ProgressMarqueeStop(WindowHost& host);

// The clock the time prediction reads, in seconds; null: the steady clock.
using ProgressClock = double (*)();
void SetProgressClock(ProgressClock clock);

// The time line for a bar at position (1 to 32767) after elapsed seconds.
std::string TimeRemainingText(double position, double elapsed);
