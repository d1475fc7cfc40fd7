#include "app/select_dialog.h"

#include <algorithm>
#include <cstring>

#include "app/program_text_document.h"
#include "gui/framework/dialog.h"
#include "gui/framework/dialog_controls/dialog_select_list.h"
#include "gui/framework/dialog_template_builder.h"
#include "gui/framework/elist.h"
#include "gui/framework/windowed_application.h"
#include "platform/gui_calls.h"

namespace {

// Controls: OK, Cancel, the prompt, the list.
constexpr int kSelectList = 4;
constexpr int kSelectControls = 4;
constexpr int kMostListRows = 20;
constexpr int kListSpareCharacters = 4;
// Select-list flags: a double click chooses; several rows may be selected.
constexpr int kDoubleClickChooses = 2;
constexpr int kSeveralRows = 1;

// The items' texts in a list the person picks from with the mouse or the
// keys; a double click, or Enter, chooses at once.
class SelectItemClass : public EDialog {
 public:
  SelectItemClass(WindowHost& host, platform::DialogTemplate dialog, EList& items, bool several)
      : EDialog(host, std::move(dialog), kSelectControls),
        list_(kDoubleClickChooses | (several ? kSeveralRows : 0), &items) {}

  void InitDialog() override {
    AttachSelectList(kSelectList, &list_);
    FocusControl(kSelectList);
  }
  // A pick meant as the choice ends the dialog accepted; one by the keys
  // only moves the selection.
  int OnControl(int control, int message, int code) override {
    return control == kSelectList && list_.Chosen() ? 0 : 1;
  }

 private:
  ChoosingTextSelector list_;
};

}  // namespace

int RunSelectDialog(EWindowedApplication& application, const char* prompt, const std::vector<SelectItem>& items,
                    std::int32_t* choice, std::vector<std::int32_t>* chosen) {
  if (!application.System() || items.empty()) return 0;
  int result = 0;
  platform::GuiCalls::Instance().Call([&] {
    application.Documents().Broadcast(ProgramTextDocument::kFlushNotice, 0);
    EList list;
    std::size_t widest = 0;
    for (const SelectItem& item : items) {
      list.AddUnique(reinterpret_cast<EList::Value>(item.text));
      widest = std::max(widest, std::strlen(item.text));
    }
    platform::WindowSystem& system = *application.System();
    DialogTemplateBuilder b(system.Measurer(), system.PixelsPerInch());
    b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "OK");
    b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, "Cancel");
    b.AddControl(TemplateControlType::kStaticText, 0, 0, prompt ? prompt : "");
    // As tall as the items, up to 20 rows; a scroll bar only for more.
    const int rows = std::min(static_cast<int>(items.size()), kMostListRows);
    b.AddSizedControl(TemplateControlType::kList, rows == static_cast<int>(items.size()) ? kAllRowsShown : 0,
                      static_cast<int>(widest) + kListSpareCharacters, rows);
    b.Layout();
    SelectItemClass dialog(application, b.BuildTemplate("Selection"), list, chosen != nullptr);
    result = dialog.RunModal();
    if (result != 1) return;
    // The list keeps the items' order, so row k is item k.
    if (chosen) {
      chosen->clear();
      for (int k = 0; k < list.Count(); ++k)
        if (list.IsSelected(k)) chosen->push_back(items[static_cast<std::size_t>(k)].value);
    } else {
      for (int k = 0; k < list.Count(); ++k)
        if (list.IsSelected(k)) {
          *choice = items[static_cast<std::size_t>(k)].value;
          break;
        }
    }
  });
  return result;
}
