#pragma once
// A document window of the Qt back end: an MDI subwindow around a surface
// that only the framework paints, beside two scroll bars of its own. Input
// reaches the window's handler in the framework's codes.
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QWidget>

#include "platform/qt/qt_surface_widget.h"
#include "platform/window_system.h"

class QGridLayout;

namespace platform {

class DocumentWindow : public QMdiSubWindow {
 public:
  DocumentWindow(SurfaceHost* host, WindowId id, WindowHandler* handler);
  // Sends an event to the handler; 0 once the window is being destroyed
  // or when the handler threw (nothing crosses Qt's dispatch).
  long Send(const WindowEvent& event) { return surface->Send(event); }
  void Forget() { surface->SetHandler(nullptr); }
  void SetBar(ScrollBar bar, const ScrollBarState& state);
  void ShowBar(ScrollBar bar, bool show);
  // An editing control takes the whole client area: the surface and the
  // bars go out of sight and the editor takes the focus for the window.
  void AdoptEditor(QWidget* editor);
  // The widget that takes the keyboard focus for the window.
  QWidget* FocusTarget() const { return editor_ ? editor_ : surface; }

  const WindowId id;
  SurfaceWidget* surface;
  QScrollBar* bars[2];

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BarAction(int bar, int action);
  QWidget* corner_;
  QWidget* editor_ = nullptr;
  QGridLayout* grid_;
  int positions_[2] = {0, 0};  // where the framework put each bar's thumb
};

}  // namespace platform
