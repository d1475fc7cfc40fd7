#pragma once
// A window-requests mixin: a native data file in a data-file window, which
// binds "DATA" to it, made on the GUI thread.
#include <string>

#include "gui/data_file/zolt_data_file_document.h"
#include "platform/gui_calls.h"

template <class Base>
class DataFileWindowRequests : public Base {
 public:
  using Base::Base;

  bool OpenDataWindow(const std::string& path) override {
    bool opened = false;
    platform::GuiCalls::Instance().Call([&] { opened = OpenDataFileWindow(this->Host(), path) != nullptr; });
    return opened;
  }
};
