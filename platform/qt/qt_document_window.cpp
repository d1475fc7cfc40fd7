#include "platform/qt/qt_document_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/qt_raster_painter.h"
#include "platform/qt/qt_scroll_bar.h"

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

Surface::Surface(DocumentWindow* owner) : QWidget(nullptr), owner_(owner) {
  // The framework paints every pixel it is asked for on the background the
  // paint erased, so Qt neither fills nor keeps a second copy.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // A click does not take the focus by itself: the click may only activate
  // the document, and the framework takes the focus when it wants it.
  setFocusPolicy(Qt::TabFocus);
}

void Surface::paintEvent(QPaintEvent* event) {
  QRegion region = event->region();
  if (!validated.isEmpty()) region -= validated;
  invalid = QRegion();
  validated = QRegion();
  if (region.isEmpty()) return;
  const QRect area = region.boundingRect();
  {
    QPainter erase(this);
    erase.fillRect(area, palette().color(QPalette::Base));
  }
  QtRasterPainter painter(*this);
  painter.UsePixelEdges();
  painter.SetPaintArea(area);
  WindowEvent paint{EventKind::kPaint};
  paint.rect = ToRect(area);
  paint.painter = &painter;
  owner_->Send(paint);
}

void Surface::resizeEvent(QResizeEvent*) {
  if (!owner_->isMinimized()) owner_->Send({EventKind::kSize, width(), height()});
}

void Surface::keyPressEvent(QKeyEvent* event) {
  WindowEvent key{EventKind::kKeyDown, VirtualKeyFor(event->key())};
  key.keys = KeysWord(Qt::NoButton, event->modifiers());
  if (key.a) owner_->Send(key);
  for (const char32_t c : event->text().toUcs4())
    if (IsTypedCharacter(c)) {
      WindowEvent typed{EventKind::kChar, static_cast<int>(c)};
      typed.keys = key.keys;
      owner_->Send(typed);
    }
}

void Surface::Mouse(int action, QMouseEvent* event) {
  WindowEvent mouse{EventKind::kMouse, action};
  const QPoint at = event->position().toPoint();
  mouse.x = at.x();
  mouse.y = at.y();
  mouse.keys = KeysWord(event->buttons(), event->modifiers());
  owner_->Send(mouse);
}

void Surface::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(kMouseDown, event);
}

void Surface::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(kMouseDoubleClick, event);
}

void Surface::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(kMouseUp, event);
}

void Surface::mouseMoveEvent(QMouseEvent* event) {
  owner_->CursorOver();
  Mouse(kMouseMove, event);
}

void Surface::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return;
  WindowEvent wheel{EventKind::kWheel, delta};
  const QPoint at = event->position().toPoint();
  wheel.x = at.x();
  wheel.y = at.y();
  wheel.keys = KeysWord(event->buttons(), event->modifiers());
  owner_->Send(wheel);
}

void Surface::contextMenuEvent(QContextMenuEvent* event) {
  WindowEvent menu{EventKind::kContextMenu};
  menu.x = event->pos().x();
  menu.y = event->pos().y();
  owner_->Send(menu);
}

void Surface::focusInEvent(QFocusEvent*) { owner_->Send({EventKind::kFocus, 1}); }
void Surface::focusOutEvent(QFocusEvent*) { owner_->Send({EventKind::kFocus, 0}); }
void Surface::enterEvent(QEnterEvent*) { owner_->CursorOver(); }
void Surface::leaveEvent(QEvent*) { owner_->CursorLeft(); }

void Surface::timerEvent(QTimerEvent* event) {
  auto it = timers.find(event->timerId());
  if (it != timers.end()) owner_->Send({EventKind::kTimer, it->second});
}

