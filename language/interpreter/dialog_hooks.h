#pragma once
// The dialogs the query, pick-list and user-menu instructions reach through
// the application. Without one nobody answers: a query or a pick list is
// cancelled (result 0) and user menus do nothing.
#include <cstdint>
#include <vector>

class MATRIX;

// Shows the query box with its prompt and initial reply; the box validates
// a reply with ParseQueryReply before it closes. 1 on OK, 0 on Cancel.
using QueryBoxHookFn = int (*)(const char* prompt, const char* initialText, int offerCurrent);

// One item of a pick list: its text (at most 251 characters) and value.
struct SelectItem {
  char text[252];
  std::int32_t value;
};

// Shows the pick list; on OK stores the chosen value in *choice, or with
// `several` the values chosen into `chosen` and their number in *choice.
// 1 on OK, 0 on Cancel; OK with nothing chosen counts as Cancel.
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
