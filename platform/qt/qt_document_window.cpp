#include "platform/qt/qt_document_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/qt/qt_scroll_bar.h"

namespace platform {

DocumentWindow::DocumentWindow(SurfaceHost* host, WindowId windowId, WindowHandler* handler) : id(windowId) {
  auto* body = new QWidget;
  grid_ = new QGridLayout(body);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(0);
  surface = new SurfaceWidget(SurfaceWidget::Kind::kDocument, windowId, QColor());
  surface->SetHandler(handler);
  surface->SetHost(host);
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

void DocumentWindow::closeEvent(QCloseEvent* event) {
  // The framework decides; a close it accepts destroys the window.
  event->ignore();
  Send({EventKind::kClose});
}

void DocumentWindow::mousePressEvent(QMouseEvent* event) {
  // A press on the title bar or the frame of an inactive window activates
  // it, as a press inside it does; the press then moves or sizes it.
  QMdiArea* area = mdiArea();
  if (area && area->activeSubWindow() != this) area->setActiveSubWindow(this);
  QMdiSubWindow::mousePressEvent(event);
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

void DocumentWindow::AdoptEditor(QWidget* editor) {
  editor_ = editor;
  for (QWidget* part : {static_cast<QWidget*>(surface), static_cast<QWidget*>(bars[0]), static_cast<QWidget*>(bars[1]), corner_})
    part->hide();
  grid_->addWidget(editor, 0, 0, 2, 2);
  widget()->setFocusProxy(editor);
  setFocusProxy(editor);
  editor->show();
}

}  // namespace platform
