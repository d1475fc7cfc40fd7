#pragma once
// A document window of the Qt back end: an MDI subwindow around a surface
// that only the framework paints, beside two scroll bars of its own. Input
// reaches the window's handler in the framework's codes.
#include <QMdiSubWindow>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>
#include <exception>
#include <map>

#include "platform/window_system.h"

class QGridLayout;

namespace platform {

class DocumentWindow;

// What a document window tells the window system that made it.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // The mouse is over the surface: its handler is asked for the cursor.
  virtual void CursorOver(DocumentWindow* window) = 0;
  // The mouse has left the surface.
  virtual void CursorLeft(DocumentWindow* window) = 0;
  // What a handler threw, kept for the framework's loop to rethrow.
  virtual void Keep(std::exception_ptr error) = 0;
};

class Surface : public QWidget {
 public:
  explicit Surface(DocumentWindow* owner);
  // Areas invalidated since the last paint, and those validated again.
  QRegion invalid, validated;
  std::map<int, int> timers;  // Qt timer id -> the framework's timer id

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  // Tab is a key of the document, not a move to the next control.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  void Mouse(int action, QMouseEvent* event);
  DocumentWindow* owner_;
};

class DocumentWindow : public QMdiSubWindow {
 public:
  DocumentWindow(DocumentHost* host, WindowId id, WindowHandler* handler);
  // Sends an event to the handler; 0 once the window is being destroyed
  // or when the handler threw (nothing crosses Qt's dispatch).
  long Send(const WindowEvent& event);
  void Forget() { handler_ = nullptr; }
  void SetBar(ScrollBar bar, const ScrollBarState& state);
  void ShowBar(ScrollBar bar, bool show);
  void CursorOver() { host_->CursorOver(this); }
  void CursorLeft() { host_->CursorLeft(this); }

  const WindowId id;
  Surface* surface;
  QScrollBar* bars[2];

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BarAction(int bar, int action);
  DocumentHost* host_;
  WindowHandler* handler_;
  QWidget* corner_;
  QGridLayout* grid_;
  int positions_[2] = {0, 0};  // where the framework put each bar's thumb
};

Rect ToRect(const QRect& r);
QRect ToQRect(const Rect& r);
// The framework's virtual key for a Qt key; 0 for keys it has no code for.
int VirtualKeyFor(int qtKey);
// Whether a character a key typed reaches the handler: control characters
// do, Delete types none.
bool IsTypedCharacter(char32_t c);
// The keys word of an input event.
int KeysWord(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

}  // namespace platform
