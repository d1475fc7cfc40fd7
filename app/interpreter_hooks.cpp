/*
 * Puts the interpreter's questions and user menus on the screen: each hook hands its window work
 * to the GUI thread through GuiCalls::Call and returns the answer to the interpreter. The two
 * dialogs are laid out by a template builder, run modally and read back as an int. User menus live
 * in one static table of slots; defining, adding to or removing a menu changes the table and then
 * rebuilds the tail of the menu bar from it. InstallInterpreterHooks has to come first, since the
 * menu functions do nothing until it has stored the application. UserMenuRun starts a wait, which
 * UserMenuChoose or a removal of all menus ends.
 */
#include "app/interpreter_hooks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/interpreter_session.h"
#include "app/program_text_document.h"
#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/text/string_helpers.h"
#include "gui/framework/dialog.h"
#include "gui/framework/dialog_template_builder.h"
#include "gui/framework/windowed_application.h"
#include "language/dialogs/query_reply.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/dialog_hooks.h"
#include "language/interpreter/run_state.h"
#include "language/values/symbols.h"
#include "platform/gui_calls.h"

namespace {

// The QUERY box breaks its prompt into lines of this many characters; a
// shorter prompt than kQueryShortPrompt puts the field beside it.
constexpr int kQueryLineWidth = 60;
// A prompt of 29 characters still has the field beside it; one of 30 puts the field in a new
// section.
constexpr std::size_t kQueryShortPrompt = 30;
constexpr int kQueryFieldWidth = 40;
constexpr int kQueryReplyCharacters = 256;
// Errors of a USERMENU beyond the table.
constexpr int kTooManyUserMenusError = 1961;
constexpr int kTooManyUserMenuItemsError = 1962;

EWindowedApplication* hookApplication = nullptr;

// False before InstallInterpreterHooks and while the application has no window system. The hooks
// that draw test this first, because they dereference both pointers afterwards.
bool HookWindowsShown() { return hookApplication && hookApplication->System(); }

// Pending output shows before the program asks.
void FlushOutputWindows(int closeStep) {
  hookApplication->Documents().Broadcast(ProgramTextDocument::kFlushNotice, closeStep);
}

// The reply field is the last control, so the control count passed in is also its number: a prompt
// of two lines gives OK 1, Cancel 2, text 3 and 4, field 5. A caller that adds controls after the
// field would break this.
class QueryDialogClass : public EDialog {
 public:
  QueryDialogClass(WindowHost& host, platform::DialogTemplate dialog, int controls, std::string initial, bool show)
      : EDialog(host, std::move(dialog), controls), field_(controls), initial_(std::move(initial)), show_(show) {}

  void InitDialog() override {
    if (show_) SetFieldText(field_, initial_.c_str());
    // The range reaches past the longest reply read, so the whole initial text is selected and the
    // first key typed replaces it.
    SelectFieldText(field_, 0, 32767);
    FocusControl(field_);
  }

  // Returning 0 keeps the box open with the refused reply selected for retyping; 1 accepts it.
  // ParseQueryReply has already stored the values by then, so RunUserQuery only has to report the
  // button.
  int Validate() override {
    char reply[kQueryReplyCharacters + 1] = {};
    GetFieldText(field_, reply, kQueryReplyCharacters);
    // An empty reply counts as blank too, since all_of is true for an empty range. The alert is
    // for blank replies only, and the test below then skips the parser.
    const bool blank = std::all_of(reply, reply + std::strlen(reply), [](char c) { return c == ' ' || c == '\t'; });
    if (blank) Requests().Alert("Please enter value into the text box.\nUse Cancel if you want to skip");
    // The reply is parsed into the query's variables while the
    // interpreter waits for this box.
    if (blank || !ParseQueryReply(reply)) {
      SelectFieldText(field_, 0, 32767);
      FocusControl(field_);
      return 0;
    }
    return 1;
  }

