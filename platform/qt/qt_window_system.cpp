// The Qt 6 back end of the window system. Nothing here throws into Qt: the
// handlers it calls are guarded on the framework's side.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QIcon>
#include <QImage>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMdiArea>
#include <QPixmap>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QShortcut>
#include <QSpacerItem>
#include <QStyle>
#include <QTimerEvent>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_document_window.h"
#include "platform/qt/qt_edit_boxes.h"
#include "platform/qt/qt_editing_control.h"
#include "platform/editing_control.h"
#include "platform/qt/qt_raster_painter.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_common_dialogs.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_surface.h"
#include "platform/rect_geometry.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window_system.h"
#include "platform/window_list.h"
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
    // drawText takes the baseline, so the ascent is added to the top of the centred text. In a bar
    // 24 high, with text 16 high and an ascent of 13, (24 - 3 - 16 + 4) / 2 gives 4 in integer
    // division, and the baseline lies at 17.
    p.drawText(8, (height() - 3 - textHeight + 4) / 2 + QFontMetrics(font).ascent(), text_);
  }

 private:
  QString text_;
};

class QtWindowSystem;

// The top-level window. Its central widget holds the toolbar, the MDI area and the status line
// without a layout, so they stay where PlaceChild puts them; a resize of that widget goes to the
// handler as kSize. The maps and lists are filled by QtWindowSystem.
class FrameWindow : public QMainWindow {
 public:
  FrameWindow(QtWindowSystem* system, WindowId id, WindowHandler* handler);
  QWidget* client;
  QToolBar* toolbar;
  QMdiArea* mdi;
  StatusLine* status;
  std::map<int, QAction*> actions;
  std::map<int, int> timers;  // Qt timer id -> our timer id
  // Every key that runs a command is one shortcut of the frame, with the
  // command it runs: the accelerators' keys first, then the menu items'
  // keys that no accelerator takes. Menu items only show their keys, so
  // that no key acts on an item's state from before the last refresh.
  std::vector<std::pair<QShortcut*, int>> accelerators;
  std::vector<Accelerator> acceleratorKeys;
  std::vector<Accelerator> menuKeys;
  std::map<int, QString> itemKeyText;  // command id -> the key its item shows
  WindowId activeDocument = kNoWindow;
  int windowListMenu = -1;  // the bar's popup that lists the documents
  // One entry per toolbar position, separators included, holding both looks of the button so that
  // SetToolbarButtonState can switch between them without being given the images again.
  struct Button {
    QAction* action;
    QIcon picture, alternate;
    QString tooltip, alternateTooltip;
  };
  std::vector<Button> buttons;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Calls the frame's handler; what it throws is kept for the framework's
  // loop, never let into Qt.
  long Send(const WindowEvent& event);
  QtWindowSystem* system_;
  WindowId id_;
  WindowHandler* handler_;
  friend class QtWindowSystem;
};

// Owns the table from window ids to widgets and answers the framework's calls through it. Frames,
// documents and the widgets added through AddWindow share one id sequence. The lookups narrow a
// widget with dynamic_cast, so an unknown id, a widget Qt has deleted and a window of the wrong
// kind alike come out as null, which callers must check. Events travel the other way, from the
// widgets to their handlers.
class QtWindowSystem : public WindowSystem, public QtWindowTable {
 public:
  QtWindowSystem() : dialogs_([this](WindowId id) { return Widget(id); }) {}
  ~QtWindowSystem() override {
    for (auto& [id, window] : windows_)
      if (auto* doc = dynamic_cast<DocumentWindow*>(window.data())) doc->Forget();
    // The table holds QPointers, so a widget that went down with its parent earlier in this loop
    // reads as null here, and deleting null does nothing.
    for (auto& [id, window] : windows_) delete window.data();
    windows_.clear();
  }
  void SetPendingWork(PendingWork* work) override { work_ = work; }

  WindowId CreateFrame(const std::string& title, WindowHandler* handler) override {
    const WindowId id = nextId_++;
    quit_ = false;  // a new frame has a loop of its own
    auto* frame = new FrameWindow(this, id, handler);
    frame->setWindowTitle(FromText(title));
    // The frame is in the table before kCreate goes out, so the handler can already use its id to
    // set menus, timers or text.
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
    // A QPointer rather than a plain pointer: the handlers called below may bring about the
    // widget's deletion, and the frame and document steps after it then see null and are skipped.
    QPointer<QWidget> window = it->second;
    // A frame's dialogs and documents go first, each as it would on its
    // own: Qt would delete them with the frame, unannounced.
    if (auto* frame = dynamic_cast<FrameWindow*>(window.data())) {
      // The ids are collected before anything is destroyed, because each nested DestroyWindow
      // erases from the table this loop walks. An id that a handler destroys in the meantime is
      // skipped, as the nested call finds no entry and returns.
      std::vector<WindowId> dialogs, documents;
      for (auto& [childId, w] : windows_) {
        if (!w || w == frame) continue;
        if (w->isWindow() && w->parentWidget() == frame) dialogs.push_back(childId);
        if (auto* doc = dynamic_cast<DocumentWindow*>(w.data()); doc && doc->mdiArea() == frame->mdi)
          documents.push_back(childId);
      }
      for (WindowId childId : dialogs) DestroyWindow(childId);
      for (WindowId childId : documents) DestroyWindow(childId);
      it = windows_.find(id);
      if (it == windows_.end()) return;  // a handler destroyed the frame meanwhile
    }
    if (capture_ == id) ReleaseCapture();  // while the table still finds the window
    // Erased before kDestroy is sent: from then on IsWindow is false for this id, and a handler
    // that calls DestroyWindow again returns at the first check instead of recursing.
    windows_.erase(it);
    if (auto* frame = dynamic_cast<FrameWindow*>(window.data())) frame->Send({EventKind::kDestroy});
    if (auto* doc = dynamic_cast<DocumentWindow*>(window.data())) {
      doc->Send({EventKind::kDestroy});
      doc->Forget();
      if (QMdiArea* area = doc->mdiArea()) area->removeSubWindow(doc);
    }
    if (QtDialogs::Destroy(window.data())) return;  // a modal run deletes its own dialog
    if (window) {
      // Hidden at once but deleted from the event loop, because the call may come from inside one
      // of the widget's own events, such as the close of a frame, and Qt still uses the widget
      // until that event returns.
      window->hide();
      window->deleteLater();
    }
  }

