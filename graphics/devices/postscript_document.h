#pragma once
// The parts of an EPS document around its pages: the header with the
// bounding box and origin that the measuring pass found, and the prolog
// and epilog copied from the run-time files.
#include <ctime>
#include <string>

// The drawing's extent in device units.
struct PostScriptBox {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  void Widen(double x, double y);
};

// "%!PS-Adobe..." with creator and date; with the box (the writing pass)
// the bounding box, ZGFHORZ and ZGFVERT, and ROTATE 0 for a portrait page.
std::string PostScriptHeader(bool withBox, const PostScriptBox& box, double pageFactor, bool portrait,
                             const std::tm& now);
// Appends the run-time file (prolog.pst, postlog.pst) found beside the
// program folder; false, with a numbered warning, when it is missing or
// unreadable.
bool CopyResourceFile(const std::string& programFolder, const std::string& name, std::string& out);
