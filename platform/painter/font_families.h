#pragma once
// The installed font family that stands for a face name graphs use:
// metric-compatible Liberation fonts for the classic faces, DejaVu Sans
// for the rest.
#include <string>
#include <string_view>

std::string FontFamilyForFace(std::string_view face);