  // An entry counts only while its QPointer is set: a widget Qt deleted with its parent may still
  // have an entry but is no window any more.
  bool IsWindow(WindowId id) const override {
    auto it = windows_.find(id);
    return it != windows_.end() && it->second;
  }

  // Builds the bar from a flat list in which kPopup opens a level and kEnd closes it; `open` is
  // the stack of popups being filled. File, Recent, one.txt, End, End puts Recent into File and
  // one.txt into Recent. With the stack empty a popup goes on the bar itself, items and separators
  // are skipped, and a surplus kEnd is ignored.
  void SetMenuBar(WindowId id, const std::vector<MenuEntry>& menu) override {
    FrameWindow* frame = Frame(id);
    if (!frame) return;
    QMenuBar* bar = frame->menuBar();
    bar->clear();
    // The lookup tables go with the old bar. A stale entry in `actions` would send EnableMenuItem
    // to an item no longer shown, and a stale menu key would get a shortcut again in InstallKeys.
    frame->actions.clear();
    frame->menuKeys.clear();
    frame->itemKeyText.clear();
    std::vector<QMenu*> open;
    int popups = 0;
    for (const MenuEntry& e : menu) {
      switch (e.kind) {
        case MenuEntry::kPopup: {
          QMenu* m = open.empty() ? bar->addMenu(FromText(e.caption)) : open.back()->addMenu(FromText(e.caption));
          QObject::connect(m, &QMenu::aboutToShow, frame,
                           [frame] { frame->Send({EventKind::kInitMenu}); });
          // The increment is reached only with the stack empty, so nested popups are not counted.
          // If windowListMenu is 1, the second popup of the bar gets the list.
          if (open.empty() && popups++ == frame->windowListMenu) ListWindowsIn(frame, m);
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
          a->setEnabled(e.enabled);
          if (!e.shortcut.empty()) {
            const QString keys = QKeySequence(FromText(e.shortcut)).toString(QKeySequence::NativeText);
            // Qt menus draw the text after a tab in the shortcut column, so the key shows without
            // being registered on the action.
            a->setText(FromText(e.caption) + "\t" + keys);
            frame->itemKeyText[e.id] = keys;
            frame->menuKeys.push_back({e.shortcut, e.id});
          }
          const int commandId = e.id;
          QObject::connect(a, &QAction::triggered, frame, [frame, commandId] {
            frame->Send({EventKind::kCommand, commandId});
          });
          // A command that appears twice keeps its last item here; later calls by command id act
          // on that one.
          frame->actions[commandId] = a;
          break;
        }
      }
    }
    InstallKeys(frame);
  }

  void SetWindowListMenu(WindowId id, int popup) override {
    FrameWindow* frame = Frame(id);
    if (!frame) return;
    frame->windowListMenu = popup;
    const QList<QAction*> bar = frame->menuBar()->actions();
    // The popup may exist already or be built later by SetMenuBar, which reads the stored index.
    // An index outside the bar, such as -1, connects nothing.
    if (popup >= 0 && popup < bar.size() && bar[popup]->menu()) ListWindowsIn(frame, bar[popup]->menu());
  }

