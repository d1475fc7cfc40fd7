#pragma once
// The menu commands of a program, each declared once by the folder that
// serves it: where its item sits and how it reads, its key, its help page,
// when it is grey and what runs it. The menu bar, the key table with the
// shortcut texts the items show, the routing, the menu states and the help
// the command's dialog opens on F1 are all read from these rows.
//
// A command both programs offer is declared by the framework (what it does,
// its key) and placed by each program (where it sits, how it reads): rows
// of one id merge, and a field given twice with two values is a fault of
// the declarations, thrown at start-up.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/window_system.h"

class EWindowedApplication;

// The rules a program's menu states apply to an item (bits of
// MenuCommand::grey; each program reads those it uses).
namespace greyrule {
inline constexpr unsigned kOfferedWithoutWindows = 1;  // enabled whether or not windows are open
inline constexpr unsigned kNeedsAWindow = 2;           // grey while no window is open
inline constexpr unsigned kWindowEnables = 4;          // grey at each refresh until the active window enables it
inline constexpr unsigned kNeedsReadyInput = 8;        // enabled while the input window takes generated text
inline constexpr unsigned kNeedsIdleInterpreter = 16;  // grey while lines run or wait
inline constexpr unsigned kOfferedAtRefresh = 32;      // enabled again at each refresh
}  // namespace greyrule

// Carries the command out: what the program's DoCommand answers (1 when
// handled).
using MenuCommandAction = int (*)(EWindowedApplication& application, int id);

struct MenuCommand {
  int id = 0;
  // The popup that shows the item, as the path of captions from the bar
  // ("&File", "&File>New"); null when no item shows the command (a key, a
  // pop-up menu's command).
  const char* menu = nullptr;
  // Order in the popup; items (and submenus) whose places differ in the
  // hundreds are parted by a separator.
  int place = 0;
  const char* label = nullptr;  // '&' before the access key
  const char* keys = nullptr;   // the accelerator, shown beside the label
  // The help page (topic) of the dialog the command opens, and the help
  // context number that goes with it (fixed: the help index keys on it, so
  // a value never changes once given); null and 0 for none.
  const char* help = nullptr;
  int context = 0;
  // The program's grey rules (bits the program names); 0 for none.
  unsigned grey = 0;
  MenuCommandAction run = nullptr;  // null: the command is only shown
};

// A popup of the bar (its place orders the bar) or a submenu (its place
// orders it among its parent's items).
struct MenuPopup {
  const char* path = nullptr;
  int place = 0;
};

class MenuCommands {
 public:
  void Add(std::initializer_list<MenuCommand> rows);
  void Add(const MenuCommand& row);
  void AddPopups(std::initializer_list<MenuPopup> popups);

  // The command's row, or null.
  const MenuCommand* Find(int id) const;
  // The help of the command's dialog, as a dialog's GetHelpTopic answers:
  // 1 with the topic and context written when its row names a page, else 0.
  int HelpOf(int id, int* context, const char** topic) const;
  const std::vector<MenuCommand>& Rows() const { return rows_; }

  // The menu bar: popups by place, their items and submenus by place with
  // a separator between hundreds; an item shows its key.
  std::vector<platform::MenuEntry> MenuBar() const;
  // Every key, in the order of the rows.
  std::vector<platform::Accelerator> Keys() const;

 private:
  void AppendPopup(std::vector<platform::MenuEntry>& bar, const std::string& path) const;

  std::vector<MenuCommand> rows_;
  std::vector<MenuPopup> popups_;
};

// The commands the framework serves itself, for any program: Exit, About,
// the Window menu's arrangement, help, and the active window's Close, Save,
// Copy ... with their keys.
void RegisterFrameworkCommands(MenuCommands& commands);
