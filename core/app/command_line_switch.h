#pragma once
// The switch rule of both programs' command lines: a word is a switch
// when it starts with '-' (and has more), or with '/' when it holds no
// other '/' and names no existing path.
#include <string>

bool IsCommandLineSwitch(const std::string& word);