  // Each time the popup opens, its list of windows is made again below its
  // own items, in the order the windows were opened (WindowListCaptions).
  static void ListWindowsIn(FrameWindow* frame, QMenu* menu) {
    QObject::connect(menu, &QMenu::aboutToShow, frame, [frame, menu] {
      // Items of the last list are told from the menu's own by the windowList property, so they
      // alone are taken out. The separator above the list carries it too, else one more would
      // gather at each opening.
      for (QAction* a : menu->actions())
        if (a->property("windowList").toBool()) {
          menu->removeAction(a);
          a->deleteLater();
        }
      const QList<QMdiSubWindow*> windows = frame->mdi->subWindowList(QMdiArea::CreationOrder);
      std::vector<std::string> titles;
      for (QMdiSubWindow* sub : windows) titles.push_back(ToText(sub->windowTitle()));
      const std::vector<std::string> captions = WindowListCaptions(titles);
      if (!windows.isEmpty()) menu->addSeparator()->setProperty("windowList", true);
      for (qsizetype n = 0; n < windows.size(); ++n) {
        QMdiSubWindow* sub = windows[n];
        QAction* a = menu->addAction(FromText(captions[static_cast<std::size_t>(n)]));
        a->setProperty("windowList", true);
        a->setCheckable(true);
        a->setChecked(sub == frame->mdi->activeSubWindow());
        QPointer<QMdiSubWindow> chosen(sub);
        QObject::connect(a, &QAction::triggered, frame, [frame, chosen] {
          if (!chosen) return;
          if (chosen->isMinimized()) chosen->showNormal();
          frame->mdi->setActiveSubWindow(chosen);
        });
      }
    });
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

  // For a document, Client lays out the parts first, so the size is already meaningful before the
  // window is first shown.
  Rect ClientRect(WindowId id) const override {
    auto it = windows_.find(id);
    if (it == windows_.end() || !it->second) return {};
    const QWidget* w = Client(id);
    return {0, 0, w->width(), w->height()};
  }

  Rect AvailableScreen() const override {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QRect r = screen->availableGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
  }

  // Frames keep their timers, documents theirs on the surface.
  void SetTimer(WindowId id, int timerId, int milliseconds) override {
    auto [owner, timers] = Timers(id);
    if (!owner) return;
    // Setting a timer that already runs replaces it: without this the old Qt timer would go on
    // firing under the same timerId.
    KillTimer(id, timerId);
    (*timers)[owner->startTimer(milliseconds)] = timerId;
  }

  void KillTimer(WindowId id, int timerId) override {
    auto [owner, timers] = Timers(id);
    if (!owner) return;
    // The map is keyed by Qt's timer id for timerEvent's sake, so finding our own id means a
    // search by value. Stopping at the first match suffices, as SetTimer leaves one entry per
    // timerId.
    for (auto it = timers->begin(); it != timers->end(); ++it)
      if (it->second == timerId) {
        owner->killTimer(it->first);
        timers->erase(it);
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
    WidenToTitle(box);
    box.setDefaultButton(ToQt(defaultButton));
    // Escape and the title bar's close button answer with the button named here. A yes/no box has
    // neither Ok nor Cancel to name and is left to Qt; a result other than Yes, No or Ok becomes
    // kNo for it below.
    if (buttons != BoxButtons::kYesNo) box.setEscapeButton(buttons == BoxButtons::kOk ? QMessageBox::Ok : QMessageBox::Cancel);
    switch (box.exec()) {
      case QMessageBox::Yes: return BoxAnswer::kYes;
      case QMessageBox::No: return BoxAnswer::kNo;
      case QMessageBox::Ok: return BoxAnswer::kOk;
      default: return buttons == BoxButtons::kYesNo ? BoxAnswer::kNo : BoxAnswer::kCancel;
    }
  }

  void Beep() override { QApplication::beep(); }
  void OpenUrl(const std::string& url, std::function<void()> refused) override {
    // xdg-open says by its exit status whether a program took the address;
    // without one it tries browser after browser (15 s on a loaded desktop)
    // and writes only on standard error, which nobody sees. The window
    // does not wait for it: its end without success is reported then. A
    // browser it starts in the foreground keeps it running, which is no
    // failure.
    auto* opener = new QProcess(qApp);
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(opener, &QProcess::finished, opener, [opener, refused](int code, QProcess::ExitStatus status) {
      opener->deleteLater();
      // An opener still trying when the program ends is killed: no alert.
      if (QCoreApplication::closingDown()) return;
      if ((status != QProcess::NormalExit || code != 0) && refused) refused();
    });
    // A program that cannot be started emits no finished signal, so that case is caught here.
    // Other errors are passed over because a crash reaches the finished handler as well, and
    // refused would run twice.
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, refused](QProcess::ProcessError error) {
      if (error != QProcess::FailedToStart) return;
      opener->deleteLater();
      if (refused) refused();
    });
    opener->start("xdg-open", {FromText(url)});
  }

