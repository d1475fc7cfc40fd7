#pragma once
// The font dialogs of the graph windows and the program editor.
#include <cstdint>
#include <functional>

#include "platform/common_dialogs.h"

// The font a graph font spec names: its face from the face table, its
// size, bold and italic.
platform::FontChoice GraphFontSpecToFont(std::int32_t spec);
// The font dialog started from the spec; on OK the callback gets the new
// spec (size kept within 4..127 points, bits 10-11 carried over) and its
// result is returned; 0 when cancelled.
int ChooseGraphFont(const std::function<int(std::int32_t spec)>& callback, std::int32_t spec);
// The font dialog over fixed-pitch fonts only, started from `font`; on OK
// `font` is the choice and the result its size in whole points; 0 when
// cancelled (font unchanged).
int ChooseEditorFont(platform::FontChoice& font);
