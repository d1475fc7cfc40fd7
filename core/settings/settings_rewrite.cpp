/*
 * Rebuilds a settings text with one section updated, in two passes over its lines. The first finds
 * where the last block of the section starts; the second copies lines to the output, replacing
 * matched values and remembering where the section's content ends. Values that matched no line are
 * inserted at that point once the last block is over, or follow a new header when the section was
 * never seen.
 */
#include "core/settings/settings_rewrite.h"

#include <string_view>
#include <unordered_map>

namespace {

// Without the blanks around it and the line's end.
std::string_view Trim(std::string_view text) {
  constexpr const char* kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The section a header line opens, or false for any other line.
bool SectionHeader(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = line.substr(1, line.size() - 2);
  return true;
}

}  // namespace

std::string RewriteSettingsSection(const std::string& text, const std::string& section, const SettingValues& values) {
  // The keys are views into the strings of values, which must stay unchanged while the index is in
  // use.
  std::unordered_map<std::string_view, std::size_t> index;  // name -> position in values
  for (std::size_t i = 0; i < values.size(); ++i) index.emplace(values[i].first, i);
  std::vector<bool> written(values.size(), false);
  // Added lines follow the text's own style: one CRLF anywhere makes them all end in CRLF.
  const std::string_view newline = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";

  std::string out;
  out.reserve(text.size() + 64 * values.size());
  bool inSection = false, sawSection = false;
  // Kept as an offset, since out may reallocate as it grows.
  std::size_t sectionEnd = std::string::npos;  // where the section's last value line ends in out
  auto addMissing = [&]() {
    std::string lines;
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!written[i]) {
        lines.append(values[i].first).append("=").append(values[i].second).append(newline);
        // Marked so that no value is added twice.
        written[i] = true;
      }
    return lines;
  };

  // A section given more than once gets its new values in its last block.
  std::size_t lastBlock = std::string::npos;
  // Each line is passed with its '\n', so appending every line gives the text back exactly. Only
  // the last may lack one.
  auto forEachLine = [&](auto&& visit) {
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      end = end == std::string::npos ? text.size() : end + 1;
      visit(start, std::string_view(text.data() + start, end - start));
      start = end;
    }
  };
  forEachLine([&](std::size_t start, std::string_view line) {
    std::string_view name;
    if (SectionHeader(line, name) && name == section) lastBlock = start;
  });

  bool finalBlock = false;
  forEachLine([&](std::size_t start, std::string_view line) {
    std::string_view name;
    if (SectionHeader(line, name)) {
      // Goes in before the blank lines that part two sections. For "[A]", "x=1", a blank line and
      // "[B]", with y=2 new in A, sectionEnd is 8, so y=2 lands right after x=1.
      if (inSection && finalBlock) out.insert(sectionEnd, addMissing());
      inSection = name == section;
      finalBlock = start == lastBlock;
      if (inSection) sawSection = true;
      out.append(line);
      sectionEnd = out.size();
      return;
    }
    if (inSection) {
      const std::size_t equals = line.find('=');
      const std::string_view body = Trim(line);
      if (equals != std::string_view::npos && !body.empty() && body[0] != ';' && body[0] != '#') {
        const auto found = index.find(Trim(line.substr(0, equals)));
        if (found != index.end()) {
          const auto& [key, value] = values[found->second];
          written[found->second] = true;
          // An unchanged value keeps its line with its spacing: "x = 1" stays for value 1 but
          // becomes "x=2" for value 2.
          if (Trim(line.substr(equals + 1)) == value) {
            out.append(line);
          } else {
            const bool ended = line.back() == '\n';
            out.append(key).append("=").append(value);
            if (ended) out.append(line.size() >= 2 && line[line.size() - 2] == '\r' ? "\r\n" : "\n");
          }
          sectionEnd = out.size();
          return;
        }
      }
      out.append(line);
      // Blank lines do not move the end, but comments do, so added values follow a trailing
      // comment.
      if (!body.empty()) sectionEnd = out.size();
      return;
    }
    out.append(line);
  });
  if (!out.empty() && out.back() != '\n') {
    // The end must move past the newline added below, or a new value would join the last line: for
    // "[A]\nx=1" it goes from 7 to 8. A section still open here is always the last block.
    if (inSection && sectionEnd == out.size()) sectionEnd += newline.size();
    out.append(newline);
  }
  // A section that ended earlier had its missing values added there.
  if (inSection) out.insert(sectionEnd, addMissing());
  else if (!sawSection) out.append("[").append(section).append("]").append(newline).append(addMissing());
  return out;
}