  // Runs one turn of the loop. With wait it sleeps until an event arrives, and the queued call
  // that Wake posts counts as one. quit_ is read before, so that a loop asked again after the end
  // does not wait, and after, so that a quit during this turn is reported at once.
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
    // Queued, so RunPending runs from the event loop and not inside the caller. work_ is read when
    // the call is delivered, not when it is posted, so work unset meanwhile is skipped.
    QMetaObject::invokeMethod(qApp, [this] {
      if (work_) work_->RunPending();
    }, Qt::QueuedConnection);
  }

  // Works in two stages: a matching enabled shortcut of a frame runs its command, otherwise a
  // press and a release are posted to a widget. While a modal dialog is up the shortcuts are
  // passed over and the key goes to the dialog.
  void SendKey(const std::string& key) override {
    const QKeySequence sequence(FromText(key));
    if (sequence.isEmpty()) return;
    // A key of the frame runs its command, as the shortcut map of a typed
    // key would (posted key events do not pass through that map).
    if (!QApplication::activeModalWidget())
      for (auto& [id, window] : windows_)
        if (auto* frame = dynamic_cast<FrameWindow*>(window.data()))
          for (auto& [shortcut, commandId] : frame->accelerators)
            if (shortcut->key() == sequence && shortcut->isEnabled()) {
              Accelerate(frame, commandId);
              // Returning here is more than a short cut: the command may rebuild the accelerators
              // or change windows_, and the loops around must not go on over them.
              return;
            }
    // Only the first chord of a sequence is sent: of "Ctrl+K, Ctrl+C" the widget gets Ctrl+K.
    const QKeyCombination combination = sequence[0];
    QWidget* target = QApplication::activeModalWidget();
    if (!target) target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    if (!target && !windows_.empty()) target = windows_.begin()->second.data();
    if (!target) return;
    // postEvent takes ownership and deletes the events after delivery, so they must be made with
    // new. They carry no text, so a document's surface turns them into kKeyDown without a kChar.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, combination.key(),
                                                      combination.keyboardModifiers()));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, combination.key(),
                                                      combination.keyboardModifiers()));
  }

  void ClosedByUser(FrameWindow* frame) { frame->Send({EventKind::kClose}); }

  // The dialogs and the table of windows they share with the window system.
  DialogSystem& TemplateDialogs() override { return templateDialogs_; }
  EditBoxes& EditControls() override { return editBoxes_; }
  std::unique_ptr<EditingControl> CreateEditingControl(WindowId id, EditingControlListener* listener) override {
    DocumentWindow* doc = Doc(id);
    return doc ? MakeQtEditingControl(*doc, listener) : nullptr;
  }
  WindowId AddWindow(QWidget* widget) override {
    const WindowId id = nextId_++;
    windows_[id] = widget;
    return id;
  }
  // Drops the entry only; the widget itself is neither hidden nor deleted, unlike in
  // DestroyWindow.
  void RemoveWindow(WindowId id) override { windows_.erase(id); }
  QWidget* FindWindow(WindowId id) const override { return Widget(id); }
  PendingWork* Work() const override { return work_; }

  void SetMenuItemText(WindowId id, int commandId, const std::string& caption, const std::string& shortcut) override {
    QAction* a = Action(id, commandId);
    if (!a) return;
    // Without a shortcut text of its own the item shows the key it has.
    FrameWindow* frame = Frame(id);
    // Action found the item, so the frame exists and needs no check. A shortcut passed in is shown
    // as given, without being parsed; this changes what the item shows, not which key runs the
    // command.
    auto own = frame->itemKeyText.find(commandId);
    const QString keys = !shortcut.empty() ? FromText(shortcut)
                         : own != frame->itemKeyText.end() ? own->second
                                                            : QString();
    a->setText(keys.isEmpty() ? FromText(caption) : FromText(caption) + "\t" + keys);
  }

  void CheckMenuItem(WindowId id, int commandId, bool checked) override {
    QAction* a = Action(id, commandId);
    if (!a) return;
    // Only a checkable action can show a mark, so this comes before the state is set.
    a->setCheckable(true);
    a->setChecked(checked);
  }

  // Turns a menu item into a popup, or refills the popup it already has. Separators and nested
  // popups in `items` are skipped, and an empty list leaves an empty popup.
  void SetMenuItemPopup(WindowId id, int commandId, const std::string& caption,
                        const std::vector<MenuEntry>& items) override {
    FrameWindow* frame = Frame(id);
    QAction* a = Action(id, commandId);
    if (!frame || !a) return;
    QMenu* menu = a->menu();
    if (!menu) {
      menu = new QMenu(frame);
      a->setMenu(menu);
    }
    // The old items leave `actions` before clear() deletes them; otherwise the map would keep
    // pointers to deleted actions. The search goes by pointer, since an id may have passed to
    // another item.
    for (QAction* old : menu->actions())
      for (auto it = frame->actions.begin(); it != frame->actions.end();)
        it = it->second == old ? frame->actions.erase(it) : std::next(it);
    menu->clear();
    a->setText(FromText(caption));
    for (const MenuEntry& e : items) {
      if (e.kind != MenuEntry::kItem) continue;
      QAction* item = menu->addAction(FromText(e.caption));
      item->setEnabled(e.enabled);
      const int itemId = e.id;
      QObject::connect(item, &QAction::triggered, frame, [frame, itemId] {
        frame->Send({EventKind::kCommand, itemId});
      });
      frame->actions[itemId] = item;
    }
  }

  void SetAccelerators(WindowId id, const std::vector<Accelerator>& keys) override {
    FrameWindow* frame = Frame(id);
    if (!frame) return;
    frame->acceleratorKeys = keys;
    InstallKeys(frame);
  }

  // One shortcut per key: an accelerator's command wins over a menu
  // item's with the same key (Qt would run neither of two).
  void InstallKeys(FrameWindow* frame) {
    // Later: this may run from one of these shortcuts' own signal.
    for (auto& [shortcut, commandId] : frame->accelerators) {
      // Disabled at once, because deleteLater leaves the old shortcut alive until the event loop
      // returns, and its key would meanwhile clash with the new shortcut's.
      shortcut->setEnabled(false);
      shortcut->deleteLater();
    }
    frame->accelerators.clear();
    // Keys are compared after parsing, so two spellings of one key count as the same. With Ctrl+S
    // for command 10 among the accelerators and for command 20 in the menu, the accelerators come
    // first, the key goes to 10 and the second entry is skipped.
    std::vector<QKeySequence> taken;
    for (const auto* list : {&frame->acceleratorKeys, &frame->menuKeys})
      for (const Accelerator& key : *list) {
        const QKeySequence sequence(FromText(key.keys));
        if (sequence.isEmpty() || std::find(taken.begin(), taken.end(), sequence) != taken.end()) continue;
        taken.push_back(sequence);
        const int commandId = key.commandId;
        auto* shortcut = new QShortcut(sequence, frame);
        // The default context would answer only while the shortcut's own window is active.
        shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, frame,
                         [this, frame, commandId] { Accelerate(frame, commandId); });
        frame->accelerators.emplace_back(shortcut, commandId);
      }
  }

  // Returns the chosen command, or 0 when the menu closes without a choice or the owner is gone.
  // The ids travel as action data, so no kCommand is sent here and the caller acts on the result.
  // x and y are in the owner's client pixels.
  int TrackPopupMenu(WindowId owner, const std::vector<MenuEntry>& entries, int x, int y) override {
    QWidget* client = Client(owner);
    if (!client) return 0;
    // On the heap: the owner may be deleted while the menu is up, and the
    // menu with it.
    QPointer<QMenu> menu = new QMenu(client);
    std::vector<QMenu*> open{menu.data()};
    for (const MenuEntry& e : entries) {
      switch (e.kind) {
        case MenuEntry::kPopup: open.push_back(open.back()->addMenu(FromText(e.caption))); break;
        case MenuEntry::kEnd:
          // The first entry is the menu itself, so a surplus kEnd leaves it on the stack and
          // back() stays valid.
          if (open.size() > 1) open.pop_back();
          break;
        case MenuEntry::kSeparator: open.back()->addSeparator(); break;
        case MenuEntry::kItem: {
          QAction* a = open.back()->addAction(FromText(e.shortcut.empty() ? e.caption : e.caption + "\t" + e.shortcut));
          a->setData(e.id);
          a->setEnabled(e.enabled);
          break;
        }
      }
    }
    QAction* chosen = menu->exec(client->mapToGlobal(QPoint(x, y)));
    // exec ran an event loop of its own. If the menu was deleted during it, `chosen` may point to
    // an action that died with it, so this check comes before any use of it.
    if (!menu) return 0;
    const int commandId = chosen ? chosen->data().toInt() : 0;
    delete menu.data();
    return commandId;
  }

  void SetToolbarButtons(WindowId id, const std::vector<ToolbarButton>& buttons) override {
    FrameWindow* frame = Frame(id);
    if (!frame) return;
    // Later: this may run from one of these buttons' own click.
    for (QAction* action : frame->toolbar->actions()) action->deleteLater();
    frame->toolbar->clear();
    frame->buttons.clear();
    for (const ToolbarButton& b : buttons) {
      if (b.commandId == 0) {
        // A separator takes a place in `buttons` too, so that the positions of
        // SetToolbarButtonState count it: with a button, a separator and a button, the last is at
        // 2.
        frame->buttons.push_back({frame->toolbar->addSeparator(), {}, {}, {}, {}});
        continue;
      }
      // The icon size belongs to the whole toolbar, so the last button with a picture decides it.
      if (b.picture.width > 0 && b.picture.height > 0)
        frame->toolbar->setIconSize(QSize(b.picture.width, b.picture.height));
      FrameWindow::Button button{nullptr, Icon(b.picture), Icon(b.alternate), FromText(b.tooltip),
                                 FromText(b.alternateTooltip)};
      button.action = frame->toolbar->addAction(button.picture, button.tooltip);
      const int commandId = b.commandId;
      QObject::connect(button.action, &QAction::triggered, frame, [frame, commandId] {
        frame->Send({EventKind::kCommand, commandId});
      });
      frame->buttons.push_back(button);
    }
  }

  void SetToolbarButtonState(WindowId id, int position, bool enabled, bool alternate) override {
    FrameWindow* frame = Frame(id);
    if (!frame || position < 0 || position >= static_cast<int>(frame->buttons.size())) return;
    FrameWindow::Button& b = frame->buttons[position];
    if (b.action->isSeparator()) return;
    b.action->setEnabled(enabled);
    b.action->setIcon(alternate ? b.alternate : b.picture);
    b.action->setToolTip(alternate ? b.alternateTooltip : b.tooltip);
    b.action->setText(alternate ? b.alternateTooltip : b.tooltip);
  }

  WindowId CreateDocumentWindow(WindowId frameId, WindowHandler* handler) override {
    FrameWindow* frame = Frame(frameId);
    if (!frame) return kNoWindow;
    const WindowId id = nextId_++;
    auto* doc = new DocumentWindow(this, id, handler);
    // Entered before addSubWindow, because an activation leads to MdiActivated, which accepts a
    // document only if IsWindow knows its id.
    windows_[id] = doc;
    frame->mdi->addSubWindow(doc);
    doc->hide();  // until the framework shows it
    doc->Send({EventKind::kCreate});
    return id;
  }

  void SetWindowTitle(WindowId id, const std::string& title) override {
    if (QWidget* w = Widget(id)) w->setWindowTitle(FromText(title));
  }

  void ShowWindow(WindowId id, ShowMode mode) override {
    QWidget* w = Widget(id);
    if (!w) return;
    switch (mode) {
      case ShowMode::kShow:
      case ShowMode::kShowNoActivate: w->show(); break;
      case ShowMode::kHide: w->hide(); break;
      case ShowMode::kMinimize: w->showMinimized(); break;
      case ShowMode::kMaximize: w->showMaximized(); break;
      case ShowMode::kRestore: w->showNormal(); break;
    }
  }

  bool IsMinimized(WindowId id) const override {
    QWidget* w = Widget(id);
    return w && w->isMinimized();
  }

  Rect FrameRect(WindowId id) const override {
    QWidget* w = Widget(id);
    return w ? ToRect(w->geometry()) : Rect{};
  }

  void MoveWindow(WindowId id, const Rect& frameRect, bool repaint) override {
    QWidget* w = Widget(id);
    if (!w) return;
    // Placed, a window is maximised no longer: Qt would otherwise keep the
    // state and maximise it again at its next activation.
    if (w->isMaximized()) w->showNormal();
    w->setGeometry(ToQRect(frameRect));
    if (repaint) w->update();
    if (DocumentWindow* doc = Doc(id)) {
      if (repaint) doc->surface->update();
    }
  }

  void SizeClient(WindowId id, int width, int height) override {
    DocumentWindow* doc = Doc(id);
    if (!doc) return;
    LayOutParts(doc);
    // Whatever surrounds the surface is the difference between the two sizes, and it is kept. A
    // window of 420 x 330 around a surface of 400 x 300, asked for a client of 500 x 300, becomes
    // 520 x 330. A stale layout would falsify that difference, hence LayOutParts first.
    doc->resize(doc->width() + width - doc->surface->width(), doc->height() + height - doc->surface->height());
  }

  void ActivateDocument(WindowId id) override {
    DocumentWindow* doc = Doc(id);
    if (doc && doc->mdiArea()) doc->mdiArea()->setActiveSubWindow(doc);
  }

  WindowId ActiveDocument(WindowId frameId) const override {
    FrameWindow* frame = Frame(frameId);
    // The stored id may belong to a document destroyed since the last activation change; it is
    // reported only while the table still knows it.
    return frame && IsWindow(frame->activeDocument) ? frame->activeDocument : kNoWindow;
  }

  void SetFocus(WindowId id) override {
    if (DocumentWindow* doc = Doc(id)) doc->FocusTarget()->setFocus(Qt::OtherFocusReason);
    else if (QWidget* w = Widget(id)) w->setFocus(Qt::OtherFocusReason);
  }

  WindowId FocusWindow() const override {
    // The focus may lie on a part inside a window, so the search climbs from the focused widget;
    // the innermost widget in the table wins.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
      for (auto& [id, window] : windows_)
        if (window.data() == w) return id;
    return kNoWindow;
  }

  void Invalidate(WindowId id, const Rect* rect) override {
    if (QtSurface* control = ControlSurface(id)) {
      control->Invalidate(rect);
      return;
    }
    DocumentWindow* doc = Doc(id);
    if (doc) doc->surface->Invalidate(rect);
    else if (QWidget* w = Widget(id)) rect ? w->update(ToQRect(*rect)) : w->update();
  }

  void Validate(WindowId id, const Rect* rect) override {
    if (DocumentWindow* doc = Doc(id)) doc->surface->Validate(rect);
  }

  std::vector<Rect> ScrollPixels(WindowId id, const Rect& rect, int dx, int dy) override {
    if (QtSurface* control = ControlSurface(id)) return control->ScrollPixels(rect, dx, dy);
    DocumentWindow* doc = Doc(id);
    return doc ? doc->surface->ScrollPixels(rect, dx, dy) : std::vector<Rect>{};
  }

  void SetScrollBar(WindowId id, ScrollBar bar, const ScrollBarState& state) override {
    if (DocumentWindow* doc = Doc(id)) doc->SetBar(bar, state);
    else if (QtSurface* control = ControlSurface(id)) control->SetScrollBar(bar, state);
  }

  void ShowScrollBar(WindowId id, ScrollBar bar, bool show) override {
    if (DocumentWindow* doc = Doc(id)) doc->ShowBar(bar, show);
    else if (QtSurface* control = ControlSurface(id)) control->ShowScrollBar(bar, show);
  }

  void SetCapture(WindowId id) override {
    if (QtSurface* control = ControlSurface(id)) {
      // Recorded even when the control is not visible and the grab below is left out, since Qt
      // grabs the mouse for visible widgets alone; CaptureWindow names it either way.
      capture_ = id;
      if (control->isVisible()) control->viewport()->grabMouse();
      return;
    }
    DocumentWindow* doc = Doc(id);
    if (!doc) return;
    capture_ = id;
    if (doc->surface->isVisible()) doc->surface->grabMouse();
  }

  void ReleaseCapture() override {
    if (DocumentWindow* doc = Doc(capture_)) doc->surface->releaseMouse();
    if (QtSurface* control = ControlSurface(capture_)) control->viewport()->releaseMouse();
    capture_ = kNoWindow;
  }

  WindowId CaptureWindow() const override { return IsWindow(capture_) ? capture_ : kNoWindow; }

  void SetCursorShape(CursorShape shape) override {
    // Indexed by the enum's value, so the order here must follow CursorShape; a shape added there
    // needs an entry here, or the index runs past the end.
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::WaitCursor, Qt::ForbiddenCursor,
                                             Qt::DragCopyCursor};
    const QCursor cursor(shapes[static_cast<int>(shape)]);
    // The shape belongs to the surface the mouse is over, else to the frames.
    if (DocumentWindow* doc = Doc(cursorWindow_)) {
      doc->surface->setCursor(cursor);
      return;
    }
    for (auto& [id, window] : windows_)
      if (auto* frame = dynamic_cast<FrameWindow*>(window.data())) frame->setCursor(cursor);
  }

  // Climbs from the widget under the pointer to the nearest surface; one that belongs to no
  // document ends the search. x and y, in the surface's pixels, are written only when a document
  // is found, so callers must look at the result first.
  WindowId DocumentAtPointer(int* x, int* y) const override {
    const QPoint global = QCursor::pos();
    for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
      auto* surface = dynamic_cast<SurfaceWidget*>(w);
      if (!surface) continue;
      for (auto& [id, window] : windows_)
        if (auto* doc = dynamic_cast<DocumentWindow*>(window.data()); doc && doc->surface == surface) {
          const QPoint local = surface->mapFromGlobal(global);
          *x = local.x();
          *y = local.y();
          return id;
        }
      return kNoWindow;
    }
    return kNoWindow;
  }

  void RefreshCursorShape() override {
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    if (auto* surface = dynamic_cast<SurfaceWidget*>(under))
      for (auto& [id, window] : windows_)
        if (auto* doc = dynamic_cast<DocumentWindow*>(window.data()); doc && doc->surface == surface) {
          CursorOver(surface);
          return;
        }
  }

  void Keep(std::exception_ptr error) override {
    if (work_) work_->Keep(error);
  }

  void CursorOver(SurfaceWidget* surface) override {
    // Set before the event goes out: a handler that answers with SetCursorShape relies on
    // cursorWindow_ to have the shape put on this surface.
    cursorWindow_ = surface->Id();
    surface->Send({EventKind::kSetCursor});
  }

  void CursorLeft(SurfaceWidget* surface) override {
    // Cleared only if it still names this surface, so a leave that comes late does not wipe out a
    // surface entered since.
    if (cursorWindow_ == surface->Id()) cursorWindow_ = kNoWindow;
  }

  std::uint32_t SystemColour(ColourRole role) const override {
    // The order follows ColourRole, as the role's value is the index. The result is Qt's
    // 0xAARRGGBB word.
    static const QPalette::ColorRole roles[] = {QPalette::Base,      QPalette::Text,      QPalette::Button,
                                                QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText,
                                                QPalette::Mid};
    return QApplication::palette().color(roles[static_cast<int>(role)]).rgba();
  }

  int PixelsPerInch() const override { return 96; }
  TextMeasurer& Measurer() override { return measurer_; }

  void MdiActivated(FrameWindow* frame, QMdiSubWindow* sub) {
    auto* doc = dynamic_cast<DocumentWindow*>(sub);
    const WindowId now = doc && IsWindow(doc->id) ? doc->id : kNoWindow;
    // Qt deactivates the documents while the frame itself is inactive and
    // activates them again after; the framework's active document stays.
    if (now == kNoWindow && sub == nullptr && !frame->isActiveWindow() && IsWindow(frame->activeDocument)) return;
    const WindowId previous = frame->activeDocument;
    if (previous == now) return;
    // Written before either event is sent, so ActiveDocument already gives the new document to
    // both handlers. Going from 3 to 5, window 3 gets kActivate 0 and then window 5 gets kActivate
    // 1. If 3 was destroyed, Doc finds nothing and its event falls away.
    frame->activeDocument = now;
    if (DocumentWindow* old = Doc(previous)) old->Send({EventKind::kActivate, 0});
    if (doc && now) doc->Send({EventKind::kActivate, 1});
  }

  void Accelerate(FrameWindow* frame, int commandId) {
    // The menu states are brought up to date first, as opening the menu
    // does; then a key whose menu item is greyed runs nothing, as the item
    // would not.
    frame->Send({EventKind::kInitMenu});
    // Looked up after kInitMenu, as its handler may have enabled, greyed or even rebuilt the
    // items. A command without a menu item has no state to obey and runs.
    QAction* a = Action(frame->id_, commandId);
    if (a && !a->isEnabled()) return;
    frame->Send({EventKind::kCommand, commandId});
  }

  CommonDialogs& Dialogs() override { return dialogs_; }
  Clipboard& SystemClipboard() override { return clipboard_; }
  Printing& Printers() override { return printing_; }

 private:
  // A short text ("Bad number") makes a box narrower than its title bar
  // needs: the window manager then cuts the title. Room for the title in
  // bold, the window's icon and three buttons beside it.
  static void WidenToTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.windowTitle().isEmpty()) return;
    QFont bold = box.font();
    bold.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    // For a title 200 pixels wide and a title bar of 24, the least width is 200 + 6 * 24 = 344; 18
    // is the floor when the style reports a smaller bar.
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 6 * std::max(bar, 18);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  static QMessageBox::StandardButton ToQt(BoxAnswer a) {
    switch (a) {
      case BoxAnswer::kYes: return QMessageBox::Yes;
      case BoxAnswer::kNo: return QMessageBox::No;
      case BoxAnswer::kCancel: return QMessageBox::Cancel;
      default: return QMessageBox::Ok;
    }
  }
  // A dialog's custom control.
  QtSurface* ControlSurface(WindowId id) const { return dynamic_cast<QtSurface*>(Widget(id)); }
  static QIcon Icon(const ToolbarImage& image) {
    // The pixel count must match exactly, because QImage reads its lines from the bare pointer
    // without knowing where the buffer ends: a 16 x 16 picture needs 256 pixels. A mismatch gives
    // an empty icon.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
      return {};
    // `view` borrows the memory of `image`; the copy owns its pixels, so the icon does not depend
    // on the caller's buffer. A line is width * 4 bytes, one 32-bit word a pixel.
    const QImage view(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                      image.width * 4, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(view.copy()));
  }
  FrameWindow* Frame(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : dynamic_cast<FrameWindow*>(it->second.data());
  }
  DocumentWindow* Doc(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : dynamic_cast<DocumentWindow*>(it->second.data());
  }
  QWidget* Widget(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.data();
  }
  // The widget whose pixels are the window's client area.
  // A window not shown yet has parts of no size until Qt lays them out
  // for the show: they are laid out at once, so its surface has the size
  // it will show at.
  static void LayOutParts(DocumentWindow* doc) {
    // Outer layout before inner: the inner one divides the size that the outer has just given to
    // its widget.
    if (doc->layout()) doc->layout()->activate();
    if (doc->widget() && doc->widget()->layout()) doc->widget()->layout()->activate();
  }
  QWidget* Client(WindowId id) const {
    if (FrameWindow* frame = Frame(id)) return frame->client;
    if (DocumentWindow* doc = Doc(id)) {
      LayOutParts(doc);
      return doc->surface;
    }
    return Widget(id);
  }
  QAction* Action(WindowId frameId, int commandId) const {
    FrameWindow* frame = Frame(frameId);
    if (!frame) return nullptr;
    auto it = frame->actions.find(commandId);
    return it == frame->actions.end() ? nullptr : it->second;
  }
  // Gives the object that starts the Qt timers together with the map its timerEvent reads; for a
  // document that is the surface, not the document window. A mismatched pair would leave expiries
  // unrecognised. Other windows give nulls.
  std::pair<QObject*, std::map<int, int>*> Timers(WindowId id) const {
    if (FrameWindow* frame = Frame(id)) return {frame, &frame->timers};
    if (DocumentWindow* doc = Doc(id)) return {doc->surface, &doc->surface->timers};
    return {nullptr, nullptr};
  }

  std::map<WindowId, QPointer<QWidget>> windows_;
  // Counts up only, so a stale id does not come to name a newer window.
  WindowId nextId_ = 1;
  PendingWork* work_ = nullptr;
  bool quit_ = false;
  WindowId capture_ = kNoWindow, cursorWindow_ = kNoWindow;
  QtTextMeasurer measurer_;
  QtCommonDialogs dialogs_;
  QtClipboard clipboard_;
  QtPrinting printing_;
  QtDialogs templateDialogs_{*this};
  QtEditBoxes editBoxes_{*this};
};