 private:
  int field_;
  std::string initial_;
  bool show_;
};

// Controls of "Choose Action": OK, Cancel, the title, then the choices.
constexpr int kFirstChoiceControl = 4;

// Choice k, from 0, is control 4 + k, so three choices are controls 4 to 6 and the dialog has 3 +
// 4 - 1 = 6 controls. The caller must add the choices last and in order.
class ModalMenuClass : public EDialog {
 public:
  ModalMenuClass(WindowHost& host, platform::DialogTemplate dialog, int choices, int selected)
      : EDialog(host, std::move(dialog), choices + kFirstChoiceControl - 1), choices_(choices), selected_(selected) {}

  void InitDialog() override {
    SetRadioGroup(kFirstChoiceControl, choices_, selected_);
    FocusControl(kFirstChoiceControl);
  }
  int OnControl(int control, int message, int code) override {
    if (control >= kFirstChoiceControl && control < kFirstChoiceControl + choices_) {
      // The choice is recorded at each click, so Selected can be read after the dialog has closed
      // without asking its controls.
      selected_ = control - kFirstChoiceControl;
      SetRadioGroup(kFirstChoiceControl, choices_, selected_);
    }
    return 1;
  }
  int Selected() const { return selected_; }

 private:
  int choices_;
  int selected_;
};

// ---- User menus.

struct UserMenuRecord {
  bool inUse = false;
  std::int32_t key = 0;
  int position = 0;  // order among the user menus on the bar
  std::string title;
  std::vector<platform::MenuEntry> items;
  // Runs parallel to items: entry k of both belongs to the same item, and separators fill a place
  // in both. UserMenuChoose looks up the value by the item number in the command id, so the two
  // must grow together.
  std::vector<std::int32_t> values;
  // Check marks are no part of the menu data: a bar set again shows them
  // from here.
  std::vector<int> checkedIds;
};

struct UserMenuTable {
  std::array<UserMenuRecord, kUserMenuSlots> slots;
  int count = 0;       // the highest slot used plus one
  int defining = -1;   // the slot items are added to
  // Only ever counts up, so a menu placed in a freed slot sorts after those already there. Slot
  // order would put a reused slot 0 back in front.
  int nextPosition = 0;
};

// While there are windows the hooks change this table inside GuiCalls::Call, which keeps the
// changes on the thread where UserMenuChoose reads it.
UserMenuTable& UserMenus() {
  static UserMenuTable table;
  return table;
}

// The top-level popups of the bar: where each starts and ends.
std::vector<std::pair<std::size_t, std::size_t>> TopLevelPopups(const std::vector<platform::MenuEntry>& bar) {
  std::vector<std::pair<std::size_t, std::size_t>> popups;
  for (std::size_t i = 0; i < bar.size();) {
    std::size_t end = i + 1;
    if (bar[i].kind == platform::MenuEntry::kPopup) {
      for (int depth = 1; end < bar.size() && depth > 0; ++end) {
        if (bar[end].kind == platform::MenuEntry::kPopup) ++depth;
        if (bar[end].kind == platform::MenuEntry::kEnd) --depth;
      }
      popups.emplace_back(i, end);
    }
    i = end;
  }
  return popups;
}

// The titles of the user menus at the end of the bar last set.
std::vector<std::string>& UserMenusOnBar() {
  static std::vector<std::string> titles;
  return titles;
}

// The bar: the program's menus, then the user menus in the order they
// were placed (those of the last bar replaced).
void RedrawUserMenus() {
  if (!HookWindowsShown()) return;
  std::vector<platform::MenuEntry> bar = hookApplication->MainMenu();
  std::vector<std::string>& onBar = UserMenusOnBar();
  const auto popups = TopLevelPopups(bar);
  // Only a tail whose captions match the titles put there last time is cut off. With File, Edit,
  // A, B on the bar and A, B remembered, first is 2 and everything from A on goes. If the program
  // has meanwhile set a bar without them, the captions differ and its own menus are all kept.
  std::size_t keep = bar.size();
  if (popups.size() >= onBar.size()) {
    bool ours = true;
    const std::size_t first = popups.size() - onBar.size();
    for (std::size_t k = 0; k < onBar.size() && ours; ++k) ours = bar[popups[first + k].first].caption == onBar[k];
    if (ours && !onBar.empty()) keep = popups[first].first;
  }
  bar.resize(keep);
  std::vector<const UserMenuRecord*> shown;
  for (const UserMenuRecord& r : UserMenus().slots)
    if (r.inUse) shown.push_back(&r);
  std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->position < b->position; });
  onBar.clear();
  for (const UserMenuRecord* r : shown) {
    platform::MenuEntry popup;
    popup.kind = platform::MenuEntry::kPopup;
    popup.caption = r->title;
    bar.push_back(popup);
    bar.insert(bar.end(), r->items.begin(), r->items.end());
    // Without this closing entry the next user menu would be read back by TopLevelPopups as nested
    // in this one, and the comparison above would fail.
    platform::MenuEntry end;
    end.kind = platform::MenuEntry::kEnd;
    bar.push_back(end);
    onBar.push_back(r->title);
  }
  hookApplication->SetMainMenu(bar);
  ShowUserMenuChecks(*hookApplication);
}

