/*
 * Builds the captions in one pass, numbering repeated titles by a running count and access keys by
 * list position.
 */
#include "platform/window_list.h"

#include <map>

namespace platform {

namespace {

// The items "&1" to "&9" carry an access key.
constexpr std::size_t kKeyedItems = 9;

std::string DoubledAmpersands(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace

std::vector<std::string> WindowListCaptions(const std::vector<std::string>& titles) {
  std::vector<std::string> captions;
  std::map<std::string, int> seen;
  for (const std::string& title : titles) {
    const int n = ++seen[title];
    std::string caption = DoubledAmpersands(title);
    if (n > 1) caption += ":" + std::to_string(n);
    // The key's ampersand is added after the title's are doubled, else it would show as text: a
    // second "A&B" in second place becomes "&2 A&&B:2".
    if (captions.size() < kKeyedItems) caption = "&" + std::to_string(captions.size() + 1) + " " + caption;
    captions.push_back(std::move(caption));
  }
  return captions;
}

}  // namespace platform
