// The Qt 6 back end of the window system. Nothing here throws into Qt: the
// handlers it calls are guarded on the framework's side.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimerEvent>
#include <QToolBar>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_raster_painter.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_system.h"
#include "platform/window_system.h"

namespace platform {
namespace {

// The status line: a highlight line along the top, a frame-coloured line
// along the bottom and the text in Arial 10 at x = 8, centred in the bar.
class StatusLine : public QWidget {
 public:
  explicit StatusLine(QWidget* parent) : QWidget(parent) {}
  void SetText(const QString& text) {
    text_ = text;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    QFont font("Arial");
    font.setPointSize(10);
    p.setFont(font);
    p.setPen(pal.color(QPalette::WindowText));
    const int textHeight = QFontMetrics(font).height();
    p.drawText(8, (height() - 3 - textHeight + 4) / 2 + QFontMetrics(font).ascent(), text_);
  }

 private:
  QString text_;
};

class QtWindowSystem;

class FrameWindow : public QMainWindow {
 public:
  FrameWindow(QtWindowSystem* system, WindowId id, WindowHandler* handler);
  QWidget* client;
  QToolBar* toolbar;
  QMdiArea* mdi;
  StatusLine* status;
  std::map<int, QAction*> actions;
  std::map<int, int> timers;  // Qt timer id -> our timer id

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QtWindowSystem* system_;
  WindowId id_;
  WindowHandler* handler_;
  friend class QtWindowSystem;
};

class QtWindowSystem : public WindowSystem, public QtWindowTable {
 public:
  ~QtWindowSystem() override {
    for (auto& [id, window] : windows_) delete window.data();
    windows_.clear();
  }
  void SetPendingWork(PendingWork* work) override { work_ = work; }

  WindowId CreateFrame(const std::string& title, WindowHandler* handler) override {
    const WindowId id = nextId_++;
    quit_ = false;  // a new frame has a loop of its own
    auto* frame = new FrameWindow(this, id, handler);
    frame->setWindowTitle(FromText(title));
    windows_[id] = frame;
    handler->Handle(id, {EventKind::kCreate});
    return id;
  }

  void ShowFrame(WindowId id) override {
    FrameWindow* frame = Frame(id);
    if (!frame) return;
    // The frame fills the screen's available area whether or not a window
    // manager maximises it.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) frame->setGeometry(screen->availableGeometry());
    frame->showMaximized();
    frame->raise();
    frame->activateWindow();
  }

  void DestroyWindow(WindowId id) override {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    QPointer<QWidget> window = it->second;
    windows_.erase(it);
    if (auto* frame = dynamic_cast<FrameWindow*>(window.data())) frame->handler_->Handle(id, {EventKind::kDestroy});
    if (QtDialogs::Destroy(window.data())) return;
    if (window) {
      window->hide();
      window->deleteLater();
    }
  }

  bool IsWindow(WindowId id) const override {
    auto it = windows_.find(id);
    return it != windows_.end() && it->second;
  }

  void SetMenuBar(WindowId id, const std::vector<MenuEntry>& menu) override {
    FrameWindow* frame = Frame(id);
    if (!frame) return;
    QMenuBar* bar = frame->menuBar();
    bar->clear();
    frame->actions.clear();
    std::vector<QMenu*> open;
    for (const MenuEntry& e : menu) {
      switch (e.kind) {
        case MenuEntry::kPopup: {
          QMenu* m = open.empty() ? bar->addMenu(FromText(e.caption)) : open.back()->addMenu(FromText(e.caption));
          QObject::connect(m, &QMenu::aboutToShow, frame,
                           [frame] { frame->handler_->Handle(frame->id_, {EventKind::kInitMenu}); });
          open.push_back(m);
          break;
        }
        case MenuEntry::kEnd:
          if (!open.empty()) open.pop_back();
          break;
        case MenuEntry::kSeparator:
          if (!open.empty()) open.back()->addSeparator();
          break;
        case MenuEntry::kItem: {
          if (open.empty()) break;
          QAction* a = open.back()->addAction(FromText(e.caption));
          if (!e.shortcut.empty()) {
            a->setShortcut(QKeySequence(FromText(e.shortcut)));
            a->setShortcutContext(Qt::ApplicationShortcut);
          }
          const int commandId = e.id;
          QObject::connect(a, &QAction::triggered, frame, [frame, commandId] {
            frame->handler_->Handle(frame->id_, {EventKind::kCommand, commandId});
          });
          frame->actions[commandId] = a;
          break;
        }
      }
    }
  }

