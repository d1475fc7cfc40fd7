/*
 * Joins Qt's scroll area and its bars to a surface widget that receives the control's events. Bar
 * actions become scroll events sent through the surface, and the bar moves when SetScrollBar
 * answers with a new state; thumb drags are the exception, where Qt keeps its position. Wheel and
 * key events that reach the scroll area are passed on to the surface.
 */
#include "platform/qt/qt_surface.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

#include "platform/qt/qt_scroll_bar.h"
#include "platform/rect_geometry.h"

namespace platform {

QtSurface::QtSurface(QWidget* parent, WindowId id, QColor background, bool horizontalBar, bool verticalBar)
    : QAbstractScrollArea(parent), surface_(new SurfaceWidget(SurfaceWidget::Kind::kControl, id, background)) {
  setFrameShape(QFrame::NoFrame);
  // The scroll area takes ownership of its viewport, so surface_ needs no deletion here.
  setViewport(surface_);
  // The focus, and with it the keys, belong to the surface.
  surface_->setFocusProxy(nullptr);
  setFocusProxy(surface_);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(verticalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  for (ScrollBar bar : {ScrollBar::kHorizontal, ScrollBar::kVertical}) {
    QScrollBar* q = bar == ScrollBar::kHorizontal ? horizontalScrollBar() : verticalScrollBar();
    // A bar has nothing to scroll until SetScrollBar gives it a range.
    q->setRange(0, 0);
    q->setEnabled(false);
    connect(q, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { BarAction(bar, action); });
    // Letting go of the thumb is not a slider action, so a drag's final position and its end are
    // sent from here.
    connect(q, &QAbstractSlider::sliderReleased, this, [this, bar, q] {
      WindowEvent e(bar == ScrollBar::kHorizontal ? EventKind::kHScroll : EventKind::kVScroll, kSbThumbPosition,
                    q->sliderPosition());
      surface_->Send(e);
      surface_->Send({e.kind, kSbEndScroll});
    });
  }
}

Rect QtSurface::Client() const { return {0, 0, viewport()->width(), viewport()->height()}; }

std::vector<Rect> QtSurface::ScrollPixels(const Rect& rect, int dx, int dy) {
  const Rect r = Intersect(rect, Client());
  if (r.width <= 0 || r.height <= 0) return {};
  // A shift as large as the area leaves no pixels to reuse: 100 wide moved by -100 returns the
  // whole clipped rectangle and moves nothing.
  if (std::abs(dx) >= r.width || std::abs(dy) >= r.height) return {r};
  return surface_->ScrollPixels(r, dx, dy);
}

void QtSurface::SetScrollBar(ScrollBar bar, const ScrollBarState& state) {
  ApplyBarState(*(bar == ScrollBar::kHorizontal ? horizontalScrollBar() : verticalScrollBar()), state);
}

void QtSurface::ShowScrollBar(ScrollBar bar, bool show) {
  const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (bar == ScrollBar::kHorizontal) setHorizontalScrollBarPolicy(policy);
  else setVerticalScrollBarPolicy(policy);
}

// Qt emits actionTriggered after moving sliderPosition but before changing value, so both the new
// and the old position can be read here.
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
    // A page step of 5 from 10 has sliderPosition at 15; back at 10, Qt's own update afterwards
    // changes nothing. Signals are blocked so that this reports no movement.
    if (code != kSbThumbTrack) q->setSliderPosition(before);
  }
  // Just thumb tracking carries a position; steps send 0 and end at once, while a drag ends on
  // release.
  surface_->Send({kind, code, code == kSbThumbTrack ? position : 0});
  if (code != kSbThumbTrack) surface_->Send({kind, kSbEndScroll});
}

void QtSurface::wheelEvent(QWheelEvent* event) {
  // The position is fixed once an event is made, so a copy carries the one mapped to the surface.
  QWheelEvent moved(surface_->mapFrom(this, event->position()), event->globalPosition(), event->pixelDelta(),
                    event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                    event->source());
  QCoreApplication::sendEvent(surface_, &moved);
  event->accept();
}

void QtSurface::keyPressEvent(QKeyEvent* event) { QCoreApplication::sendEvent(surface_, event); }

}  // namespace platform
