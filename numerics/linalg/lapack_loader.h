#pragma once
// OpenBLAS (BLAS and LAPACKE) is loaded on the first call of one of its
// entry points, which stay declared by <cblas.h> and <lapacke.h>.

namespace lapackloader {

// Below this many floating-point operations a call runs on one thread:
// starting the library's threads costs more than they save (measured with
// DGEMM on square matrices, where more threads first win near n = 128).
inline constexpr double kThreadedFlops = 4.0e6;

// While one lives, every call runs on one thread: for loops of many
// medium-sized calls (a simplex iteration's factor and solves), where
// waking the library's threads at each call costs more than they save.
class SerialSection {
 public:
  SerialSection();
  ~SerialSection();
  SerialSection(const SerialSection&) = delete;
  SerialSection& operator=(const SerialSection&) = delete;
};

// Whether the library is resident (without loading it).
bool IsLoaded();
// The thread count of the library's calls now (loads it).
int Threads();

}  // namespace lapackloader
