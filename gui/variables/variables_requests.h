#pragma once
// A window-requests mixin: the variables-changed notice to the host's windows when the
// variables change (variables_window.h).
#include "gui/variables/variables_window.h"

template <class Base>
class VariablesRequests : public Base {
 public:
  using Base::Base;

  void VariablesChanged() override { NotifyWindowsVariablesChanged(this->Host()); }
};
