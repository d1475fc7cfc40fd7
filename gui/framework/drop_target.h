#pragma once
// The target side of a drag between the program's windows: the document
// under the pointer, the one that accepts the drag now (one drag at a
// time, process-wide) with the pointer in its client pixels, the cursor
// that tells the user whether a drop would be taken, and the drop itself
// through the target's notices.
#include "gui/framework/zone_geometry.h"

class EDocument;
class WindowHost;

// The document whose window is under the pointer, with the pointer in
// that window's client pixels; null over anything else.
EDocument* DocumentAtCursor(WindowHost& host, ZonePoint* point);

// Moves the drag to where the pointer is; 1 when it is over a document
// that accepts format from source there (the "DropFiles" cursor), else
// the document is told the pointer position and the cursor is "NoDrops".
int TrackDragOver(WindowHost& host, int format, EDocument* source);

// The drop onto the current target: BeginDrop asks it (0 without one),
// DropItem hands it one item, FinishDrop erases its feedback, ends the
// notices, forgets it and refreshes after the command.
int BeginDrop(int format);
int DropItem(int format, const void* item);
void FinishDrop(WindowHost& host);

// The current target (null: none) and the pointer in its client pixels.
EDocument* CurrentDropTarget();
ZonePoint CurrentDropPoint();
// Forgets the target, as when its window goes.
void ForgetDropTarget(EDocument* document);
