#pragma once
// A window-requests mixin: a program window by path is a text window on
// the file, made on the GUI thread.
#include <string>

#include "gui/text/text_document.h"
#include "platform/gui_calls.h"

template <class Base>
class TextWindowRequests : public Base {
 public:
  using Base::Base;

  bool OpenProgramWindow(const std::string& path) override {
    bool opened = false;
    platform::GuiCalls::Instance().Call([&] {
      if (ETextDocument* window = OpenTextWindow(this->Host(), path)) {
        window->Activate();
        opened = true;
      }
    });
    return opened;
  }
};
