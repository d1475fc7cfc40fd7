#include "language/interpreter/handlers.h"
#include "language/interpreter/integer_parameter.h"
#include "numerics/random/rng.h"

// Without a value the seed is 0, which seeds from the clock.
void ExecuteSEED() { RngSeed(IntegerParameter(1, 0)); }
