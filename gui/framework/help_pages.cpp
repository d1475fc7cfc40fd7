/*
 * Opens installed help pages in the browser and reports a missing page, a missing window system or
 * a failed start as an alert.
 */
#include "gui/framework/help_pages.h"

#include "core/app/window_requests.h"
#include "core/io/runtime_file.h"

namespace {

void OpenPage(WindowHost& host, const std::string& page, const std::string& anchor) {
  const std::string path = HelpPagePath(page);
  if (path.empty()) {
    Requests().Alert(("The help page " + page + " is not installed").c_str());
    return;
  }
  // Built up front and captured by copy, so the callback stays valid even when it runs after this
  // function has returned.
  const std::string refused = "The browser could not be started for " + path;
  platform::WindowSystem* system = host.System();
  if (!system) {
    Requests().Alert(refused.c_str());
    return;
  }
  system->OpenUrl("file://" + path + anchor, [refused] { Requests().Alert(refused.c_str()); });
}

}  // namespace

void ShowHelpIndex(WindowHost& host) { OpenPage(host, "index.html", ""); }

void ShowHelpTopic(WindowHost& host, const std::string& topic) {
  // "plot#axes" opens "plot.html" with the anchor "#axes", which keeps its hash.
  const std::size_t hash = topic.find('#');
  if (hash == std::string::npos) OpenPage(host, topic + ".html", "");
  else OpenPage(host, topic.substr(0, hash) + ".html", topic.substr(hash));
}
