#pragma once
// A scroll bar that repaints only when what it shows changes. Over a long
// document most scrolls move the thumb by less than a pixel, and the
// styled bar's repaint costs more than the lines the scroll uncovers.
#include <QRect>
#include <QScrollBar>

namespace platform {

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
