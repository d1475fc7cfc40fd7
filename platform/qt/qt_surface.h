#pragma once
// A dialog's custom control on Qt: a scroll area whose viewport is a
// surface widget, with optional scroll bars. The framework moves the
// pixels and sets the bars itself.
#include <QAbstractScrollArea>
#include <QColor>
#include <vector>

#include "platform/qt/qt_surface_widget.h"
#include "platform/window_system.h"

namespace platform {

class QtSurface : public QAbstractScrollArea {
 public:
  QtSurface(QWidget* parent, WindowId id, QColor background, bool horizontalBar, bool verticalBar);
  SurfaceWidget* Surface() const { return surface_; }
  WindowId Id() const { return surface_->Id(); }
  void SetId(WindowId id) { surface_->SetId(id); }
  void SetDoubleClicks(bool on) { surface_->SetDoubleClicks(on); }
  void SetHandler(WindowHandler* handler) { surface_->SetHandler(handler); }
  void SetHost(SurfaceHost* host) { surface_->SetHost(host); }

  // The window system's surface operations, in client pixels.
  void Invalidate(const Rect* rect) { surface_->Invalidate(rect); }
  std::vector<Rect> ScrollPixels(const Rect& rect, int dx, int dy);
  void SetScrollBar(ScrollBar bar, const ScrollBarState& state);
  void ShowScrollBar(ScrollBar bar, bool show);
  Rect Client() const;

 protected:
  // The surface handles its own events.
  bool viewportEvent(QEvent*) override { return false; }
  // A wheel over the bars scrolls the control, at its place on the surface.
  void wheelEvent(QWheelEvent* event) override;
  // Keys sent to the control go to its surface.
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int, int) override {}  // the framework moves the pixels itself

 private:
  void BarAction(ScrollBar bar, int action);
  SurfaceWidget* surface_;
};

}  // namespace platform
