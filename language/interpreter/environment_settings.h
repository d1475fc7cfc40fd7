#pragma once
// The environment settings of the ENV instruction: units for data, copy
// and plot files, the default folder, the output width, input echo, the
// message mode, graph output and the start-up program file. They last
// for the rest of the run.
#include <string>

#include "graphics/settings/graph_save_settings.h"

class TextSource;

// Parses the settings in `text` (blanks, commas or slashes between them):
// the text is pushed back into the current source and read from there up
// to the newline that ends it. A word that is no keyword is ignored.
void ParseEnvironmentSettings(const std::string& text);

// The text value of a setting: up to the matching quote when it starts
// with one, else up to a blank, a control character or one of
// "[]|<>+=;, (the terminator is consumed).
std::string ReadSettingText(TextSource& source);

// Opens a native data file for editing (the setting ZOL=file); the data
// instructions install it. Without one the setting is error 1030.
using DataFileOpener = void (*)(const std::string& name);
void SetDataFileOpener(DataFileOpener opener);
