// Option aliases: (instruction code, alias, option it stands for).
#include "tests/app/legacy_table/legacy_table.h"

using namespace legacy;

namespace {

// The bound kOptionAliasCount is 40 and there are 40 rows: one more would not compile, one fewer
// would leave an empty row at the end. An alias has meaning only with its instruction code, as
// "STA" stands for "DVE" under 152 but "FRO" under 212. Rows are not sorted by code.
constexpr OptionAlias kAliases[kOptionAliasCount] = {
    {100, "SCA", "STA"},
    {143, "DIF", "HET"},
    {184, "SCA", "STA"},
    {46, "WEE", "W"},
    {46, "DAI", "D"},
    {46, "SEV", "7"},
    {46, "BIW", "B"},
    {46, "IRR", "I"},
    {46, "DAY", "DPP"},
    {46, "ENT", "PPW"},
    {46, "PER", "PPD"},
    {46, "YEA", "YPP"},
    {117, "COR", "RES"},
    {118, "COR", "RES"},
    {119, "DIF", "D"},
    {119, "FRA", "D"},
    {126, "MOR", "REG"},
    {213, "DEC", "FAC"},
    {172, "OUT", "CVO"},
    {176, "WHO", "ALL"},
    {120, "SPA", "WID"},
    {152, "STA", "DVE"},
    {36, "VCV", "CV"},
    {215, "DEC", "FAC"},
    {212, "DEC", "FAC"},
    {212, "STA", "FRO"},
    {169, "VEC", "V"},
    {137, "GRO", "CLU"},
    {110, "SPA", "WID"},
    {158, "ISI", "CV"},
    {158, "OUT", "CVO"},
    {158, "SWM", "SW"},
    {135, "OUT", "CVO"},
    {44, "QUA", "FRA"},
    {148, "EPS", "CVC"},
    {148, "OUT", "CVO"},
    {148, "ISI", "CV"},
    {142, "OUT", "CVO"},
    {214, "DEC", "FAC"},
    {177, "WHO", "ALL"},
};

}  // namespace

// The pointer carries no length, so a caller walks it with kOptionAliasCount.
const OptionAlias* legacy::OptionAliasTable() { return kAliases; }
