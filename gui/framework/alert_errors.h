#pragma once
// Work a window does on the language's behalf: a numbered error it raises
// is shown in the alert box and ends the work, never the window.
#include <functional>

// Runs the work with messages shown in the alert box; false when an error
// ended it.
bool RunShowingErrors(const std::function<void()>& work);