DocumentWindow::DocumentWindow(DocumentHost* host, WindowId windowId, WindowHandler* handler)
    : id(windowId), host_(host), handler_(handler) {
  auto* body = new QWidget;
  grid_ = new QGridLayout(body);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(0);
  surface = new Surface(this);
  bars[0] = new QtScrollBar(Qt::Horizontal);
  bars[1] = new QtScrollBar(Qt::Vertical);
  corner_ = new QWidget;
  // Named so that tools and tests can find the parts.
  surface->setObjectName("surface");
  bars[0]->setObjectName("horizontalBar");
  bars[1]->setObjectName("verticalBar");
  grid_->addWidget(surface, 0, 0);
  grid_->addWidget(bars[1], 0, 1);
  grid_->addWidget(bars[0], 1, 0);
  grid_->addWidget(corner_, 1, 1);
  for (int b = 0; b < 2; ++b) {
    QScrollBar* bar = bars[b];
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(0, 0);
    bar->setEnabled(false);  // nothing to scroll until the framework says so
    bar->installEventFilter(this);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, this, [this, b](int action) { BarAction(b, action); });
  }
  surface->installEventFilter(this);
  setWidget(body);
  setFocusProxy(surface);
  // The system menu's Close key (Ctrl+W here) would make the program's
  // own Close accelerator ambiguous, and Qt runs neither then.
  for (QAction* a : systemMenu() ? systemMenu()->actions() : QList<QAction*>()) a->setShortcuts({});
  for (QAction* a : actions()) a->setShortcuts({});
  resize(400, 300);
}

long DocumentWindow::Send(const WindowEvent& event) {
  if (!handler_) return 0;
  try {
    return handler_->Handle(id, event);
  } catch (...) {
    host_->Keep(std::current_exception());
    return 0;
  }
}

void DocumentWindow::closeEvent(QCloseEvent* event) {
  // The framework decides; a close it accepts destroys the window.
  event->ignore();
  Send({EventKind::kClose});
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    // A first click on an inactive document activates it; the handler
    // says whether the click goes on.
    QMdiArea* area = mdiArea();
    if (area && area->activeSubWindow() != this) {
      const int hit = watched == surface ? kHitClient : watched == bars[0] ? kHitHScroll : kHitVScroll;
      const long answer = Send({EventKind::kMouseActivate, hit});
      area->setActiveSubWindow(this);
      if (answer == kMouseActivateAndEat) return true;
    }
  }
  if (watched != surface) {
    auto* bar = qobject_cast<QScrollBar*>(watched);
    if (bar && type == QEvent::Wheel) {
      // The wheel scrolls the document, over its bars too, at its place
      // on the surface.
      const auto* wheel = static_cast<QWheelEvent*>(event);
      QWheelEvent moved(surface->mapFromGlobal(bar->mapToGlobal(wheel->position())), wheel->globalPosition(), wheel->pixelDelta(),
                        wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                        wheel->source());
      QCoreApplication::sendEvent(surface, &moved);
      return true;
    }
    if (bar && type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        bar->isEnabled()) {
      const EventKind kind = bar == bars[0] ? EventKind::kHScroll : EventKind::kVScroll;
      if (bar->isSliderDown()) Send({kind, kSbThumbPosition, bar->sliderPosition()});
      Send({kind, kSbEndScroll});
    }
  }
  return QMdiSubWindow::eventFilter(watched, event);
}

void DocumentWindow::BarAction(int b, int action) {
  const int code = ScrollCodeFor(action);
  if (code < 0) return;
  QScrollBar* bar = bars[b];
  Send({b == 0 ? EventKind::kHScroll : EventKind::kVScroll, code, code == kSbThumbTrack ? bar->sliderPosition() : 0});
  // The thumb stays where the framework puts it, except while dragged.
  if (code != kSbThumbTrack) bar->setSliderPosition(positions_[b]);
}

void DocumentWindow::SetBar(ScrollBar which, const ScrollBarState& state) {
  const int b = static_cast<int>(which);
  positions_[b] = ApplyBarState(*bars[b], state);
}

void DocumentWindow::ShowBar(ScrollBar which, bool show) {
  bars[static_cast<int>(which)]->setVisible(show);
  corner_->setVisible(bars[0]->isVisibleTo(this) && bars[1]->isVisibleTo(this));
  // The surface takes the room now, so the size reaches the framework
  // before this returns.
  grid_->activate();
}

}  // namespace platform
