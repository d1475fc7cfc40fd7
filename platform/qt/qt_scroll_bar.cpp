#include "platform/qt/qt_scroll_bar.h"

#include <QRegion>
#include <QStyle>
#include <QStyleOptionSlider>

namespace platform {

QtScrollBar::Look QtScrollBar::Current() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  // Styles may draw the arrows at either end differently.
  return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
          value() == minimum(), value() == maximum()};
}

void QtScrollBar::sliderChange(SliderChange change) {
  if (change == SliderValueChange && everPainted_ && !isSliderDown()) {
    const Look now = Current();
    if (now == painted_) return;
    // Only the thumb moved: where it was and where it is are repainted.
    // A whole tall bar would be filled on Qt's thread pool, whose hand-off
    // costs more than the fill.
    if (now.atMinimum == painted_.atMinimum && now.atMaximum == painted_.atMaximum) {
      // Styles draw the thumb's edges a pixel beyond its rectangle.
      update(QRegion(now.thumb.adjusted(-2, -2, 2, 2)).united(painted_.thumb.adjusted(-2, -2, 2, 2)));
      return;
    }
  }
  QScrollBar::sliderChange(change);
}

void QtScrollBar::paintEvent(QPaintEvent* event) {
  painted_ = Current();
  everPainted_ = true;
  QScrollBar::paintEvent(event);
}

}  // namespace platform