// Slot 2, item 5 gives 30001 + 200 + 5 = 30206. The largest id is slot 7, item 29, which is 30730
// and within kLastUserMenuCommand. UserMenuChoose undoes the sum by dividing by 100, so a menu
// must stay below 100 items.
int UserMenuCommand(int slot, std::size_t item) {
  return kFirstUserMenuCommand + 100 * slot + static_cast<int>(item);
}

// The count is tested because UserMenuRemove(0) also lowers a pending wait count when there are no
// menus, which a reset without menus should leave alone.
void RemoveAllUserMenusAtReset() {
  if (UserMenus().count > 0) UserMenuRemove(0);
}

}  // namespace

void ShowUserMenuChecks(EWindowedApplication& application) {
  // Only the application the hooks serve has user menus on its bar.
  if (&application != hookApplication || !application.System()) return;
  for (const UserMenuRecord& r : UserMenus().slots)
    if (r.inUse)
      for (const int id : r.checkedIds) application.System()->CheckMenuItem(application.Frame(), id, true);
}

void InstallInterpreterHooks(EWindowedApplication& application) {
  hookApplication = &application;
  UserMenuHooks& hooks = UserMenu();
  hooks.define = UserMenuDefine;
  hooks.addItem = UserMenuAddItem;
  hooks.modifyItem = UserMenuModifyItem;
  hooks.run = UserMenuRun;
  hooks.remove = UserMenuRemove;
  // A second call moves the hooks to another application, but the reset hook is added once only,
  // or each reset would run the removal several times.
  static bool resetHookAdded = false;
  if (!resetHookAdded) AddSessionResetHook(RemoveAllUserMenusAtReset);
  resetHookAdded = true;
}

platform::DialogTemplate UserQueryTemplate(platform::WindowSystem& system, const char* prompt, int& lines) {
  DialogTemplateBuilder b(system.Measurer(), system.PixelsPerInch());
  b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "OK");
  b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "Cancel");
  lines = 0;
  const bool hasPrompt = prompt && *prompt;
  if (hasPrompt) {
    std::string broken;
    BreakIntoLines(prompt, broken, kQueryLineWidth);
    std::size_t from = 0;
    for (;;) {
      const std::size_t to = broken.find('\n', from);
      // On the last line to is npos; substr cuts the oversized length down to the rest of the
      // text, and the loop ends after that line is added.
      b.AddControl(TemplateControlType::kStaticText, 0, 0, broken.substr(from, to - from).c_str());
      ++lines;
      if (to == std::string::npos) break;
      from = to + 1;
    }
  } else {
    b.AddControl(TemplateControlType::kStaticText, 0, 0, "Enter Information");
    lines = 1;
  }
  const int flags = hasPrompt && std::strlen(prompt) < kQueryShortPrompt ? kBesideCentred : kNewSection;
  b.AddSizedControl(TemplateControlType::kEdit, flags, kQueryFieldWidth, 1);
  b.Layout();
  return b.BuildTemplate("User Query");
}