  void EnableMenuItem(WindowId id, int commandId, bool enabled) override {
    FrameWindow* frame = Frame(id);
    if (!frame) return;
    auto it = frame->actions.find(commandId);
    if (it != frame->actions.end()) it->second->setEnabled(enabled);
  }

  void PlaceChild(WindowId id, FrameChild child, const Rect& r) override {
    FrameWindow* frame = Frame(id);
    if (!frame) return;
    QWidget* w = child == FrameChild::kToolbar ? static_cast<QWidget*>(frame->toolbar)
                 : child == FrameChild::kMdiClient ? static_cast<QWidget*>(frame->mdi)
                                                    : static_cast<QWidget*>(frame->status);
    w->setGeometry(r.x, r.y, r.width, r.height);
    w->show();
  }

  void SetStatusText(WindowId id, const std::string& text) override {
    if (FrameWindow* frame = Frame(id)) frame->status->SetText(FromText(text));
  }

  Rect ClientRect(WindowId id) const override {
    auto it = windows_.find(id);
    if (it == windows_.end() || !it->second) return {};
    auto* frame = dynamic_cast<FrameWindow*>(it->second.data());
    const QWidget* w = frame ? frame->client : it->second.data();
    return {0, 0, w->width(), w->height()};
  }

  Rect AvailableScreen() const override {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect r = screen->availableGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }

  void SetTimer(WindowId id, int timerId, int milliseconds) override {
    FrameWindow* frame = Frame(id);
    if (!frame) return;
    KillTimer(id, timerId);
    frame->timers[frame->startTimer(milliseconds)] = timerId;
  }

  void KillTimer(WindowId id, int timerId) override {
    FrameWindow* frame = Frame(id);
    if (!frame) return;
    for (auto it = frame->timers.begin(); it != frame->timers.end(); ++it)
      if (it->second == timerId) {
        frame->killTimer(it->first);
        frame->timers.erase(it);
        return;
      }
  }

