#pragma once
// A scroll bar that repaints only when what it shows changes. Over a long
// document most scrolls move the thumb by less than a pixel, and the
// styled bar's repaint costs more than the lines the scroll uncovers.
#include <QRect>
#include <QScrollBar>

#include "platform/window_system.h"

namespace platform {

// The framework's scroll code for a slider action of Qt's; -1 for actions
// it has no code for.
int ScrollCodeFor(int sliderAction);

// Sets a bar to the framework's state and returns the position it took.
// The framework's maximum is the last unit of the range, Qt's the last
// position of the thumb; a bar with nothing to scroll is disabled.
int ApplyBarState(QScrollBar& bar, const ScrollBarState& state);

class QtScrollBar : public QScrollBar {
 public:
  explicit QtScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr) : QScrollBar(orientation, parent) {}

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Look {
    QRect thumb;
    bool atMinimum = false, atMaximum = false;
    bool operator==(const Look&) const = default;
  };
  Look Current() const;
  Look painted_;
  bool everPainted_ = false;
};

}  // namespace platform
