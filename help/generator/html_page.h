#pragma once
// The frame every generated help page shares: one style sheet, a line of
// links back to the contents, plain HTML that reads as text too.
#include <string>

std::string EscapeHtml(const std::string& text);
// Prose as HTML: escaped, and each phrase that names a topic page linked
// to it ("picture code" to the page on picture codes).
std::string ProseHtml(const std::string& text);
std::string PageHead(const std::string& title);
std::string PageFoot();
// Writes the page, replacing the file; false when it cannot be written.
bool WritePage(const std::string& path, const std::string& html);