  BoxAnswer MessageBox(WindowId owner, const std::string& text, const std::string& title, BoxButtons buttons,
                       BoxAnswer defaultButton) override {
    auto it = windows_.find(owner);
    QWidget* parent = it != windows_.end() ? it->second.data() : nullptr;
    QMessageBox box(parent);
    box.setWindowTitle(FromText(title));
    box.setText(FromText(text));
    QMessageBox::StandardButtons set;
    switch (buttons) {
      case BoxButtons::kOk: set = QMessageBox::Ok; break;
      case BoxButtons::kYesNo: set = QMessageBox::Yes | QMessageBox::No; break;
      case BoxButtons::kOkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
      case BoxButtons::kYesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(set);
    box.setDefaultButton(ToQt(defaultButton));
    if (buttons != BoxButtons::kYesNo) box.setEscapeButton(buttons == BoxButtons::kOk ? QMessageBox::Ok : QMessageBox::Cancel);
    switch (box.exec()) {
      case QMessageBox::Yes: return BoxAnswer::kYes;
      case QMessageBox::No: return BoxAnswer::kNo;
      case QMessageBox::Ok: return BoxAnswer::kOk;
      default: return buttons == BoxButtons::kYesNo ? BoxAnswer::kNo : BoxAnswer::kCancel;
    }
  }

  void Beep() override { QApplication::beep(); }
  bool OpenUrl(const std::string& url) override { return QDesktopServices::openUrl(QUrl(FromText(url))); }

  LoopState Dispatch(bool wait) override {
    if (quit_) return LoopState::kQuit;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    return quit_ ? LoopState::kQuit : LoopState::kRunning;
  }

  void PostQuit() override {
    quit_ = true;
    Wake();
  }

  void Wake() override {
    QMetaObject::invokeMethod(qApp, [this] {
      if (work_) work_->RunPending();
    }, Qt::QueuedConnection);
  }

  void SendKey(const std::string& key) override {
    const QKeySequence sequence(FromText(key));
    if (sequence.isEmpty()) return;
    // A shortcut of an enabled menu item runs it, as the shortcut map of a
    // typed key would (posted key events do not pass through that map).
    if (!QApplication::activeModalWidget())
      for (auto& [id, window] : windows_)
        if (auto* frame = dynamic_cast<FrameWindow*>(window.data()))
          for (auto& [commandId, action] : frame->actions)
            if (action->isEnabled() && action->shortcut() == sequence) {
              action->trigger();
              return;
            }
    const QKeyCombination combination = sequence[0];
    QWidget* target = QApplication::activeModalWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target && !windows_.empty()) target = windows_.begin()->second.data();
    if (!target) return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, combination.key(),
                                                      combination.keyboardModifiers()));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, combination.key(),
                                                      combination.keyboardModifiers()));
  }

  void ClosedByUser(FrameWindow* frame) { frame->handler_->Handle(frame->id_, {EventKind::kClose}); }

  // TEMPORARY: the Qt document windows and surfaces replace these.
  void SetMenuItemText(WindowId, int, const std::string&, const std::string&) override {}
  void CheckMenuItem(WindowId, int, bool) override {}
  void SetAccelerators(WindowId, const std::vector<Accelerator>&) override {}
  int TrackPopupMenu(WindowId, const std::vector<MenuEntry>&, int, int) override { return 0; }
  WindowId CreateDocumentWindow(WindowId, WindowHandler*) override { return kNoWindow; }
  void SetWindowTitle(WindowId, const std::string&) override {}
  void ShowWindow(WindowId, ShowMode) override {}
  bool IsMinimized(WindowId) const override { return false; }
  Rect FrameRect(WindowId) const override { return {}; }
  void MoveWindow(WindowId, const Rect&, bool) override {}
  void SizeClient(WindowId, int, int) override {}
  void ActivateDocument(WindowId) override {}
  WindowId ActiveDocument(WindowId) const override { return kNoWindow; }
  void SetCursorShape(CursorShape) override {}
  void RefreshCursorShape() override {}
  TextMeasurer& Measurer() override { return measurer_; }
  int PixelsPerInch() const override { return 96; }

  // Surfaces (the dialogs' custom controls).
  void Invalidate(WindowId id, const Rect* rect) override {
    if (QtSurface* s = Surface(id)) s->Invalidate(rect);
  }
  void Validate(WindowId, const Rect*) override {}  // Qt paints what it was asked to
  std::vector<Rect> ScrollPixels(WindowId id, const Rect& rect, int dx, int dy) override {
    QtSurface* s = Surface(id);
    return s ? s->ScrollPixels(rect, dx, dy) : std::vector<Rect>{};
  }
  void SetScrollBar(WindowId id, ScrollBar bar, const ScrollBarState& state) override {
    if (QtSurface* s = Surface(id)) s->SetScrollBar(bar, state);
  }
  void ShowScrollBar(WindowId id, ScrollBar bar, bool show) override {
    if (QtSurface* s = Surface(id)) s->ShowScrollBar(bar, show);
  }
  void SetFocus(WindowId id) override {
    if (QWidget* w = FindWindow(id)) w->setFocus(Qt::OtherFocusReason);
  }
  WindowId FocusWindow() const override { return IdOf(QApplication::focusWidget()); }
  void SetCapture(WindowId id) override {
    if (QtSurface* s = Surface(id)) s->viewport()->grabMouse();
  }
  void ReleaseCapture() override {
    if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
  }
  WindowId CaptureWindow() const override {
    QWidget* w = QWidget::mouseGrabber();
    return IdOf(w ? w->parentWidget() : nullptr);
  }
  std::uint32_t SystemColour(ColourRole role) const override {
    const QPalette palette = QApplication::palette();
    QPalette::ColorRole r = QPalette::Base;
    switch (role) {
      case ColourRole::kWindow: r = QPalette::Base; break;
      case ColourRole::kWindowText: r = QPalette::Text; break;
      case ColourRole::kButtonFace: r = QPalette::Button; break;
      case ColourRole::kButtonText: r = QPalette::ButtonText; break;
      case ColourRole::kHighlight: r = QPalette::Highlight; break;
      case ColourRole::kHighlightText: r = QPalette::HighlightedText; break;
      case ColourRole::kMid: r = QPalette::Mid; break;
    }
    return palette.color(r).rgba();
  }

  // The dialogs and the table of windows they share.
  DialogSystem& Dialogs() override { return dialogs_; }
  WindowId AddWindow(QWidget* widget) override {
    const WindowId id = nextId_++;
    windows_[id] = widget;
    return id;
  }
  void RemoveWindow(WindowId id) override { windows_.erase(id); }
  QWidget* FindWindow(WindowId id) const override {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.data();
  }
  PendingWork* Work() const override { return work_; }

 private:
  static QMessageBox::StandardButton ToQt(BoxAnswer a) {
    switch (a) {
      case BoxAnswer::kYes: return QMessageBox::Yes;
      case BoxAnswer::kNo: return QMessageBox::No;
      case BoxAnswer::kCancel: return QMessageBox::Cancel;
      default: return QMessageBox::Ok;
    }
  }
  QtSurface* Surface(WindowId id) const { return dynamic_cast<QtSurface*>(FindWindow(id)); }
  WindowId IdOf(QWidget* widget) const {
    for (; widget; widget = widget->parentWidget())
      for (auto& [id, window] : windows_)
        if (window == widget) return id;
    return kNoWindow;
  }
  FrameWindow* Frame(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : dynamic_cast<FrameWindow*>(it->second.data());
  }

  std::map<WindowId, QPointer<QWidget>> windows_;
  WindowId nextId_ = 1;
  PendingWork* work_ = nullptr;
  bool quit_ = false;
  QtTextMeasurer measurer_;
  QtDialogs dialogs_{*this};
};

