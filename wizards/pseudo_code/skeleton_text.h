#pragma once
// Fixed lines of the program skeletons, inserted unchanged after the
// given number of indenting steps.
#include <string_view>

class WizardText;

void InsertSkeletonLine(WizardText& text, int level, std::string_view line);
