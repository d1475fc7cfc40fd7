#pragma once
// SELECT's pick list in the workbench: "Selection", the prompt above a
// list of the items, one of which, or any number when several may be
// picked, the person chooses.
#include <cstdint>
#include <vector>

#include "core/app/window_requests.h"

class EWindowedApplication;

// Shown on the GUI thread (a call from the interpreter's waits for it).
// On OK the chosen item's value in *choice, or, when `chosen` is given,
// the values of the chosen items in list order. 1 on OK, 0 on Cancel.
int RunSelectDialog(EWindowedApplication& application, const char* prompt, const std::vector<SelectItem>& items,
                    std::int32_t* choice, std::vector<std::int32_t>* chosen);
