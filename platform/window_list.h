#pragma once
// The captions of the frame's list of open document windows (the Window
// menu's last items), which the window systems share.
#include <string>
#include <vector>

namespace platform {

// One caption for each title, in the order given (the windows' opening
// order): "&1 title" to "&9 title", then the titles alone. A title that
// an earlier window of the list already has gets ":2", ":3", ... after it,
// so that windows of one title can be told apart; an ampersand in a title
// is doubled, so it shows and is no access key.
std::vector<std::string> WindowListCaptions(const std::vector<std::string>& titles);

}  // namespace platform
