#pragma once
// A window-requests mixin: the series-changed notice to the host's windows when the
// series change, and the series window's selection read on the GUI thread
// (series_window.h).
#include <cstdint>
#include <vector>

#include "gui/series_list/series_window.h"
#include "platform/gui_calls.h"

template <class Base>
class SeriesRequests : public Base {
 public:
  using Base::Base;

  void SeriesChanged() override { NotifyWindowsSeriesChanged(this->Host()); }
  std::vector<std::int32_t> SelectedSeries() override {
    std::vector<std::int32_t> numbers;
    platform::GuiCalls::Instance().Call([&] { SelectedSeriesList(numbers); });
    return numbers;
  }
};
