/*
 * Builds dialogs from templates as Qt windows and lets the program work on them by window id and
 * control id. Make measures the font, creates the widgets, sends kInit and shows the window; after
 * that, clicks, edits, keys, timers and closing become DialogEvents that go through
 * QtDialogWindow::Send to the handler. A modal run waits in a nested event loop until End is
 * called, then cleans up and returns the result, while a modeless dialog returns its id at once.
 * Calls by id look up the dialog in the shared window table and the control in the dialog's maps,
 * and do nothing or give an empty value when either is missing. RunModal and Destroy call
 * Destroying before the window is deleted, so that the handler hears kDestroy while the controls
 * still exist.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStringListModel>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/dialog_units.h"
#include "platform/qt/qt_raster_painter.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_text.h"

namespace platform {
namespace {

// An up-down spinner: two arrow buttons; a step asks the dialog first and
// moves the position only when the dialog lets it.
class UpDown : public QWidget {
 public:
  // The buttons take no focus, so a click on an arrow leaves it in the field being edited. Their
  // ignored size policy lets them shrink to half of whatever height the template gives the
  // spinner.
  UpDown(QWidget* parent, std::function<long(int)> step) : QWidget(parent), step_(std::move(step)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int direction : {+1, -1}) {
      auto* button = new QToolButton(this);
      button->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
      button->setAutoRepeat(true);
      button->setFocusPolicy(Qt::NoFocus);
      button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
      layout->addWidget(button);
      connect(button, &QToolButton::clicked, this, [this, direction] {
        // A nonzero answer refuses the step. The dialog is asked before the move, so while it
        // handles the step it still reads the old position.
        if (!step_(direction)) SetPosition(position + direction);
      });
    }
  }
  // Clamps p between the two limits in either order, since a range may run backwards: with minimum
  // 10 and maximum 0, a p of 12 becomes 10 and a p of -3 becomes 0.
  void SetPosition(int p) { position = std::min(std::max(p, std::min(minimum, maximum)), std::max(minimum, maximum)); }
  int minimum = 0, maximum = 100, position = 0;

 private:
  std::function<long(int)> step_;
};

}  // namespace

// The window of one dialog. It turns Qt's events into events for the handler and holds the state
// of a modal run. It has no Q_OBJECT macro, so it must be found with dynamic_cast, not
// qobject_cast.
class QtDialogWindow : public QDialog {
 public:
  QtDialogWindow(QtWindowTable& table, QWidget* owner, DialogHandler* handler, bool modal)
      : QDialog(owner), table_(table), handler_(handler), modal_(modal) {}

  // Gives back the handler's answer, or 0 when the handler is already let go or throws. Exceptions
  // stop here because they must not unwind through Qt's event dispatch.
  long Send(const DialogEvent& event) {
    if (!handler_) return 0;
    try {
      return handler_->Handle(id, event);
    } catch (...) {
      // A modal run ends and rethrows it; a modeless dialog leaves it for
      // the framework's loop.
      if (modal_) {
        // The first exception is kept; one thrown by a later event before the run has ended does
        // not replace it.
        if (!error_) error_ = std::current_exception();
        End(0);
      } else if (PendingWork* work = table_.Work()) {
        work->Keep(std::current_exception());
      }
      return 0;
    }
  }

  // The first call decides the result. It may come before RunLoop starts, for instance while the
  // handler answers kInit; loop_ is still null then, and RunLoop sees ended_ and does not wait.
  void End(int value) {
    if (ended_) return;
    ended_ = true;
    result_ = value;
    if (loop_) loop_->exit(0);
  }

  // The run's result; 0 (cancelled) when the dialog was deleted meanwhile.
  int RunLoop() {
    QEventLoop loop;
    // Events handled in the nested loop can delete this dialog, for instance along with its owner.
    // The guard tells so afterwards, and no member may be touched once it is null.
    QPointer<QtDialogWindow> self(this);
    loop_ = &loop;
    if (!ended_) loop.exec(QEventLoop::DialogExec);
    if (!self) return 0;
    // The loop is a local of this function, so the pointer must not outlive it: End and the
    // destructor would call exit on it.
    loop_ = nullptr;
    return result_;
  }
  ~QtDialogWindow() override {
    if (loop_) loop_->exit(0);  // a run still waiting ends, cancelled
  }

  // The window goes: the handler hears it, the surfaces' ids are freed and
  // their handlers, which the framework frees with the dialog, let go.
  void Destroying() {
    if (destroyed_) return;
    // Set before the handler is called, so that a handler which destroys the dialog again while
    // answering kDestroy does not start this a second time.
    destroyed_ = true;
    for (auto& [controlId, widget] : controls)
      if (auto* surface = dynamic_cast<QtSurface*>(widget.data())) {
        table_.RemoveWindow(surface->Id());
        surface->SetHandler(nullptr);
      }
    // The handler's last event. With handler_ cleared afterwards, signals that widgets still send
    // during deletion end in Send with 0.
    Send({DialogEventKind::kDestroy});
    handler_ = nullptr;
  }

  bool Modal() const { return modal_; }
  void MoveFocus(bool next) { focusNextPrevChild(next); }
  // Hands the kept exception over and clears it, so that it outlives the dialog and can be
  // rethrown after the deletion.
  std::exception_ptr TakeError() {
    std::exception_ptr e = error_;
    error_ = nullptr;
    return e;
  }

  WindowId id = kNoWindow;
  DialogBaseUnits base;
  QFont dialogFont;
  // The maps are keyed by control id. The guarded pointers become null when a widget is deleted,
  // so an entry may exist without a widget.
  std::map<int, QPointer<QWidget>> controls;
  // The kind from the template; it stays the same when PaintControlItself puts a surface in the
  // control's place.
  std::map<int, ControlKind> kinds;
  std::map<int, unsigned> styles;
  std::map<int, int> timers;  // Qt timer id -> our timer id

 protected:
  // Gets the keys the focused widget did not take; Enter in a writable multi-line edit, for
  // example, stays there as a new line. Enter and Escape are kept from QDialog, which would click
  // a button or hide the dialog by itself instead of asking the handler.
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: {
        // The choice goes from weak to strong: kOkId, then a push button with the default style,
        // then the push button that has the focus. With default button 7 and the focus on button
        // 9, command 9 is sent; with the focus in an edit, command 7.
        int target = kOkId;
        for (auto& [controlId, style] : styles)
          if (kinds[controlId] == ControlKind::kPushButton && (style & kStyleDefault)) target = controlId;
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
          for (auto& [controlId, widget] : controls)
            if (widget == button) target = controlId;
        Send({DialogEventKind::kCommand, target, kNotifyClicked});
        return;
      }
      case Qt::Key_Escape: Send({DialogEventKind::kCommand, kCancelId, kNotifyClicked}); return;
      case Qt::Key_F1: Send({DialogEventKind::kHelp}); return;
      default: QDialog::keyPressEvent(event);
    }
  }
  void closeEvent(QCloseEvent* event) override {
    event->ignore();  // the handler decides
    Send({DialogEventKind::kClose});
  }
  void timerEvent(QTimerEvent* event) override {
    // The event carries our timer id as its value, not Qt's. A timer missing from the map, such as
    // one already killed, is ignored.
    auto it = timers.find(event->timerId());
    if (it != timers.end()) Send({DialogEventKind::kTimer, 0, it->second});
  }

 private:
  QtWindowTable& table_;
  DialogHandler* handler_;
  bool modal_;
  bool ended_ = false, destroyed_ = false;
  int result_ = 0;
  // Set only while RunLoop waits; null for a modeless dialog.
  QEventLoop* loop_ = nullptr;
  std::exception_ptr error_;
};

namespace {

QColor SurfaceBackground(ControlKind kind) {
  const QPalette palette = QApplication::palette();
  switch (kind) {
    case ControlKind::kDialogList: return palette.color(QPalette::Base);
    case ControlKind::kDialogTable: return palette.color(QPalette::Base);  // the menu colour
    default: return palette.color(QPalette::Button);
  }
}

// Makes the widget for one template control as a child of the dialog, which thereby owns it. The
// first text is set before the signals are connected, so filling in the template sends no
// kNotifyChange. Position, state and the maps are left to Make.
QWidget* MakeControl(QtDialogWindow* d, const DialogControl& c) {
  const int id = c.id;
  const bool automatic = (c.style & kStyleAuto) != 0;
  auto command = [d, id](int code) { d->Send({DialogEventKind::kCommand, id, code}); };
  switch (c.kind) {
    case ControlKind::kPushButton: {
      auto* b = new QPushButton(FromText(c.text), d);
      // Qt turns this on for buttons in a QDialog, and a focused button would then take over as
      // the default. Here the default comes from the template's style alone.
      b->setAutoDefault(false);
      b->setDefault((c.style & kStyleDefault) != 0);
      QObject::connect(b, &QPushButton::clicked, d, [command] { command(kNotifyClicked); });
      return b;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton: {
      QAbstractButton* b = c.kind == ControlKind::kCheckBox ? static_cast<QAbstractButton*>(new QCheckBox(FromText(c.text), d))
                                                            : new QRadioButton(FromText(c.text), d);
      b->setAutoExclusive(false);  // the dialog sets its groups' marks
      QObject::connect(b, &QAbstractButton::clicked, d, [b, automatic, command, kind = c.kind] {
        // Qt has already changed the mark when clicked arrives. For a control that is not
        // automatic it is turned back: an empty box clicked by the user is checked by Qt, emptied
        // again here, and the handler then decides through SetCheck.
        if (!automatic) {
          const QSignalBlocker block(b);
          b->setChecked(!b->isChecked());  // the dialog sets the mark itself
        } else if (kind == ControlKind::kRadioButton) {
          // Without auto-exclusion a second click on a marked radio button would unmark it, so the
          // mark is put back.
          b->setChecked(true);
        }
        command(kNotifyClicked);
      });
      return b;
    }
    case ControlKind::kGroupBox: return new QGroupBox(FromText(c.text), d);
    case ControlKind::kStaticText: {
      // A text longer than its box goes on in the lines below, as dialog
      // notes are laid out.
      auto* l = new QLabel(FromText(c.text), d);
      l->setWordWrap(true);
      return l;
    }
    case ControlKind::kEdit: {
      if (c.style & kStyleMultiLine) {
        auto* e = new QPlainTextEdit(FromText(c.text), d);
        e->setReadOnly((c.style & kStyleReadOnly) != 0);
        // Tab moves on to the next control, as in every box of a dialog.
        e->setTabChangesFocus(true);
        QObject::connect(e, &QPlainTextEdit::textChanged, d, [command] { command(kNotifyChange); });
        return e;
      }
      auto* e = new QLineEdit(FromText(c.text), d);
      e->setReadOnly((c.style & kStyleReadOnly) != 0);
      // The pattern also accepts an empty field, so the user can delete all digits; a minus sign
      // is refused.
      if (c.style & kStyleNumber)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
      QObject::connect(e, &QLineEdit::textChanged, d, [command] { command(kNotifyChange); });
      return e;
    }
    case ControlKind::kListBox: {
      auto* l = new QListWidget(d);
      // A sorted list puts new items in their sorted place, so an item's index may differ from the
      // order of adding and can shift with later additions.
      l->setSortingEnabled((c.style & kStyleSorted) != 0);
      QObject::connect(l, &QListWidget::currentRowChanged, d, [command] { command(kNotifySelChange); });
      QObject::connect(l, &QListWidget::itemDoubleClicked, d, [command] { command(kNotifyDoubleClick); });
      return l;
    }
    case ControlKind::kComboBox:
    case ControlKind::kDropDownList: {
      auto* b = new QComboBox(d);
      b->setEditable(c.kind == ControlKind::kComboBox);
      if (c.kind == ControlKind::kComboBox) {
        // As the framework's combo boxes: Enter always reaches the dialog
        // (an inline completion would take it while the text is selected)
        // and typed texts join no list.
        b->setCompleter(nullptr);
        b->setInsertPolicy(QComboBox::NoInsert);
        b->setEditText(FromText(c.text));
        QObject::connect(b, &QComboBox::editTextChanged, d, [command] { command(kNotifyChange); });
      }
      // Qt sends activated for a choice by the user, not for a change made in code, and also when
      // the same item is chosen again.
      QObject::connect(b, &QComboBox::activated, d, [command] { command(kNotifySelChange); });
      return b;
    }
    case ControlKind::kUpDown:
      // The handler gets +1 or -1 as the event's value, and its answer goes back to the spinner,
      // where nonzero refuses the step.
      return new UpDown(d, [d, id](int step) { return d->Send({DialogEventKind::kSpin, id, step}); });
    case ControlKind::kProgressBar: {
      auto* p = new QProgressBar(d);
      p->setTextVisible(false);
      p->setRange(0, 100);
      p->setValue(0);
      return p;
    }
    case ControlKind::kDialogList:
    case ControlKind::kDialogTable:
    case ControlKind::kFolderTabs: {
      auto* s = new QtSurface(d, kNoWindow, SurfaceBackground(c.kind), (c.style & kStyleHScroll) != 0,
                              (c.style & kStyleVScroll) != 0);
      s->SetDoubleClicks(c.kind != ControlKind::kFolderTabs);  // folder tabs take a second press
      return s;  // its id comes from the table once it exists
    }
  }
  // A kind without a case still gets an empty widget, so its id, place and state can be handled
  // like the others.
  return new QWidget(d);
}

}  // namespace

// Builds a dialog in a fixed order: font and base units first, since sizes depend on them, then
// the window id, the controls, the stacking, the position, kInit and at last the showing. The
// caller gets the dialog only after the handler has answered kInit.
QtDialogWindow* QtDialogs::Make(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler, bool modal) {
  QWidget* ownerWidget = table_.FindWindow(owner);
  auto* d = new QtDialogWindow(table_, ownerWidget ? ownerWidget->window() : nullptr, handler, modal);
  d->setWindowTitle(FromText(dialog.title));
  d->setModal(modal);
  // The controls draw in the very font the base units are measured from:
  // its points become pixels by the screen's resolution in both, so the
  // template scales as a whole with that resolution.
  const PainterFont font = DialogFont(dialog, 96);
  d->base = MeasureBaseUnits(table_.Measurer(), font);
  d->dialogFont = QtFontFor(font);
  d->setFont(d->dialogFont);
  const Rect pixels = DialogUnitsToPixels(dialog.rect, d->base);
  d->setFixedSize(pixels.width, pixels.height);
  d->id = table_.AddWindow(d);
  for (const DialogControl& c : dialog.controls) {
    QWidget* w = MakeControl(d, c);
    const Rect r = DialogUnitsToPixels(c.rect, d->base);
    // A combo box's height in a template includes its dropped list; closed
    // it is as high as its font makes it.
    const bool combo = c.kind == ControlKind::kComboBox || c.kind == ControlKind::kDropDownList;
    // With a template height of 100 pixels and a size hint of 24, a combo box becomes 24 high; a
    // template height of 20 stays 20.
    w->setGeometry(r.x, r.y, r.width, combo ? std::min(r.height, w->sizeHint().height()) : r.height);
    if (auto* s = dynamic_cast<QtSurface*>(w)) {
      // MakeControl left the surface without an id. It gets its own one here, apart from the
      // control id, and ControlWindow gives it out.
      s->SetId(table_.AddWindow(s));
      s->SetHost(&table_);
    }
    w->setEnabled(!(c.style & kStyleDisabled));
    w->setVisible(!(c.style & kStyleHidden));
    // If two controls share an id, the later one takes the entries and calls by id reach that one;
    // the earlier widget stays on the dialog.
    d->controls[c.id] = w;
    d->kinds[c.id] = c.kind;
    d->styles[c.id] = c.style;
  }
  // A static text's marked letter moves the focus to the control after it.
  for (std::size_t k = 0; k + 1 < dialog.controls.size(); ++k)
    if (auto* label = qobject_cast<QLabel*>(d->controls[dialog.controls[k].id].data());
        label && label->text().contains('&'))
      label->setBuddy(d->controls[dialog.controls[k + 1].id]);
  // Group boxes frame what lies over them and folder tabs carry their
  // pages' controls: both go below the other controls, the tabs lowest.
  for (ControlKind bottom : {ControlKind::kGroupBox, ControlKind::kFolderTabs})
    for (auto& [controlId, kind] : d->kinds)
      if (kind == bottom) d->controls[controlId]->lower();
  // Centring uses the screen area free of task bars: in an area 1920 wide starting at 0, a dialog
  // 400 wide goes to x 760. Otherwise the template's position counts from the corner of the owner
  // widget itself, even when that is a child inside its window.
  if (dialog.centred || !ownerWidget) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    d->move(area.x() + (area.width() - pixels.width) / 2, area.y() + (area.height() - pixels.height) / 2);
  } else {
    d->move(ownerWidget->mapToGlobal(QPoint(pixels.x, pixels.y)));
  }
  // Sent once the ids and controls exist and before the window shows, so the handler can fill,
  // move and resize without the user seeing it. A nonzero answer leaves the focus to the code
  // below; 0 means the handler has placed it, and is also what an exception gives.
  const long answer = d->Send({DialogEventKind::kInit});
  d->show();
  d->activateWindow();
  // This must follow show, because isVisible is false for children of a hidden window. The map
  // runs by ascending id, so control 3 is tried before control 10 whatever their order in the
  // template.
  if (answer) {
    // The system's choice of focus: the first control that takes it.
    for (auto& [controlId, widget] : d->controls)
      if (widget && widget->isEnabled() && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus &&
          !qobject_cast<QLabel*>(widget.data()) && !qobject_cast<QGroupBox*>(widget.data())) {
        widget->setFocus();
        break;
      }
  }
  return d;
}

int QtDialogs::RunModal(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler) {
  QPointer<QtDialogWindow> d = Make(owner, dialog, handler, true);
  // Copied now because the dialog may be gone after the run, and its table entry must still be
  // removed.
  const WindowId id = d->id;
  const int result = d->RunLoop();
  if (!d) {
    // Deleted with its owner by something that did not destroy it first.
    table_.RemoveWindow(id);
    return 0;
  }
  // The clean-up has a fixed order: the error is taken out before the dialog dies, the window
  // hides before the handler hears kDestroy, and the id leaves the table only after that, so the
  // handler can still read the controls by id. The error is rethrown last, when nothing is left to
  // free.
  std::exception_ptr error = d->TakeError();
  d->hide();
  d->Destroying();
  table_.RemoveWindow(d->id);
  delete d;
  if (error) std::rethrow_exception(error);
  return result;
}

WindowId QtDialogs::CreateModeless(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler) {
  return Make(owner, dialog, handler, false)->id;
}

// False has two meanings: the widget is no dialog, or it is a modeless one that has now heard
// kDestroy. In both cases the deletion is left to the caller.
bool QtDialogs::Destroy(QWidget* widget) {
  auto* d = dynamic_cast<QtDialogWindow*>(widget);
  if (!d) return false;
  if (d->Modal()) {
    // The run ends, cancelled, and deletes its dialog itself: an owner
    // deleted meanwhile must not take the dialog with it.
    d->End(0);
    // The flags are passed again because setParent without them would reset the window's type and
    // frame.
    d->setParent(nullptr, d->windowFlags());
    return true;
  }
  d->Destroying();
  return false;
}

// For a modeless dialog this only records the value; there is no loop to leave, and the window
// stays open.
void QtDialogs::EndDialog(WindowId dialog, int result) {
  if (QtDialogWindow* d = Find(dialog)) d->End(result);
}

// Null for an unknown id and for the id of a window that is not a dialog; the calls below rely on
// this.
QtDialogWindow* QtDialogs::Find(WindowId dialog) const {
  return dynamic_cast<QtDialogWindow*>(table_.FindWindow(dialog));
}

// Null when the dialog, the id or the widget is missing. The callers pass the result straight to
// casts, which give null for null.
QWidget* QtDialogs::Control(WindowId dialog, int id) const {
  QtDialogWindow* d = Find(dialog);
  if (!d) return nullptr;
  auto it = d->controls.find(id);
  return it == d->controls.end() ? nullptr : it->second.data();
}

Rect QtDialogs::DialogRect(WindowId dialog) const {
  QtDialogWindow* d = Find(dialog);
  if (!d) return {};
  // The frame is included here but not in ResizeDialog: with a title bar 30 high and no other
  // border, content 200 high reads as 230, and passing 230 back would make the dialog grow.
  const QRect g = d->frameGeometry();
  return {g.x(), g.y(), g.width(), g.height()};
}

void QtDialogs::MoveDialog(WindowId dialog, int x, int y) {
  if (QtDialogWindow* d = Find(dialog)) d->move(x, y);
}

void QtDialogs::ResizeDialog(WindowId dialog, int width, int height) {
  // A fixed size, as in Make, so the user cannot drag the border.
  if (QtDialogWindow* d = Find(dialog)) d->setFixedSize(width, height);
}

DialogBaseUnits QtDialogs::BaseUnits(WindowId dialog) const {
  QtDialogWindow* d = Find(dialog);
  return d ? d->base : DialogBaseUnits{};
}

Rect QtDialogs::ControlRect(WindowId dialog, int id) const {
  QWidget* w = Control(dialog, id);
  if (!w) return {};
  // Relative to the dialog's content area, in pixels and not dialog units, as MoveControl takes
  // it.
  const QRect g = w->geometry();
  return {g.x(), g.y(), g.width(), g.height()};
}

void QtDialogs::MoveControl(WindowId dialog, int id, const Rect& r) {
  if (QWidget* w = Control(dialog, id)) w->setGeometry(r.x, r.y, r.width, r.height);
}

int QtDialogs::TextWidth(WindowId dialog, const std::string& text) const {
  QtDialogWindow* d = Find(dialog);
  return d ? QFontMetrics(d->dialogFont).horizontalAdvance(FromText(text)) : 0;
}

// Signals are not blocked here, so a new text in an edit or an editable combo box can come back to
// the handler as kNotifyChange before this returns. A surface keeps its text as its window title;
// list boxes, drop-down lists and progress bars ignore the call.
void QtDialogs::SetText(WindowId dialog, int id, const std::string& text) {
  QWidget* w = Control(dialog, id);
  const QString t = FromText(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(t);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(t);
  else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) c->setEditText(t);
  else if (auto* s = dynamic_cast<QtSurface*>(w)) s->setWindowTitle(t);
}

std::string QtDialogs::Text(WindowId dialog, int id) const {
  QWidget* w = Control(dialog, id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return ToText(e->text());
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return ToText(p->toPlainText());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return ToText(b->text());
  if (auto* l = qobject_cast<QLabel*>(w)) return ToText(l->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return ToText(g->title());
  if (auto* c = qobject_cast<QComboBox*>(w)) return ToText(c->currentText());
  if (auto* s = dynamic_cast<QtSurface*>(w)) return ToText(s->windowTitle());
  return {};
}

void QtDialogs::SetCheck(WindowId dialog, int id, bool checked) {
  if (auto* b = qobject_cast<QAbstractButton*>(Control(dialog, id))) {
    const QSignalBlocker block(b);
    // Push buttons are not checkable by default, and setChecked would do nothing on them. Other
    // radio buttons of a group keep their marks and must be cleared by the caller.
    b->setCheckable(true);
    b->setChecked(checked);
  }
}

bool QtDialogs::IsChecked(WindowId dialog, int id) const {
  auto* b = qobject_cast<QAbstractButton*>(Control(dialog, id));
  return b && b->isChecked();
}

void QtDialogs::EnableControl(WindowId dialog, int id, bool enabled) {
  if (QWidget* w = Control(dialog, id)) w->setEnabled(enabled);
}

void QtDialogs::ShowControl(WindowId dialog, int id, bool shown) {
  if (QWidget* w = Control(dialog, id)) w->setVisible(shown);
}

void QtDialogs::FocusControl(WindowId dialog, int id) {
  if (QWidget* w = Control(dialog, id)) w->setFocus(Qt::OtherFocusReason);
}

// Selects from start up to but not including end, both clamped to the text; a negative end means
// the end of the text. In "hello", 1 and 3 select "el", and 1 and -1 select "ello". A combo box
// stands for its line edit; a drop-down list has none, and nothing happens.
void QtDialogs::SelectText(WindowId dialog, int id, int start, int end) {
  QWidget* w = Control(dialog, id);
  if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    const int length = static_cast<int>(e->text().size());
    const int from = std::min(std::max(start, 0), length);
    const int to = end < 0 ? length : std::min(end, length);
    e->setSelection(from, to - from);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    QTextCursor cursor = p->textCursor();
    // Qt counts the closing paragraph mark as a character, so an empty document counts 1 and its
    // last position is 0.
    const int length = p->document()->characterCount() - 1;
    cursor.setPosition(std::min(std::max(start, 0), length));
    // The first setPosition places both ends of the selection; KeepAnchor then moves one end and
    // leaves the other at the start.
    cursor.setPosition(end < 0 ? length : std::min(end, length), QTextCursor::KeepAnchor);
    p->setTextCursor(cursor);
  }
}

void QtDialogs::AddItem(WindowId dialog, int id, const std::string& text) {
  QWidget* w = Control(dialog, id);
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    const QSignalBlocker block(l);
    l->addItem(FromText(text));
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker block(c);
    // Qt selects the first item added to an empty combo box. The old text is put back in an
    // editable one, and a drop-down list goes back to no selection, so filling a list chooses
    // nothing.
    const QString kept = c->currentText();
    c->addItem(FromText(text));
    if (c->isEditable()) c->setEditText(kept);  // adding an item leaves the field as it was
    else if (c->count() == 1) c->setCurrentIndex(-1);
  }
}

void QtDialogs::AddItems(WindowId dialog, int id, const std::vector<std::string>& texts) {
  QWidget* w = Control(dialog, id);
  QStringList items;
  items.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& text : texts) items.append(FromText(text));
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    const QSignalBlocker block(l);
    l->addItems(items);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker block(c);
    const QString kept = c->currentText();
    // Read before the model changes, which resets the index. With 3 items, the second selected and
    // 1000 added, the list holds 1003 and index 1 is set again; -1 stays -1.
    const int selected = c->currentIndex();
    // A plain list of strings: a standard item per entry makes a list of
    // thousands of series slow to fill.
    auto* model = qobject_cast<QStringListModel*>(c->model());
    // The first bulk call moves the existing texts into a string list model; later calls find it
    // in place and only extend it.
    if (!model) {
      model = new QStringListModel(c);
      QStringList old;
      for (int i = 0; i < c->count(); ++i) old.append(c->itemText(i));
      model->setStringList(old);
      c->setModel(model);
    }
    model->setStringList(model->stringList() + items);
    if (c->isEditable()) c->setEditText(kept);
    else c->setCurrentIndex(selected);
  }
}

void QtDialogs::ClearItems(WindowId dialog, int id) {
  QWidget* w = Control(dialog, id);
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    const QSignalBlocker block(l);
    l->clear();
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker block(c);
    c->clear();
  }
}

int QtDialogs::ItemCount(WindowId dialog, int id) const {
  QWidget* w = Control(dialog, id);
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->count();
  return 0;
}

std::string QtDialogs::ItemText(WindowId dialog, int id, int index) const {
  QWidget* w = Control(dialog, id);
  if (auto* l = qobject_cast<QListWidget*>(w)) return index >= 0 && index < l->count() ? ToText(l->item(index)->text()) : "";
  if (auto* c = qobject_cast<QComboBox*>(w)) return index >= 0 && index < c->count() ? ToText(c->itemText(index)) : "";
  return {};
}

// An index outside the list clears the selection. The signals are blocked, so the handler gets no
// kNotifySelChange for a choice made in code.
void QtDialogs::SelectItem(WindowId dialog, int id, int index) {
  QWidget* w = Control(dialog, id);
  if (auto* l = qobject_cast<QListWidget*>(w)) {
    const QSignalBlocker block(l);
    l->setCurrentRow(index >= 0 && index < l->count() ? index : -1);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker block(c);
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    // Setting -1 changes nothing when no item was selected, and a typed text would stay, so the
    // field is emptied explicitly.
    if (c->isEditable() && c->currentIndex() < 0) c->setEditText(QString());
  }
}

int QtDialogs::Selection(WindowId dialog, int id) const {
  QWidget* w = Control(dialog, id);
  if (auto* l = qobject_cast<QListWidget*>(w)) return l->currentRow();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
  return -1;
}

void QtDialogs::SetRange(WindowId dialog, int id, int minimum, int maximum) {
  QWidget* w = Control(dialog, id);
  if (auto* u = dynamic_cast<UpDown*>(w)) {
    u->minimum = minimum;
    u->maximum = maximum;
    // Pulls the position into the new limits: 50 becomes 10 when the range changes to 0 to 10. The
    // spinner's dialog is not asked.
    u->SetPosition(u->position);
  } else if (auto* p = qobject_cast<QProgressBar*>(w)) {
    p->setRange(minimum, maximum);
  }
}

void QtDialogs::SetPosition(WindowId dialog, int id, int position) {
  QWidget* w = Control(dialog, id);
  if (auto* u = dynamic_cast<UpDown*>(w)) u->SetPosition(position);
  else if (auto* p = qobject_cast<QProgressBar*>(w)) p->setValue(std::min(std::max(position, p->minimum()), p->maximum()));
}

int QtDialogs::Position(WindowId dialog, int id) const {
  QWidget* w = Control(dialog, id);
  if (auto* u = dynamic_cast<UpDown*>(w)) return u->position;
  if (auto* p = qobject_cast<QProgressBar*>(w)) return p->value();
  return 0;
}

void QtDialogs::SetTimer(WindowId dialog, int timerId, int milliseconds) {
  QtDialogWindow* d = Find(dialog);
  if (!d) return;
  // Setting a timer again replaces it, so one id never has two Qt timers running. An interval of 0
  // or less becomes 1 millisecond.
  KillTimer(dialog, timerId);
  d->timers[d->startTimer(std::max(milliseconds, 1))] = timerId;
}

void QtDialogs::KillTimer(WindowId dialog, int timerId) {
  QtDialogWindow* d = Find(dialog);
  if (!d) return;
  for (auto it = d->timers.begin(); it != d->timers.end(); ++it)
    if (it->second == timerId) {
      d->killTimer(it->first);
      d->timers.erase(it);
      // Returning at once is needed, as the erased iterator must not be advanced, and enough, as
      // SetTimer keeps one entry for each timer id.
      return;
    }
}

WindowId QtDialogs::ControlWindow(WindowId dialog, int id) const {
  auto* s = dynamic_cast<QtSurface*>(Control(dialog, id));
  return s ? s->Id() : kNoWindow;
}

// Takes the surface's window id from ControlWindow, not a control id. The repaint replaces what
// the previous handler had drawn.
void QtDialogs::BindSurface(WindowId control, WindowHandler* handler) {
  if (auto* s = dynamic_cast<QtSurface*>(table_.FindWindow(control))) {
    s->SetHandler(handler);
    s->viewport()->update();
  }
}

// Swaps a control's widget for a surface with the same place, text and state, so that a handler
// can draw it. A control that already is a surface keeps its id, so a second call changes nothing.
WindowId QtDialogs::PaintControlItself(WindowId dialog, int id) {
  QtDialogWindow* d = Find(dialog);
  QWidget* old = Control(dialog, id);
  if (!d || !old) return kNoWindow;
  if (auto* s = dynamic_cast<QtSurface*>(old)) return s->Id();
  auto* s = new QtSurface(d, kNoWindow, SurfaceBackground(d->kinds[id]), false, false);
  s->setFrameShape(QFrame::NoFrame);
  s->setGeometry(old->geometry());
  // Must come before the map is changed, since Text finds the old widget through it.
  s->setWindowTitle(FromText(Text(dialog, id)));
  s->setEnabled(old->isEnabled());
  s->setVisible(!old->isHidden());  // the dialog itself may not be shown yet
  // A frame drawn around other controls: clicks and the focus go to them.
  s->setFocusPolicy(Qt::NoFocus);
  s->Surface()->setFocusPolicy(Qt::NoFocus);
  s->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Takes the old widget's place in the stacking order, so a frame stays below the controls it
  // surrounds.
  s->stackUnder(old);
  s->SetId(table_.AddWindow(s));
  s->SetHost(&table_);
  d->controls[id] = s;
  delete old;
  return s->Id();
}

void QtDialogs::FocusNextControl(WindowId dialog, bool previous) {
  if (QtDialogWindow* d = Find(dialog)) d->MoveFocus(!previous);
}

}  // namespace platform
