#pragma once
// The dialogs and menus the language reaches through its hooks: the QUERY
// box "User Query", the MENU block's "Choose Action", the user menus of
// USERMENU (items 30001 + 100 x menu + item) and the break question. The
// hooks run on the interpreter's thread; their dialogs and menus are made
// on the GUI thread while it waits.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs.h"

class EWindowedApplication;
namespace platform {
class WindowSystem;
}

// The first command id of user-menu items; a menu holds at most 30 items
// (separators included) and at most 8 menus exist at once.
inline constexpr int kFirstUserMenuCommand = 30001;
inline constexpr int kLastUserMenuCommand = 31000;
inline constexpr int kUserMenuSlots = 8;
inline constexpr int kUserMenuItems = 30;

// Installs the user-menu hooks and the reset that removes user menus.
void InstallInterpreterHooks(EWindowedApplication& application);

// The "User Query" box for a prompt: the prompt in lines of 60 (their
// number in lines), the reply field beside a short one or below.
platform::DialogTemplate UserQueryTemplate(platform::WindowSystem& system, const char* prompt, int& lines);
// QUERY: the prompt broken into lines of 60, an edit field; OK parses the
// reply into the query's variables and stays open while it is refused.
// 1 on OK, 0 on Cancel.
int RunUserQuery(EWindowedApplication& application, const char* prompt, const char* initialText,
                 int showInitial);
// The MENU block's choice: its title, a radio button per choice (the
// default, from 1, selected; 0 the first). The choice from 1, 0 on Cancel.
int RunChoiceMenu(EWindowedApplication& application, const std::string& title,
                  const std::vector<std::string>& choices, int defaultChoice);
// The break question of the Execute button: always a break (1).
int ConfirmBreak();

// USERMENU. Define raises 1961 when 8 menus exist, AddItem 1962 when the
// menu holds 30 items.
void UserMenuDefine(const char* title, std::int32_t key);
void UserMenuAddItem(std::int32_t value, const char* text);
void UserMenuModifyItem(std::int32_t value, const char* text, int enable, int check);
void UserMenuRun();
void UserMenuRemove(std::int32_t key);
// The person chose item n = command id - 30001 (GUI thread): the wait
// ends and %MENUCHOICE takes the item's value.
void UserMenuChoose(int n);
// The user menus' check marks shown again on the application's bar (GUI
// thread): a menu bar set anew shows none.
void ShowUserMenuChecks(EWindowedApplication& application);
