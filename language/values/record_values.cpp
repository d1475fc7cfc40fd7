#include "language/values/record_values.h"

#include <cstddef>
#include <cstring>

#include "core/app/start_up_code.h"
#include "core/report/spread_report.h"
#include "language/values/value_kinds.h"

namespace {

// The estimate's record image is 114 words, as %REGSAVE hands it out.
constexpr std::size_t kRegressionValueBytes = 456;

// Reports of variables start small; their grids grow as cells arrive.
constexpr int kSmallReport = 1;

}  // namespace

ZOLT_START_UP_CODE void InstallReportValues() {
  ValueKindHooks hooks;
  hooks.size = ReportValueBytes();
  hooks.create = [](int pool) -> void* { return CreateReport(pool, kSmallReport); };
  hooks.construct = [](void* memory, int pool) { ConstructReport(memory, pool, kSmallReport); };
  hooks.initialize = [](void* value, int, int) { static_cast<SPREADREPORT*>(value)->Clear(); };
  hooks.object = [](void* value) -> EObject* { return static_cast<SPREADREPORT*>(value); };
  // The grid and its texts; the target keeps its own name.
  hooks.copy = [](void* target, const void* source) {
    static_cast<SPREADREPORT*>(target)->CopyFrom(*static_cast<const SPREADREPORT*>(source));
  };
  InstallValueKind(ValueKind::Report, hooks);
}

void InstallRegressionValues() {
  ValueKindHooks hooks;
  hooks.size = kRegressionValueBytes;
  hooks.copy = [](void* target, const void* source) { std::memcpy(target, source, kRegressionValueBytes); };
  InstallValueKind(ValueKind::Regression, hooks);
}
