#pragma once
// Graph exports drawn by a WMFPlayer: PNG images through the raster
// module and enhanced metafiles through our own writer.
#include <cstdio>
#include <string>

class ZGFPicture;

struct GraphArea {
  int width;
  int height;
};

// Without a window: the picture's size at 96 pixels an inch when it has
// one, else the default frame of 720 x 540.
GraphArea ExportArea(const ZGFPicture& picture);

// Colour mode 1 colour, 0 patterns, 2 the picture's own; play flags as
// GraphPlayer::Play takes them. False, with the reason, when nothing
// complete was written.
bool ExportPng(ZGFPicture& picture, const GraphArea& area, std::FILE* file, int colourMode, int playFlags,
               std::string& reason);
bool ExportMetafile(ZGFPicture& picture, const GraphArea& area, std::FILE* file, int colourMode, int playFlags,
                    std::string& reason);
// The same drawings kept in memory (for the clipboard): the PNG file's
// bytes (false, with the reason, when none could be made) and the
// metafile's records.
bool RenderPng(ZGFPicture& picture, const GraphArea& area, int colourMode, int playFlags, std::string& bytes,
               std::string& reason);
std::string RenderMetafile(ZGFPicture& picture, const GraphArea& area, int colourMode, int playFlags);
