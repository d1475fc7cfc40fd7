/*
 * Builds the pieces of a help page as strings and writes the finished page to disk. A page is
 * PageHead, a body and PageFoot joined and handed to WritePage; PageHead escapes its title itself,
 * while body text goes through EscapeHtml or ProseHtml first.
 */
#include "help/generator/html_page.h"

#include <fstream>

std::string EscapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ProseHtml(const std::string& text) {
  static const struct {
    const char* phrase;
    const char* page;
  } kTopics[] = {{"picture code", "picture-codes.html"}};
  // Escaping comes first, so the markup of the links added below stays as it is.
  std::string html = EscapeHtml(text);
  for (const auto& topic : kTopics) {
    const std::string phrase = topic.phrase;
    const std::string link = "<a href=\"" + std::string(topic.page) + "\">" + phrase + "</a>";
    // The search resumes behind the inserted link: its text holds the phrase again, so going on
    // from its start would never end.
    for (std::size_t at = html.find(phrase); at != std::string::npos; at = html.find(phrase, at + link.size())) {
      html.replace(at, phrase.size(), link);
    }
  }
  return html;
}

std::string PageHead(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + EscapeHtml(title) +
         " - ZOLT help</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n"
         "<p class=\"nav\"><a href=\"index.html\">Contents</a> | <a href=\"instructions.html\">Instructions</a> | "
         "<a href=\"functions.html\">Functions</a> | <a href=\"windows.html\">Windows and dialogs</a></p>\n";
}

std::string PageFoot() { return "</body>\n</html>\n"; }

bool WritePage(const std::string& path, const std::string& html) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << html;
  // Closing flushes the buffer, so a late write error still shows in the result.
  out.close();
  return static_cast<bool>(out);
}
