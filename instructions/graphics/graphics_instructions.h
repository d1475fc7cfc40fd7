#pragma once
// The graphics instructions.

// Adds them to the instruction table; their handlers are not built yet.
void RegisterGraphicsInstructions();
