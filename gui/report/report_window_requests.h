#pragma once
// A window-requests mixin: report windows are made on the GUI thread, the
// asking thread waiting for them, and the "Report Windows" popup is
// rebuilt there (report_history_menu.h).
#include <string>

#include "gui/report/report_history_menu.h"
#include "gui/report/zolt_report.h"
#include "platform/gui_calls.h"

template <class Base>
class ReportWindowRequests : public Base {
 public:
  using Base::Base;

  bool OpenReportWindow(const SPREADREPORT& report, const std::string& title) override {
    platform::GuiCalls::Instance().Call([&] { (new ZOLTReport(this->Host(), report, title))->Activate(); });
    return true;
  }
  void ReportHistoryChanged() override {
    platform::GuiCalls::Instance().Call([&] { RebuildReportMenu(this->Host()); });
  }
};
