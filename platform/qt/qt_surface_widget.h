#pragma once
// The widget whose pixels only the framework paints, for a document's
// client area and for the dialogs' custom controls alike: it hands its
// paint, key, mouse, wheel, focus, size and timer events to one window
// handler in the framework's codes, keeps what the framework invalidated
// and validated, and moves its pixels when the framework scrolls.
#include <QColor>
#include <QRegion>
#include <QWidget>
#include <exception>
#include <map>
#include <vector>

#include "platform/window_system.h"

namespace platform {

class SurfaceWidget;

// What a surface needs of the window system that holds it.
class SurfaceHost {
 public:
  virtual ~SurfaceHost() = default;
  // What a handler threw, kept for the framework's loop to rethrow.
  virtual void Keep(std::exception_ptr error) = 0;
  // The mouse is over a document's surface: its handler is asked for the cursor.
  virtual void CursorOver(SurfaceWidget* surface) = 0;
  // The mouse has left a document's surface.
  virtual void CursorLeft(SurfaceWidget* surface) = 0;
};

class SurfaceWidget : public QWidget {
 public:
  // A document's surface follows the cursor, takes Tab as a key, hears the
  // context menu and takes the focus only when the framework gives it; a
  // control's takes it on a click and leaves Tab to the dialog.
  enum class Kind { kDocument, kControl };
  // An invalid background erases with the palette's base colour.
  SurfaceWidget(Kind kind, WindowId id, QColor background);

  WindowId Id() const { return id_; }
  void SetId(WindowId id) { id_ = id; }
  // None: no events reach anybody and a paint only erases.
  void SetHandler(WindowHandler* handler) { handler_ = handler; }
  void SetHost(SurfaceHost* host) { host_ = host; }
  // Without double clicks a second click comes as a press.
  void SetDoubleClicks(bool on) { doubleClicks_ = on; }
  // Sends an event to the handler; 0 without one or when the handler
  // threw (nothing crosses Qt's dispatch: the host keeps it).
  long Send(const WindowEvent& event);

  // The window system's surface operations, in client pixels.
  void Invalidate(const Rect* rect);
  void Validate(const Rect* rect);
  // Moves the pixels of `rect` (already within the surface) and the areas
  // still to paint with them; returns the bands left uncovered.
  std::vector<Rect> ScrollPixels(const Rect& rect, int dx, int dy);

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
  bool focusNextPrevChild(bool next) override;

 private:
  void Mouse(int action, QMouseEvent* event);
  bool IsDocument() const { return kind_ == Kind::kDocument; }
  const Kind kind_;
  WindowId id_;
  WindowHandler* handler_ = nullptr;
  SurfaceHost* host_ = nullptr;
  QColor background_;
  bool doubleClicks_ = true;
  // Areas invalidated since the last paint, and those validated again.
  QRegion invalid_, validated_;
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
