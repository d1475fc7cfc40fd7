#pragma once
// The choice menu of a MENU statement is shown through the window requests
// (core/app/window_requests.h); without a window no choice is ever made
// and the menu is left at once.

// At most this many choices of a MENU are offered.
inline constexpr int kMaxMenuChoices = 12;
