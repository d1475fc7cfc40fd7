#include "instructions/nonlinear/nonlinear_support.h"

#include "estimation/optimization/nlpar_settings.h"

OtherMethodOptions NonlinearSearchOptions(double t0, int permanent) {
  OtherMethodOptions o;
  o.t0 = t0;
  // The default temperature that does not assume a likelihood's scale.
  o.annealingKind = 2;
  o.permanent = permanent;
  return o;
}
