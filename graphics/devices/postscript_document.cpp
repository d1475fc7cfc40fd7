/*
 * Builds the text that surrounds an EPS picture: a header made from the extent gathered in a
 * PostScriptBox, and run-time files appended whole to a string. The box has to be widened with the
 * drawing's points before a header with a bounding box is asked for; without the box the header
 * ends after the date.
 */
#include "graphics/devices/postscript_document.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/io/durable_file.h"
#include "core/io/runtime_file.h"
#include "core/messages/errors.h"

void PostScriptBox::Widen(double x, double y) {
  // The first point sets all four limits, since the zeros of an empty box would otherwise pull the
  // origin into the extent.
  if (empty) {
    minX = maxX = x;
    minY = maxY = y;
    empty = false;
    return;
  }
  minX = std::min(minX, x);
  maxX = std::max(maxX, x);
  minY = std::min(minY, y);
  maxY = std::max(maxY, y);
}

std::string PostScriptHeader(bool withBox, const PostScriptBox& box, double f, bool portrait, const std::tm& now) {
  std::string out = "%!PS-Adobe-2.0 EPSF-2.0\n%%Creator: Korvane Pro (32-bit)\n";
  // The time in asctime's form, on a twelve-hour clock.
  std::tm shown = now;
  const bool pm = shown.tm_hour > 11;
  if (pm) shown.tm_hour -= 12;
  char date[64];
  std::strftime(date, sizeof date, "%a %b %e %H:%M:%S", &shown);
  // asctime pads the day with a blank, as %e does.
  out += "%%CreationDate: ";
  out += date;
  out += pm ? " PM\n" : " AM\n";
  if (!withBox) return out;
  const double w = (box.maxX - box.minX) * f;
  const double h = (box.maxY - box.minY) * f;
  char line[256];
  std::snprintf(line, sizeof line, "%%%%BoundingBox: 0 0 %.lf %.lf\n", portrait ? 1.06 * w : 1.06 * h,
                portrait ? 1.06 * h : 1.06 * w);
  out += line;
  // A margin of 3% on each side makes up the 1.06 above. With minX 100, maxX 1100 and f 0.1, w is
  // 100, the portrait box is 106 wide and ZGFHORZ is 3 - 10 = -7.
  const double vertical = 0.03 * h - box.minY * f;
  if (portrait) {
    std::snprintf(line, sizeof line, "/ZGFHORZ %.lf def/ZGFVERT %.lf def/ROTATE 0 def\n", 0.03 * w - box.minX * f,
                  vertical);
  } else {
    std::snprintf(line, sizeof line, "/ZGFHORZ %.lf def/ZGFVERT %.lf def\n", -(box.maxX * f + 0.03 * w), vertical);
  }
  out += line;
  return out;
}

bool CopyResourceFile(const std::string& programFolder, const std::string& name, std::string& out) {
  const std::string path = FindRuntimeFileBeside(programFolder, name);
  if (path.empty()) {
    ReportWarning(1243, name);
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
  if (!file) {
    ReportWarning(1244, path, SystemReason(errno));
    return false;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) out.append(buffer, n);
  if (std::ferror(file.get())) {
    ReportWarning(1245, name);
    return false;
  }
  // A last line without its newline would run into the text appended next.
  if (!out.empty() && out.back() != '\n') out += '\n';
  return true;
}