FrameWindow::FrameWindow(QtWindowSystem* system, WindowId id, WindowHandler* handler)
    : system_(system), id_(id), handler_(handler) {
  client = new QWidget(this);
  setCentralWidget(client);
  toolbar = new QToolBar(client);
  mdi = new QMdiArea(client);
  status = new StatusLine(client);
  client->installEventFilter(this);
  setAcceptDrops(true);
}

void FrameWindow::closeEvent(QCloseEvent* event) {
  // The framework decides; a close it accepts destroys the frame through
  // DestroyWindow.
  event->ignore();
  system_->ClosedByUser(this);
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client && event->type() == QEvent::Resize)
    handler_->Handle(id_, {EventKind::kSize, client->width(), client->height()});
  return QMainWindow::eventFilter(watched, event);
}

void FrameWindow::timerEvent(QTimerEvent* event) {
  auto it = timers.find(event->timerId());
  if (it != timers.end()) handler_->Handle(id_, {EventKind::kTimer, it->second});
}

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Files are taken (Qt's copy cursor); anything else shows the refusing one.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  else event->ignore();
}

void FrameWindow::dropEvent(QDropEvent* event) {
  WindowEvent drop{EventKind::kDropFiles};
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) drop.files.push_back(ToText(url.toLocalFile()));
  event->acceptProposedAction();
  handler_->Handle(id_, drop);
}

}  // namespace
}  // namespace platform

platform::WindowSystem* MakeQtWindowSystem(char* reason, int reasonSize) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    if (reason && reasonSize > 0) std::snprintf(reason, reasonSize, "%s", "no widget application");
    return nullptr;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  return new platform::QtWindowSystem;
}
