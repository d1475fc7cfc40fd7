#include "platform/qt/qt_scroll_bar.h"

#include <algorithm>

#include <QRegion>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>

namespace platform {

int ScrollCodeFor(int sliderAction) {
  switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepAdd: return kSbLineDown;
    case QAbstractSlider::SliderSingleStepSub: return kSbLineUp;
    case QAbstractSlider::SliderPageStepAdd: return kSbPageDown;
    case QAbstractSlider::SliderPageStepSub: return kSbPageUp;
    case QAbstractSlider::SliderToMinimum: return kSbTop;
    case QAbstractSlider::SliderToMaximum: return kSbBottom;
    case QAbstractSlider::SliderMove: return kSbThumbTrack;
    default: return -1;
  }
}

int ApplyBarState(QScrollBar& bar, const ScrollBarState& state) {
  const int page = std::max(state.page, 0);
  const int last = page > 0 ? std::max(state.minimum, state.maximum - page + 1) : std::max(state.minimum, state.maximum);
  const bool enabled = state.enabled && last > state.minimum;
  const QSignalBlocker quiet(&bar);
  if (enabled) {
    bar.setRange(state.minimum, last);
    bar.setPageStep(std::max(page, 1));
    bar.setSingleStep(1);
    bar.setValue(state.position);
  } else {
    bar.setRange(0, 0);
  }
  bar.setEnabled(enabled);
  return bar.value();
}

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