FrameWindow::FrameWindow(QtWindowSystem* system, WindowId id, WindowHandler* handler)
    : system_(system), id_(id), handler_(handler) {
  client = new QWidget(this);
  setCentralWidget(client);
  toolbar = new QToolBar(client);
  mdi = new QMdiArea(client);
  status = new StatusLine(client);
  // The size reported to the framework is that of the central widget, without the menu bar, so its
  // events are filtered here instead of overriding the frame's resizeEvent.
  client->installEventFilter(this);
  setAcceptDrops(true);
  QObject::connect(mdi, &QMdiArea::subWindowActivated, this,
                   [this](QMdiSubWindow* sub) { system_->MdiActivated(this, sub); });
  // The key of a desktop's MDI programs that closes the active document
  // window as its title-bar button does: the document is asked first.
  auto* closeDocument = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
  QObject::connect(closeDocument, &QShortcut::activated, this, [this] {
    if (QMdiSubWindow* active = mdi->activeSubWindow()) active->close();
  });
}

long FrameWindow::Send(const WindowEvent& event) {
  try {
    return handler_->Handle(id_, event);
  } catch (...) {
    system_->Keep(std::current_exception());
    return 0;
  }
}

void FrameWindow::closeEvent(QCloseEvent* event) {
  // The framework decides; a close it accepts destroys the frame through
  // DestroyWindow.
  event->ignore();
  system_->ClosedByUser(this);
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client && event->type() == QEvent::Resize)
    Send({EventKind::kSize, client->width(), client->height()});
  return QMainWindow::eventFilter(watched, event);
}