int RunUserQuery(EWindowedApplication& application, const char* prompt, const char* initialText, int showInitial) {
  if (!application.System()) return 0;
  int result = 0;
  platform::GuiCalls::Instance().Call([&] {
    application.Documents().Broadcast(ProgramTextDocument::kFlushNotice, 0);
    int lines = 0;
    const platform::DialogTemplate t = UserQueryTemplate(*application.System(), prompt, lines);
    // The 3 stands for OK, Cancel and the reply field, which UserQueryTemplate adds around its
    // text lines; change both together.
    QueryDialogClass dialog(application, t, lines + 3, initialText ? initialText : "", showInitial != 0);
    result = dialog.RunModal();
  });
  return result;
}

int RunChoiceMenu(EWindowedApplication& application, const std::string& title, const std::vector<std::string>& choices,
                  int defaultChoice) {
  if (!application.System() || choices.empty()) return 0;
  int result = 0;
  platform::GuiCalls::Instance().Call([&] {
    platform::WindowSystem& system = *application.System();
    DialogTemplateBuilder b(system.Measurer(), system.PixelsPerInch());
    b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "OK");
    b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "Cancel");
    b.AddControl(TemplateControlType::kStaticText, 0, 0, title.c_str());
    for (std::size_t k = 0; k < choices.size(); ++k)
      b.AddControl(TemplateControlType::kRadioButton, k == 0 ? kNewSection : 0, 0, choices[k].c_str());
    b.Layout();
    application.Documents().Broadcast(ProgramTextDocument::kFlushNotice, 0);
    const int count = static_cast<int>(choices.size());
    // The default counts from 1 and the dialog from 0: of three choices, default 3 selects index
    // 2, while 0 or 5 falls back to index 0. The answer is turned back by adding 1, which leaves 0
    // free to mean Cancel.
    const int selected = defaultChoice >= 1 && defaultChoice <= count ? defaultChoice - 1 : 0;
    ModalMenuClass dialog(application, b.BuildTemplate("Choose Action"), count, selected);
    result = dialog.RunModal() ? dialog.Selected() + 1 : 0;
  });
  return result;
}

int ConfirmBreak() { return 1; }

void UserMenuDefine(const char* title, std::int32_t key) {
  if (!HookWindowsShown()) return;
  platform::GuiCalls::Instance().Call([&] {
    UserMenuTable& t = UserMenus();
    int slot = -1;
    // The key identifies a menu, not its title. A known key reuses its slot and position; only a
    // new key takes the first free slot, and error 1961 is raised when all eight are in use.
    for (int k = 0; k < t.count; ++k)
      if (t.slots[k].inUse && t.slots[k].key == key) slot = k;
    if (slot < 0) {
      for (int k = 0; k < kUserMenuSlots && slot < 0; ++k)
        if (!t.slots[k].inUse) slot = k;
      if (slot < 0) RaiseError(kTooManyUserMenusError, kUserMenuSlots);
      t.slots[slot].position = t.nextPosition++;
      t.count = std::max(t.count, slot + 1);
    }
    // A menu defined again keeps its place on the bar with new items.
    UserMenuRecord& r = t.slots[slot];
    r.inUse = true;
    r.key = key;
    r.title = title ? title : "";
    r.items.clear();
    r.values.clear();
    t.defining = slot;
    RedrawUserMenus();
  });
}

void UserMenuAddItem(std::int32_t value, const char* text) {
  if (!HookWindowsShown()) return;
  platform::GuiCalls::Instance().Call([&] {
    UserMenuTable& t = UserMenus();
    // Items go to the menu defined last. Once that menu has been removed, defining is -1 and
    // further items are dropped without an error.
    if (t.defining < 0 || !t.slots[t.defining].inUse) return;
    UserMenuRecord& r = t.slots[t.defining];
    if (r.values.size() >= static_cast<std::size_t>(kUserMenuItems))
      RaiseError(kTooManyUserMenuItemsError, r.title.c_str(), kUserMenuItems);
    platform::MenuEntry e;
    if (text) {
      // The id comes from the slot and the number of entries so far, separators included, so it
      // must be made before value is pushed below.
      e.id = UserMenuCommand(t.defining, r.values.size());
      e.caption = text;
    } else {
      e.kind = platform::MenuEntry::kSeparator;
    }
    r.items.push_back(e);
    r.values.push_back(value);
    RedrawUserMenus();
  });
}

