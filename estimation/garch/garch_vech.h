#pragma once
// The VECH representation of an estimated model, first lag: vech(H_t) =
// c + A vech(e_{t-1}) + B vech(H_{t-1}) + D vech(a_{t-1}).
#include <vector>

#include "estimation/garch/garch_model.h"

struct GarchVech {
  std::vector<double> c;        // m
  std::vector<double> a, b, d;  // m x m, rows first
  bool hasD = false;
};

// False for the forms without a VECH representation.
bool GarchVechForm(const GarchModel& g, const double* x, GarchVech& out);
