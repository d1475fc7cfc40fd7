#include "language/values/instrument_list.h"

#include "language/executor/reset_session.h"

namespace {

std::vector<RegressorTerm>& Storage() {
  static std::vector<RegressorTerm> list;
  return list;
}

}  // namespace

std::vector<RegressorTerm>& InstrumentList() {
  // Its terms point at series that the full reset frees.
  static const bool hooked = (AddSessionResetHook([] { Storage().clear(); }), true);
  (void)hooked;
  return Storage();
}