void FrameWindow::timerEvent(QTimerEvent* event) {
  auto it = timers.find(event->timerId());
  if (it != timers.end()) Send({EventKind::kTimer, it->second});
}

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Files are taken (Qt's copy cursor); anything else shows the refusing one.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
  else event->ignore();
}

void FrameWindow::dropEvent(QDropEvent* event) {
  WindowEvent drop{EventKind::kDropFiles};
  // Addresses that are not local files are left out; a drop of web links alone still sends
  // kDropFiles, with an empty list.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) drop.files.push_back(ToText(url.toLocalFile()));
  event->acceptProposedAction();
  Send(drop);
}

}  // namespace
}  // namespace platform

// Returns null, with the reason cut to fit reasonSize, unless a QApplication exists already: a
// plain QCoreApplication cannot carry widgets and fails the cast. On success the caller receives a
// new object to delete.
platform::WindowSystem* MakeQtWindowSystem(char* reason, int reasonSize) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    if (reason && reasonSize > 0) std::snprintf(reason, reasonSize, "%s", "no widget application");
    return nullptr;
  }
  // The loop ends through PostQuit and Dispatch, so Qt must not quit on its own when the last
  // window closes, for instance between one frame and the next.
  QApplication::setQuitOnLastWindowClosed(false);
  return new platform::QtWindowSystem;
}
