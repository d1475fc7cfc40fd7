/*
 * Keeps face names in a growing list whose positions are the indices packed into font specs, so
 * entries must never be moved or removed.
 */
#include "graphics/styles/font_faces.h"

#include <cstring>
#include <vector>

#include "core/messages/errors.h"
#include "graphics/styles/graph_font_spec.h"

namespace {

std::vector<std::string>& Faces() {
  static std::vector<std::string> faces{"Helvetica"};
  return faces;
}

}  // namespace

int FindOrAddFontFace(const char* name) {
  std::vector<std::string>& faces = Faces();
  if (!name) return 0;
  // Cut before the search, so names alike in their first 31 characters share one entry.
  const std::string face(name, strnlen(name, kFontFaceNameLength));
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (faces[i] == face) return static_cast<int>(i);
  // Tested only after the search, so a full table still finds its 16 faces.
  if (faces.size() >= static_cast<std::size_t>(kMaxFontFaces))
    RaiseError(1225, "A graph can use 16 font faces, no more; refused:", face);
  faces.push_back(face);
  return static_cast<int>(faces.size() - 1);
}

std::string GetFontFaceNameByIndex(int index) {
  const std::vector<std::string>& faces = Faces();
  return index >= 0 && static_cast<std::size_t>(index) < faces.size() ? faces[index] : std::string();
}

std::string GetFontFaceName(std::int32_t spec) { return GetFontFaceNameByIndex(GraphFontSpec(spec).FaceIndex()); }
