#pragma once
// A surface on Qt: a widget that only the framework paints, with optional
// scroll bars, handing its paint, key, mouse, wheel, scroll, focus and size
// events to one window handler in the framework's codes. The dialogs'
// custom controls are such surfaces; a document's client area can be one.
#include <QAbstractScrollArea>
#include <QColor>
#include <vector>

#include "platform/window_system.h"

namespace platform {

class QtWindowTable;

class QtSurface : public QAbstractScrollArea {
 public:
  QtSurface(QWidget* parent, WindowId id, QColor background, bool horizontalBar, bool verticalBar);
  WindowId Id() const { return id_; }
  void SetId(WindowId id) { id_ = id; }
  // Without double clicks a second click comes as a press.
  void SetDoubleClicks(bool on) { doubleClicks_ = on; }
  // None: no events reach anybody and a paint only clears the background.
  void SetHandler(WindowHandler* handler) { handler_ = handler; }
  // Where what a handler throws is kept for the framework's loop.
  void SetTable(const QtWindowTable* table) { table_ = table; }

  // The window system's surface operations, in client pixels.
  void Invalidate(const Rect* rect);
  std::vector<Rect> ScrollPixels(const Rect& rect, int dx, int dy);
  void SetScrollBar(ScrollBar bar, const ScrollBarState& state);
  void ShowScrollBar(ScrollBar bar, bool show);
  Rect Client() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int, int) override {}  // the framework moves the pixels itself

 private:
  long Send(const WindowEvent& event);
  void Mouse(QMouseEvent* event, int action);
  void BarAction(ScrollBar bar, int action);
  WindowId id_;
  WindowHandler* handler_ = nullptr;
  const QtWindowTable* table_ = nullptr;
  QColor background_;
  bool doubleClicks_ = true;
};

}  // namespace platform
