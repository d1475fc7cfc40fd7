#pragma once
// Shows a link in the user's web browser.
#include <string>

// Runs xdg-open with the address as its one argument (no shell reads it)
// and returns at once, without waiting for the browser. 1 when the
// program was started, 0 when it could not be.
int OpenInBrowser(const std::string& url);
