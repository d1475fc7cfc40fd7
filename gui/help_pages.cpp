/*
 * Finds a help page on disk and asks the windowed application's system to open it. Both public
 * calls go through OpenPage, which alerts the user when the page is missing or cannot be opened.
 */
#include "gui/help_pages.h"

#include <filesystem>

#include "core/app/framework_hooks.h"
#include "gui/windowed_application.h"
#include "platform/qt_module.h"

std::string HelpPagePath(const std::string& page) {
  const std::string folder = platform::ProgramFolder();
  for (const std::string& candidate : {folder + "/help/" + page, folder + "/../share/zolt/help/" + page}) {
    std::error_code error;
    // With an error code given, a path that cannot be examined counts as no file instead of
    // throwing.
    if (std::filesystem::is_regular_file(candidate, error))
      return std::filesystem::weakly_canonical(candidate, error).string();
  }
  return {};
}

namespace {

void OpenPage(const std::string& page, const std::string& anchor) {
  const std::string path = HelpPagePath(page);
  if (path.empty()) {
    AlertHook(("The help page " + page + " is not installed").c_str());
    return;
  }
  EWindowedApplication* app = EWindowedApplication::Windowed();
  if (!app || !app->System() || !app->System()->OpenUrl("file://" + path + anchor))
    AlertHook(("The browser could not be started for " + path).c_str());
}

}  // namespace

void ShowHelpIndex() { OpenPage("index.html", ""); }

void ShowHelpTopic(const std::string& topic) {
  const std::size_t hash = topic.find('#');
  // "graphs#axes" becomes "graphs.html" and "#axes"; the anchor keeps its hash because OpenPage
  // appends it unchanged.
  if (hash == std::string::npos) OpenPage(topic + ".html", "");
  else OpenPage(topic.substr(0, hash) + ".html", topic.substr(hash));
}
