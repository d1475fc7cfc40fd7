#include "platform/qt/qt_surface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

#include "platform/key_codes.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_document_window.h"
#include "platform/qt/qt_raster_painter.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/rect_geometry.h"

namespace platform {

QtSurface::QtSurface(QWidget* parent, WindowId id, QColor background, bool horizontalBar, bool verticalBar)
    : QAbstractScrollArea(parent), id_(id), background_(background) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(verticalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(false);
  for (ScrollBar bar : {ScrollBar::kHorizontal, ScrollBar::kVertical}) {
    QScrollBar* q = bar == ScrollBar::kHorizontal ? horizontalScrollBar() : verticalScrollBar();
    q->setRange(0, 0);
    q->setEnabled(false);
    connect(q, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { BarAction(bar, action); });
    connect(q, &QAbstractSlider::sliderReleased, this, [this, bar, q] {
      WindowEvent e(bar == ScrollBar::kHorizontal ? EventKind::kHScroll : EventKind::kVScroll, kSbThumbPosition,
                    q->sliderPosition());
      Send(e);
      Send({e.kind, kSbEndScroll});
    });
  }
}

long QtSurface::Send(const WindowEvent& event) {
  if (!handler_) return 0;
  try {
    return handler_->Handle(id_, event);
  } catch (...) {
    // Nothing crosses Qt's dispatch: the framework's loop rethrows it.
    if (PendingWork* work = table_ ? table_->Work() : nullptr) work->Keep(std::current_exception());
    return 0;
  }
}

Rect QtSurface::Client() const { return {0, 0, viewport()->width(), viewport()->height()}; }

void QtSurface::Invalidate(const Rect* rect) {
  if (rect) viewport()->update(rect->x, rect->y, rect->width, rect->height);
  else viewport()->update();
}

std::vector<Rect> QtSurface::ScrollPixels(const Rect& rect, int dx, int dy) {
  const Rect r = Intersect(rect, Client());
  if (r.width <= 0 || r.height <= 0) return {};
  if (std::abs(dx) >= r.width || std::abs(dy) >= r.height) return {r};
  viewport()->scroll(dx, dy, QRect(r.x, r.y, r.width, r.height));
  return UncoveredBands(r, dx, dy);
}

void QtSurface::SetScrollBar(ScrollBar bar, const ScrollBarState& state) {
  ApplyBarState(*(bar == ScrollBar::kHorizontal ? horizontalScrollBar() : verticalScrollBar()), state);
}

void QtSurface::ShowScrollBar(ScrollBar bar, bool show) {
  const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (bar == ScrollBar::kHorizontal) setHorizontalScrollBarPolicy(policy);
  else setVerticalScrollBarPolicy(policy);
}

void QtSurface::BarAction(ScrollBar bar, int action) {
  QScrollBar* q = bar == ScrollBar::kHorizontal ? horizontalScrollBar() : verticalScrollBar();
  const int code = ScrollCodeFor(action);
  if (code < 0) return;
  const EventKind kind = bar == ScrollBar::kHorizontal ? EventKind::kHScroll : EventKind::kVScroll;
  // The framework sets the bar itself: Qt's own step is put back.
  const int position = q->sliderPosition();
  const int before = q->value();
  {
    const QSignalBlocker block(q);
    if (code != kSbThumbTrack) q->setSliderPosition(before);
  }
  Send({kind, code, code == kSbThumbTrack ? position : 0});
  if (code != kSbThumbTrack) Send({kind, kSbEndScroll});
}

void QtSurface::paintEvent(QPaintEvent* event) {
  // Only the area asked for is erased and painted, straight on the widget.
  const QRect area = event->rect();
  {
    QPainter erase(viewport());
    erase.fillRect(area, background_);
  }
  if (!handler_) return;
  QtRasterPainter painter(*viewport());
  painter.UsePixelEdges();
  painter.SetPaintArea(area);
  WindowEvent paint(EventKind::kPaint);
  paint.rect = {area.x(), area.y(), area.width(), area.height()};
  paint.painter = &painter;
  Send(paint);
}

void QtSurface::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Send({EventKind::kSize, viewport()->width(), viewport()->height()});
}

void QtSurface::keyPressEvent(QKeyEvent* event) {
  WindowEvent down(EventKind::kKeyDown, VirtualKeyFor(event->key()));
  down.keys = KeysWord(Qt::NoButton, event->modifiers());
  if (down.a) Send(down);
  const QString text = event->text();
  for (const char32_t c : text.toUcs4())
    if (IsTypedCharacter(c)) {
      WindowEvent typed(EventKind::kChar, static_cast<int>(c));
      typed.keys = down.keys;
      Send(typed);
    }
  event->accept();
}

void QtSurface::Mouse(QMouseEvent* event, int action) {
  WindowEvent mouse(EventKind::kMouse, action);
  const QPoint at = event->position().toPoint();
  mouse.x = at.x();
  mouse.y = at.y();
  mouse.keys = KeysWord(event->buttons(), event->modifiers());
  if (action == kMouseDown || action == kMouseDoubleClick) setFocus(Qt::MouseFocusReason);
  Send(mouse);
}

void QtSurface::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(event, kMouseDown);
}
void QtSurface::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(event, doubleClicks_ ? kMouseDoubleClick : kMouseDown);
}
void QtSurface::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(event, kMouseUp);
}
void QtSurface::mouseMoveEvent(QMouseEvent* event) { Mouse(event, kMouseMove); }

void QtSurface::wheelEvent(QWheelEvent* event) {
  WindowEvent wheel(EventKind::kWheel, event->angleDelta().y());
  const QPoint at = event->position().toPoint();
  wheel.x = at.x();
  wheel.y = at.y();
  wheel.keys = KeysWord(event->buttons(), event->modifiers());
  Send(wheel);
  event->accept();
}

void QtSurface::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  Send({EventKind::kFocus, 1});
}

void QtSurface::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  Send({EventKind::kFocus, 0});
}

}  // namespace platform
