#pragma once
// A window-requests mixin: the calling thread's progress box
// (progress_reporting.h), made and closed on the GUI thread; a worker's
// progress reaches it posted.
#include "gui/progress/progress_reporting.h"

template <class Base>
class ProgressRequests : public Base {
 public:
  using Base::Base;

  void ProgressBegin(const char* text) override { ::ProgressBegin(this->Host(), text); }
  void ProgressRange(double low, double high) override { ::ProgressRange(this->Host(), low, high); }
  void ProgressStep(double value) override { ::ProgressStep(this->Host(), value); }
  void ProgressText(const char* text) override { ::ProgressText(this->Host(), text); }
  int ProgressEnd() override { return ::ProgressEnd(this->Host()); }
  void ProgressReset() override { ::ProgressReset(this->Host()); }
  void ProgressMarquee() override { ::ProgressMarquee(this->Host()); }
  void ProgressMarqueeStop() override { ::ProgressMarqueeStop(this->Host()); }
};
