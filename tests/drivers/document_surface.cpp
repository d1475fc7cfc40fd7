// Test driver of the Qt document windows, never installed: the frame
// "Surface Driver" with the program's menu bar and one maximised document
// of 10^4 numbered lines that scrolls by keys, wheel and bar, and says on
// standard output what reached it ("top N", "click line N", "command N").
// Close (Ctrl+W) closes the document; Exit ends the driver with 0. The
// toolbar shows a button set (Find greyed, the mode toggle on its alternate
// picture) whose presses it reports ("toolbar N").
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/toolbar.h"
#include "gui/framework/windowed_application.h"
#include "platform/gui_calls.h"
#include "platform/qt_module.h"

namespace {

using platform::EventKind;
using platform::WindowEvent;
using platform::WindowId;

constexpr int kLines = 10'000;
constexpr int kLineHeight = 18;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class LinesDocument : public platform::WindowHandler {
 public:
  explicit LinesDocument(platform::WindowSystem* system) : system_(system) {}
  WindowId window = platform::kNoWindow;

  long Handle(WindowId w, const WindowEvent& e) override {
    return platform::Guarded([&] { return Event(w, e); });
  }

 private:
  int Page() const { return std::max(1, height_ / kLineHeight); }

  void SetBar() {
    system_->SetScrollBar(window, platform::ScrollBar::kVertical, {0, kLines - 1, Page(), top_, true});
  }

  // Moves the first shown line, moving the pixels still shown.
  void ScrollTo(int top) {
    top = std::clamp(top, 0, kLines - Page());
    if (top == top_) return;
    const int dy = (top_ - top) * kLineHeight;
    top_ = top;
    const platform::Rect client = system_->ClientRect(window);
    for (const platform::Rect& r : system_->ScrollPixels(window, client, 0, dy)) system_->Invalidate(window, &r);
    SetBar();
    Say("top " + std::to_string(top_));
  }

  long Event(WindowId, const WindowEvent& e) {
    switch (e.kind) {
      case EventKind::kSize:
        height_ = e.b;
        SetBar();
        return 0;
      case EventKind::kPaint: {
        Painter& p = *e.painter;
        p.SetBrush({0xFFFFFFFFu});
        p.FillRectangle(e.rect.x, e.rect.y, e.rect.x + e.rect.width, e.rect.y + e.rect.height);
        p.SetFont({"Courier New", 14.0});
        p.SetPen({0xFF000000u, 1.0, {}});
        for (int row = e.rect.y / kLineHeight; row * kLineHeight < e.rect.y + e.rect.height; ++row)
          if (top_ + row < kLines) p.DrawText(6, row * kLineHeight + 1, 0, "Line " + std::to_string(top_ + row + 1));
        if (!painted_) Say("painted");
        painted_ = true;
        return 0;
      }
      case EventKind::kKeyDown:
        if (e.a == platform::kVkNext) ScrollTo(top_ + Page());
        if (e.a == platform::kVkPrior) ScrollTo(top_ - Page());
        if (e.a == platform::kVkDown) ScrollTo(top_ + 1);
        if (e.a == platform::kVkUp) ScrollTo(top_ - 1);
        return 0;
      case EventKind::kWheel:
        ScrollTo(top_ + (e.a > 0 ? -1 : 1));
        return 0;
      case EventKind::kVScroll:
        switch (e.a) {
          case platform::kSbLineUp: ScrollTo(top_ - 1); break;
          case platform::kSbLineDown: ScrollTo(top_ + 1); break;
          case platform::kSbPageUp: ScrollTo(top_ - Page()); break;
          case platform::kSbPageDown: ScrollTo(top_ + Page()); break;
          case platform::kSbThumbTrack:
          case platform::kSbThumbPosition: ScrollTo(e.b); break;
          default: break;
        }
        return 0;
      case EventKind::kMouse:
        if (e.a == platform::kMouseDown) {
          system_->SetFocus(window);
          Say("click line " + std::to_string(top_ + e.y / kLineHeight + 1));
        }
        return 0;
      case EventKind::kSetCursor:
        system_->SetCursorShape(platform::CursorShape::kArrow);
        return 0;
      case EventKind::kClose:
        system_->DestroyWindow(window);
        return 0;
      default:
        return 0;
    }
  }

  platform::WindowSystem* system_;
  int top_ = 0, height_ = 0;
  bool painted_ = false;
};

class DriverApplication : public EWindowedApplication {
 public:
  DriverApplication() : EWindowedApplication("Surface Driver") {}
  LinesDocument* document = nullptr;
  int DoCommand(int id) override {
    Say("command " + std::to_string(id));
    if (id == command::kClose && document && System()->IsWindow(document->window)) System()->DestroyWindow(document->window);
    // F1 is only reported: no help pages lie beside the driver, and the
    // alert that says so would wait for a person.
    if (id == command::kHelpOnWindow) return 1;
    return EWindowedApplication::DoCommand(id) || id == command::kClose;
  }
  bool DoToolbarCommand(int id) override {
    Say("toolbar " + std::to_string(id));
    return true;
  }
};

// Undo, a separator, the Ready/Local Edit toggle, Find, Time Series Graph,
// Histogram, Execute Instructions.
ToolbarButton kButtons[] = {{101, 0, 1}, {0, 0, 0},  {3002, 3001, 2}, {102, 0, 3},
                            {201, 0, 4}, {202, 0, 5}, {3003, 0, 6},    {0, 0, -1}};

}  // namespace

int main() {
  DriverApplication app;
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  LinesDocument document(system.get());
  app.document = &document;
  ToolbarButtonSet buttons;
  buttons.buttons = kButtons;
  ApplicationToolbar()->SetButtons(&buttons);
  buttons.SetEnabled(3, false);
  buttons.SetAlternate(2, true);
  RefreshToolbar(2);
  document.window = system->CreateDocumentWindow(app.Frame(), &document);
  system->SetWindowTitle(document.window, "Lines");
  system->ShowWindow(document.window, platform::ShowMode::kMaximize);
  system->ActivateDocument(document.window);
  system->SetFocus(document.window);
  app.Run();
  app.ReleaseWindowSystem();
  return 0;
}
