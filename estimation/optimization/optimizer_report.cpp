// The iteration trace and the convergence report.
#include "core/text/format.h"
#include "estimation/optimization/optimizer.h"

namespace {
// Searches run on a value to minimise, so a maximised function is held with its sign reversed; the
// sign is turned back for printing, and a held -120.5 shows as 120.5.
double Shown(const OptimizerState* s, double f) { return s->maximizing ? -f : f; }
}  // namespace

void PrintCoefficients(const OptimizerState* s) {
  PrintOutput("New Coefficients:\n");
  // Five values go on a line: the indexes 4, 9 and so on end it, as (4 + 1) % 5 is 0. When nParams
  // is a multiple of 5 the newline after the loop therefore leaves a blank line.
  for (std::int32_t i = 0; i < s->nParams; ++i) PrintOutput("%14.6lg%s", s->x[i], (i + 1) % 5 == 0 ? "\n" : " ");
  PrintOutput("\n");
}

void PrintFunctionChange(const OptimizerState* s, double oldF, double newF) {
  PrintOutput("Old Function = %lf%32tNew Function = %lf\n", Shown(s, oldF), Shown(s, newF));
}

void PrintIterationTrace(const OptimizerState* s, double oldF, double newF) {
  // Method codes count from 1 where the name lookup counts from 0, hence the - 1.
  PrintOutput("\n%s Optimization, Iteration %ld. Function Calls %ld.\n", OptimizerMethodName(s->method - 1),
              s->iterationsDone, s->functionCalls);
  if (s->method == kMethodConjugateGradient) {
    PrintOutput(" Distance scale %12.9lg\n", s->distanceScale);
  } else if (s->marquardt) {
    PrintOutput(" Marquardt Subiterations %ld. Distance scale %12.9lg\n", s->subiterationsDone, s->distanceScale);
  } else {
    PrintOutput(" Cosine of Angle between Direction and Gradient %10.7lf. Alpha used was %lf\n", s->cosine,
                s->alphaUsed);
    // The flags are bits that combine: a value of 5 prints the first and the third message, as 5
    // is 4 + 1.
    if (s->adjustFlags & 1) PrintOutput(" Signs switched on negative diagonal elements of inverse Hessian\n");
    if (s->adjustFlags & 2) PrintOutput(" Direction vector adjusted.\n");
    if (s->adjustFlags & 4) PrintOutput(" BFGS update adjusted.\n");
    PrintOutput(" Adjusted squared norm of gradient %.7lg\n", s->adjustedGradientNorm);
    PrintOutput(" Diagnostic measure (0=perfect) %6.4lf\n", s->diagnostic);
    // Here -1 is a marker for the exact line search, not a count, so it must not reach the
    // Subiterations line.
    if (s->subiterationsDone == -1) PrintOutput(" Exact Line Search. Distance scale %12.9lg\n", s->distanceScale);
    else PrintOutput(" Subiterations %ld. Distance scale %12.9lg\n", s->subiterationsDone, s->distanceScale);
  }
  PrintFunctionChange(s, oldF, newF);
  PrintCoefficients(s);
}

std::size_t FormatConvergenceReport(const OptimizerState* s, char* buffer, std::size_t capacity) {
  // With no room even for the terminator the buffer is left untouched; otherwise it is a valid
  // empty string from here on, whichever return is taken.
  if (capacity == 0) return 0;
  buffer[0] = '\0';
  if (!HasConvergenceReport(s->method)) return 0;
  std::size_t used = 0;
  auto append = [&](const char* format, auto... args) {
    // Each piece is written where the last one ended. Once used reaches capacity - 1 only the
    // terminator's byte is left, so later pieces are dropped: with capacity 100, nothing is added
    // after used is 99.
    if (used + 1 < capacity) used += FormatToBuffer(buffer + used, capacity - used, format, args...);
  };
  if (s->status == 1) {
    append("Convergence in %5ld Iterations. Final criterion was %10.7lf <= %10.7lf\n", s->iterationsDone,
           s->criterionValue, s->cvCrit);
    // The warning is about BFGS's own inverse Hessian, which a Hessian
    // taken at the estimates has replaced.
    if ((s->method == kMethodBFGS || s->method == kMethodBFGSInequalities) && s->iterationsDone < s->nParams &&
        !s->hessianAtEstimates)
      append("LOW ITERATION COUNT ON BFGS MAY LEAD TO POOR ESTIMATES FOR STANDARD ERRORS\n");
  } else if (s->status == 2) {
    append("NO CONVERGENCE IN %ld ITERATIONS. FINAL NORMED GRADIENT %10.5lf\n", s->iterationsDone,
           s->adjustedGradientNorm);
    if (s->bestStep == 0.0) append("SUBITERATIONS LIMIT EXCEEDED.\n");
    append("ESTIMATION POSSIBLY HAS STALLED OR MACHINE ROUNDOFF IS MAKING FURTHER PROGRESS DIFFICULT\n");
    append("TRY DIFFERENT SETTING FOR EXACTLINE, DERIVES OR ALPHA ON NLPAR\n");
    append("RESTARTING ESTIMATION FROM LAST ESTIMATES OR DIFFERENT INITIAL GUESSES/PMETHOD OPTION MIGHT ALSO WORK\n");
  } else {
    // Any status other than 1 or 2 ends here, which is the case of a search that used up its
    // iterations.
    append("NO CONVERGENCE IN %ld ITERATIONS\nLAST CRITERION WAS %10.7lf\nTRY INCREASING ITERS OPTION\n",
           s->iterationsDone, s->criterionValue);
  }
  return used;
}