// Changes the first item that carries the value, looking through the slots in order. A null text
// or a negative enable or check leaves that property as it is, so one call can change just one of
// them.
void UserMenuModifyItem(std::int32_t value, const char* text, int enable, int check) {
  if (!HookWindowsShown()) return;
  platform::GuiCalls::Instance().Call([&] {
    UserMenuTable& t = UserMenus();
    for (int k = 0; k < t.count; ++k) {
      UserMenuRecord& r = t.slots[k];
      if (!r.inUse) continue;
      const auto found = std::find(r.values.begin(), r.values.end(), value);
      if (found == r.values.end()) continue;
      const std::size_t item = static_cast<std::size_t>(found - r.values.begin());
      platform::MenuEntry& e = r.items[item];
      if (e.kind != platform::MenuEntry::kItem) return;
      platform::WindowSystem& system = *hookApplication->System();
      if (text) {
        e.caption = text;
        system.SetMenuItemText(hookApplication->Frame(), e.id, e.caption, "");
      }
      if (enable >= 0) {
        // Caption and enabled state are stored in the entry as well as shown, because the next
        // RedrawUserMenus builds the bar from the entries again.
        e.enabled = enable > 0;
        system.EnableMenuItem(hookApplication->Frame(), e.id, e.enabled);
      }
      if (check >= 0) {
        system.CheckMenuItem(hookApplication->Frame(), e.id, check > 0);
        std::vector<int>& ids = r.checkedIds;
        // The id is taken out before it may be added, so checking an item twice leaves one entry
        // and a single uncheck clears it.
        ids.erase(std::remove(ids.begin(), ids.end(), e.id), ids.end());
        if (check > 0) ids.push_back(e.id);
      }
      return;
    }
  });
}

void UserMenuRun() {
  if (!HookWindowsShown() || !RunState().interactiveFlag) return;
  bool any = false;
  platform::GuiCalls::Instance().Call([&] {
    for (const UserMenuRecord& r : UserMenus().slots) any = any || r.inUse;
    if (any) FlushOutputWindows(1);
  });
  // With no menu in use there would be nothing to choose and so no choice to end the wait; the
  // program then runs on.
  if (any) EnterInteractiveWait();
}

void UserMenuChoose(int n) {
  const int slot = n / 100, item = n % 100;
  UserMenuTable& t = UserMenus();
  if (slot >= 0 && slot < kUserMenuSlots && t.slots[slot].inUse &&
      static_cast<std::size_t>(item) < t.slots[slot].values.size()) {
    const std::int32_t value = t.slots[slot].values[static_cast<std::size_t>(item)];
    // The value is stored before the wait count is lowered, so that the program finds its choice
    // in %MENUCHOICE when it goes on. A number that matches no item in use leaves the variable
    // alone but still lowers the count.
    SetReservedScalar("%MENUCHOICE", &value);
  }
  if (RunState().interactiveWaitCount.load() > 0) ChangeInteractiveWait(-1);
}

void UserMenuRemove(std::int32_t key) {
  if (!hookApplication) return;
  const auto remove = [&] {
    UserMenuTable& t = UserMenus();
    bool removed = false;
    for (int k = 0; k < t.count; ++k) {
      UserMenuRecord& r = t.slots[k];
      if (!r.inUse || (key != 0 && r.key != key)) continue;
      // The slot is emptied in place and not moved, since the other menus' command ids contain
      // their slot numbers.
      r = UserMenuRecord{};
      removed = true;
      if (t.defining == k) t.defining = -1;
    }
    if (removed) RedrawUserMenus();
    if (key == 0) t.count = 0;
  };
  const bool none = UserMenus().count == 0;
  if (!none) {
    // Without windows there is no bar to redraw, and the table is cleared directly on the calling
    // thread.
    if (hookApplication->System()) platform::GuiCalls::Instance().Call(remove);
    else remove();
  }
  // Removing them all, or removing when there are none, ends the wait.
  if ((none || key == 0) && RunState().interactiveWaitCount.load() > 0) ChangeInteractiveWait(-1);
}
