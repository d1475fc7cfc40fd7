#include "platform/qt/qt_edit_boxes.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/qt/qt_document_window.h"
#include "platform/qt/qt_raster_painter.h"
#include "platform/qt/qt_surface_widget.h"

namespace platform {
namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The handler's answer; what it throws is kept for the framework's loop
// (nothing crosses Qt's dispatch).
template <typename Call>
bool Guarded(SurfaceHost& host, Call call) {
  try {
    return call();
  } catch (...) {
    host.Keep(std::current_exception());
    return true;
  }
}

class HandledLineEdit : public QLineEdit {
 public:
  HandledLineEdit(QWidget* parent, SurfaceHost& host, EditBoxHandler* handler)
      : QLineEdit(parent), host_(host), handler_(handler) {}

 protected:
  bool event(QEvent* event) override {
    // The accelerators of the frame act while the box has the focus: the
    // box does not claim their keys.
    if (event->type() == QEvent::ShortcutOverride) {
      auto* key = static_cast<QKeyEvent*>(event);
      const int k = key->key();
      const bool selectsText = k == Qt::Key_A && handler_ && Guarded(host_, [&] { return handler_->EditsWithinText(); });
      if ((key->modifiers() & Qt::ControlModifier) && !selectsText &&
          (k == Qt::Key_Z || k == Qt::Key_C || k == Qt::Key_A || k == Qt::Key_S || k == Qt::Key_W)) {
        event->ignore();
        return false;
      }
    }
    // Qt drops the selection of a box without the focus when its window
    // comes to the front again (after a dialog, or another program, had
    // it). The box keeps it: what is typed next through the window, which
    // has the keys, replaces the shown text and never joins it.
    if (event->type() == QEvent::WindowActivate) return QWidget::event(event);
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    const int key = VirtualKeyFor(event->key());
    const int keys = KeysWord(Qt::NoButton, event->modifiers());
    if (key && handler_ && Guarded(host_, [&] { return handler_->OnBoxKey(key, keys); })) return event->accept();
    const QString text = event->text();
    if (text.size() == 1 && handler_ &&
        Guarded(host_, [&] { return handler_->OnBoxChar(static_cast<int>(text.at(0).unicode())); }))
      return event->accept();
    QLineEdit::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    // Qt drops the selection with the focus; the box keeps it, so that
    // what is typed next through the window still replaces it.
    const int start = selectionStart();
    const int length = static_cast<int>(selectedText().size());
    const bool backwards = start >= 0 && cursorPosition() == start;
    QLineEdit::focusOutEvent(event);
    if (start < 0 || length == 0) return;
    if (backwards) setSelection(start + length, -length);
    else setSelection(start, length);
  }
  // A double click opens a cell for a new value: the whole text is
  // selected, so what is typed replaces it (Qt would select one word of
  // a number such as 6.0000000).
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QLineEdit::mouseDoubleClickEvent(event);
    selectAll();
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (handler_) Guarded(host_, [&] {
        handler_->OnBoxClick();
        return true;
      });
    QLineEdit::mousePressEvent(event);
  }

 private:
  SurfaceHost& host_;
  EditBoxHandler* handler_;
};

QLineEdit* Box(QWidget* widget) { return qobject_cast<QLineEdit*>(widget); }

}  // namespace

QWidget* QtEditBoxes::ParentWidget(WindowId parent) const {
  QWidget* widget = table_.FindWindow(parent);
  if (auto* document = dynamic_cast<DocumentWindow*>(widget)) return document->surface;
  return widget;
}

WindowId QtEditBoxes::CreateEditBox(WindowId parent, const Rect& rect, bool bordered, int maxLength,
                                    EditBoxHandler* handler) {
  QWidget* owner = ParentWidget(parent);
  if (!owner) return kNoWindow;
  auto* box = new HandledLineEdit(owner, table_, handler);
  box->setFrame(bordered);
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (maxLength > 0) box->setMaxLength(maxLength);
  box->setGeometry(rect.x, rect.y, rect.width, rect.height);
  box->hide();
  // Tab leaves the box for what follows its owner (in a dialog, the
  // control after the table), not for the first control of the window.
  QWidget::setTabOrder(owner, box);
  return table_.AddWindow(box);
}

WindowId QtEditBoxes::CreatePushButton(WindowId parent, const Rect& rect, const std::string& caption,
                                       EditBoxHandler* handler) {
  QWidget* owner = ParentWidget(parent);
  if (!owner) return kNoWindow;
  auto* button = new QPushButton(FromUtf8(caption), owner);
  // A press does not take the focus from the box being edited.
  button->setFocusPolicy(Qt::NoFocus);
  button->setGeometry(rect.x, rect.y, rect.width, rect.height);
  button->hide();
  SurfaceHost& host = table_;
  QObject::connect(button, &QPushButton::pressed, button, [&host, handler] {
    if (handler) Guarded(host, [&] {
        handler->OnButtonPress();
        return true;
      });
  });
  return table_.AddWindow(button);
}

void QtEditBoxes::DestroyControl(WindowId control) {
  QWidget* widget = table_.FindWindow(control);
  table_.RemoveWindow(control);
  if (!widget) return;
  widget->hide();
  // Later, not now: it may be the control whose event is running.
  widget->deleteLater();
}

void QtEditBoxes::PlaceControl(WindowId control, const Rect& rect) {
  if (QWidget* widget = table_.FindWindow(control)) widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
}

void QtEditBoxes::ShowControl(WindowId control, bool show) {
  if (QWidget* widget = table_.FindWindow(control)) widget->setVisible(show);
}

void QtEditBoxes::FocusControl(WindowId control) {
  if (QWidget* widget = table_.FindWindow(control)) widget->setFocus(Qt::OtherFocusReason);
}

void QtEditBoxes::SetControlFont(WindowId control, const PainterFont& font) {
  if (QWidget* widget = table_.FindWindow(control)) widget->setFont(QtFontFor(font));
}

void QtEditBoxes::SetEditText(WindowId box, const std::string& text) {
  if (QLineEdit* edit = Box(table_.FindWindow(box))) edit->setText(FromUtf8(text));
}

std::string QtEditBoxes::EditText(WindowId box) const {
  QLineEdit* edit = Box(table_.FindWindow(box));
  return edit ? edit->text().toStdString() : std::string();
}

bool QtEditBoxes::IsEditModified(WindowId box) const {
  QLineEdit* edit = Box(table_.FindWindow(box));
  return edit && edit->isModified();
}

void QtEditBoxes::SetEditModified(WindowId box, bool modified) {
  if (QLineEdit* edit = Box(table_.FindWindow(box))) edit->setModified(modified);
}

void QtEditBoxes::SelectEditText(WindowId box, int start, int end) {
  QLineEdit* edit = Box(table_.FindWindow(box));
  if (!edit) return;
  const int length = static_cast<int>(edit->text().size());
  start = std::clamp(start, 0, length);
  end = std::clamp(end, 0, length);
  edit->setSelection(start, end - start);
}

void QtEditBoxes::ReplaceEditSelection(WindowId box, const std::string& text) {
  QLineEdit* edit = Box(table_.FindWindow(box));
  if (!edit) return;
  edit->insert(FromUtf8(text));
  edit->setModified(true);
}

}  // namespace platform
