#pragma once
// The dialogs the query, pick-list and user-menu instructions reach through
// the application. The query box and the pick list are window requests
// (core/app/window_requests.h): without a window nobody answers, and a
// query or a pick list is cancelled (result 0). User menus do nothing
// until the shell installs them.
#include <cstdint>
#include <vector>

#include "core/app/window_requests.h"

class MATRIX;

// Shows the query box with its prompt and initial reply; the box validates
// a reply with ParseQueryReply before it closes. 1 on OK, 0 on Cancel.
using QueryBoxHookFn = int (*)(const char* prompt, const char* initialText, int offerCurrent);

// Shows the pick list; on OK stores the chosen value in *choice, or with
// `several` the values chosen into `chosen` (dimensioned to their number)
// and their number in *choice. 1 on OK, 0 on Cancel; OK with nothing
// chosen counts as Cancel.
using SelectListHookFn = int (*)(const char* prompt, const std::vector<SelectItem>& items, std::int32_t* choice,
                                 MATRIX* chosen, int several);

struct UserMenuHooks {
  void (*define)(const char* title, std::int32_t id) = nullptr;
  void (*addItem)(std::int32_t item, const char* text) = nullptr;
  void (*modifyItem)(std::int32_t item, const char* text, int enable, int check) = nullptr;
  void (*run)() = nullptr;
  void (*remove)(std::int32_t id) = nullptr;
};

extern QueryBoxHookFn QueryBoxHook;
extern SelectListHookFn SelectListHook;
UserMenuHooks& UserMenu();
