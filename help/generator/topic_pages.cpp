/*
 * Writes a page for each topic and, in the same pass, builds the list that links to them under
 * family headings. A failed write is recorded and the remaining pages are still attempted.
 */
#include "help/generator/topic_pages.h"

#include "help/generator/html_page.h"

bool WriteTopicPages(const std::string& folder, const std::vector<ProseEntry>& topics,
                     std::vector<std::string>& problems) {
  std::string index = PageHead("Windows and dialogs") + "<h1>Windows and dialogs</h1>\n"
                      "<p>F1 in a window or dialog opens its page; Help, Contents opens the contents.</p>\n";
  std::string family;
  for (const ProseEntry& t : topics) {
    // A heading starts whenever the title differs from the previous topic's, so topics of one
    // family must be adjacent or its heading appears twice.
    if (t.familyTitle != family) {
      index += std::string(family.empty() ? "" : "</ul>\n") + "<h2>" + EscapeHtml(t.familyTitle) + "</h2>\n<ul>\n";
      family = t.familyTitle;
    }
    index += "<li><a href=\"" + t.key + ".html\">" + EscapeHtml(t.name) + "</a></li>\n";
    std::string html = PageHead(t.name) + "<h1>" + EscapeHtml(t.name) + "</h1>\n<p>" + EscapeHtml(t.description) + "</p>\n";
    // Inserted without escaping, unlike the name and description, so markup in it reaches the
    // page.
    if (!t.sets.empty()) html += "<p>See also: " + t.sets + "</p>\n";
    if (!WritePage(folder + "/" + t.key + ".html", html + PageFoot())) problems.push_back("cannot write " + t.key);
  }
  index += std::string(family.empty() ? "" : "</ul>\n") + PageFoot();
  if (!WritePage(folder + "/windows.html", index)) problems.push_back("cannot write windows.html");
  return problems.empty();
}
