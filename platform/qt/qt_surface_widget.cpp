#include "platform/qt/qt_surface_widget.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>
#include <cstdlib>

#include "platform/key_codes.h"
#include "platform/qt/qt_raster_painter.h"
#include "platform/rect_geometry.h"

namespace platform {

Rect ToRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect ToQRect(const Rect& r) { return QRect(r.x, r.y, r.width, r.height); }

int VirtualKeyFor(int qtKey) {
  // Letters and digits have the same codes in both.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kVkF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return kVkBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: return kVkMenu;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return kVkPrior;
    case Qt::Key_PageDown: return kVkNext;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
    default: return 0;
  }
}

bool IsTypedCharacter(char32_t c) { return c != 0x7F; }

int KeysWord(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  int keys = 0;
  if (buttons & Qt::LeftButton) keys |= kMkLButton;
  if (buttons & Qt::RightButton) keys |= kMkRButton;
  if (buttons & Qt::MiddleButton) keys |= kMkMButton;
  if (modifiers & Qt::ShiftModifier) keys |= kMkShift;
  if (modifiers & Qt::ControlModifier) keys |= kMkControl;
  return keys;
}

SurfaceWidget::SurfaceWidget(Kind kind, WindowId id, QColor background)
    : QWidget(nullptr), kind_(kind), id_(id), background_(background) {
  // The framework paints every pixel it is asked for on the background the
  // paint erased, so Qt neither fills nor keeps a second copy.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(IsDocument());
  // A click on a document does not take the focus by itself: the click may
  // only activate the document, and the framework takes the focus when it
  // wants it.
  setFocusPolicy(IsDocument() ? Qt::TabFocus : Qt::StrongFocus);
}

long SurfaceWidget::Send(const WindowEvent& event) {
  if (!handler_) return 0;
  try {
    return handler_->Handle(id_, event);
  } catch (...) {
    if (host_) host_->Keep(std::current_exception());
    return 0;
  }
}

void SurfaceWidget::Invalidate(const Rect* rect) {
  const QRect r = rect ? ToQRect(*rect) & this->rect() : this->rect();
  if (r.isEmpty()) return;
  invalid_ += r;
  validated_ -= r;
  update(r);
}

void SurfaceWidget::Validate(const Rect* rect) {
  // Qt cannot take back an update it was asked for; the paint leaves out
  // what was validated since.
  validated_ += rect ? invalid_.intersected(ToQRect(*rect)) : invalid_;
}

std::vector<Rect> SurfaceWidget::ScrollPixels(const Rect& rect, int dx, int dy) {
  if (std::abs(dx) >= rect.width || std::abs(dy) >= rect.height) return {rect};
  const std::vector<Rect> uncovered = UncoveredBands(rect, dx, dy);
  const QRect r = ToQRect(rect);
  // Areas still to paint move with the pixels (Qt moves its own).
  invalid_ = (invalid_ - r) + ((invalid_ & r).translated(dx, dy) & r);
  validated_ = (validated_ - r) + ((validated_ & r).translated(dx, dy) & r);
  scroll(dx, dy, r);
  return uncovered;
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  QRegion region = event->region();
  if (!validated_.isEmpty()) region -= validated_;
  invalid_ = QRegion();
  validated_ = QRegion();
  if (region.isEmpty()) return;
  // Only the area asked for is erased and painted, straight on the widget.
  const QRect area = region.boundingRect();
  {
    QPainter erase(this);
    erase.fillRect(area, background_.isValid() ? background_ : palette().color(QPalette::Base));
  }
  if (!handler_) return;
  QtRasterPainter painter(*this);
  painter.UsePixelEdges();
  painter.SetPaintArea(area);
  WindowEvent paint{EventKind::kPaint};
  paint.rect = ToRect(area);
  paint.painter = &painter;
  Send(paint);
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
  // A minimized document keeps the size the framework knows.
  if (IsDocument())
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
        if (sub->isMinimized()) return;
        break;
      }
  Send({EventKind::kSize, width(), height()});
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
  WindowEvent key{EventKind::kKeyDown, VirtualKeyFor(event->key())};
  key.keys = KeysWord(Qt::NoButton, event->modifiers());
  if (key.a) Send(key);
  for (const char32_t c : event->text().toUcs4())
    if (IsTypedCharacter(c)) {
      WindowEvent typed{EventKind::kChar, static_cast<int>(c)};
      typed.keys = key.keys;
      Send(typed);
    }
  event->accept();
}

void SurfaceWidget::Mouse(int action, QMouseEvent* event) {
  WindowEvent mouse{EventKind::kMouse, action};
  const QPoint at = event->position().toPoint();
  mouse.x = at.x();
  mouse.y = at.y();
  mouse.keys = KeysWord(event->buttons(), event->modifiers());
  if (!IsDocument() && (action == kMouseDown || action == kMouseDoubleClick)) setFocus(Qt::MouseFocusReason);
  Send(mouse);
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(kMouseDown, event);
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(doubleClicks_ ? kMouseDoubleClick : kMouseDown, event);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(kMouseUp, event);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
  if (IsDocument() && host_) host_->CursorOver(this);
  Mouse(kMouseMove, event);
}

void SurfaceWidget::wheelEvent(QWheelEvent* event) {
  event->accept();
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  WindowEvent wheel{EventKind::kWheel, delta};
  const QPoint at = event->position().toPoint();
  wheel.x = at.x();
  wheel.y = at.y();
  wheel.keys = KeysWord(event->buttons(), event->modifiers());
  Send(wheel);
}

void SurfaceWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (!IsDocument()) return QWidget::contextMenuEvent(event);
  WindowEvent menu{EventKind::kContextMenu};
  menu.x = event->pos().x();
  menu.y = event->pos().y();
  Send(menu);
}

// A control repaints on a change of focus; a document's framework repaints
// what it wants itself.
void SurfaceWidget::focusInEvent(QFocusEvent* event) {
  if (!IsDocument()) QWidget::focusInEvent(event);
  Send({EventKind::kFocus, 1});
}

void SurfaceWidget::focusOutEvent(QFocusEvent* event) {
  if (!IsDocument()) QWidget::focusOutEvent(event);
  Send({EventKind::kFocus, 0});
}

void SurfaceWidget::enterEvent(QEnterEvent*) {
  if (IsDocument() && host_) host_->CursorOver(this);
}

void SurfaceWidget::leaveEvent(QEvent*) {
  if (IsDocument() && host_) host_->CursorLeft(this);
}

void SurfaceWidget::timerEvent(QTimerEvent* event) {
  auto it = timers.find(event->timerId());
  if (it != timers.end()) Send({EventKind::kTimer, it->second});
}

// Tab is a key of a document, not a move to the next control.
bool SurfaceWidget::focusNextPrevChild(bool next) { return !IsDocument() && QWidget::focusNextPrevChild(next); }

}  // namespace platform
