#pragma once
// A window-requests mixin: a matrix window, made on the GUI thread.
#include "gui/matrix/open_matrix_window.h"
#include "platform/gui_calls.h"

template <class Base>
class MatrixWindowRequests : public Base {
 public:
  using Base::Base;

  bool OpenMatrixWindow(const MatrixWindowRequest& request) override {
    MatrixSpread* window = nullptr;
    platform::GuiCalls::Instance().Call([&] { window = ::OpenMatrixWindow(this->Host(), request); });
    // Without a window system the picks are written as a run without
    // windows writes them.
    return window ? true : Base::OpenMatrixWindow(request);
  }
};
