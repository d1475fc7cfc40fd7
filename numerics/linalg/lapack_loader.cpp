// The BLAS and LAPACKE entry points the system calls, defined here and
// forwarded to OpenBLAS, which is loaded on the first call: most programs
// never need it, and loading it (and starting its thread pool) would cost
// more than the rest of their start-up. Calling a new entry point means
// adding its forwarder below.
#include "numerics/linalg/lapack_loader.h"

#include <cblas.h>
#include <dlfcn.h>
#include <lapacke.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "core/memory/system_cpus.h"
#include "core/messages/errors.h"

namespace {

constexpr const char* kLapackeLibrary = "liblapacke.so.3";
constexpr const char* kBlasLibrary = "libopenblas.so.0";

struct Library {
  void* lapacke = nullptr;
  void* blas = nullptr;
  int (*getThreads)() = nullptr;
  void (*setThreads)(int) = nullptr;
  int defaultThreads = 1;
  // Read by every call; calls come from helper threads too.
  std::atomic<int> currentThreads{1};
  std::mutex change;
};

class OneThreadWhileLoading {
 public:
  explicit OneThreadWhileLoading(bool set) : set_(set) {
    if (set_) setenv("OPENBLAS_NUM_THREADS", "1", 0);
  }
  ~OneThreadWhileLoading() {
    if (set_) unsetenv("OPENBLAS_NUM_THREADS");
  }
  OneThreadWhileLoading(const OneThreadWhileLoading&) = delete;
  OneThreadWhileLoading& operator=(const OneThreadWhileLoading&) = delete;

 private:
  bool set_;
};

void* Open(const char* name) {
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    RaiseError(1559, name, why ? why : "");
  }
  return handle;
}

Library& Loaded() {
  static Library library;
  static std::once_flag once;
  std::call_once(once, [] {
    // OpenBLAS starts its whole thread pool as it loads, and the idle
    // threads spin for a while, taking cores from the work that follows:
    // most calls are small and run on one thread anyway. Unless the user
    // chose a count, it loads with one thread and starts more at the first
    // call large enough to want them.
    const bool userChose = std::getenv("OPENBLAS_NUM_THREADS") || std::getenv("GOTO_NUM_THREADS") ||
                           std::getenv("OMP_NUM_THREADS");
    {
      // Set only while loading: programs the user starts later inherit
      // the environment as it was, even when the load fails.
      const OneThreadWhileLoading oneThread(!userChose);
      library.lapacke = Open(kLapackeLibrary);
      library.blas = Open(kBlasLibrary);
    }
    library.getThreads = reinterpret_cast<int (*)()>(dlsym(library.blas, "openblas_get_num_threads"));
    library.setThreads = reinterpret_cast<void (*)(int)>(dlsym(library.blas, "openblas_set_num_threads"));
    // The user's choice, else every CPU the process may use, and never
    // more than those.
    const int cores = UsableCpus();
    const int loaded = library.getThreads ? library.getThreads() : 1;
    library.defaultThreads = userChose ? std::clamp(loaded, 1, cores) : cores;
    library.currentThreads = loaded;
  });
  return library;
}

void* Resolve(bool blas, const char* name) {
  Library& library = Loaded();
  void* symbol = dlsym(blas ? library.blas : library.lapacke, name);
  if (!symbol) RaiseError(1559, blas ? kBlasLibrary : kLapackeLibrary, name);
  return symbol;
}

// Open serial sections of the calling thread.
thread_local int serialDepth = 0;

// One thread for work below the size where more threads win (or inside a
// serial section), the library's default above it.
void ChooseThreads(double flops) {
  Library& library = Loaded();
  if (!library.setThreads) return;
  const int wanted = serialDepth > 0 || flops < lapackloader::kThreadedFlops ? 1 : library.defaultThreads;
  if (wanted == library.currentThreads.load()) return;
  const std::lock_guard<std::mutex> lock(library.change);
  if (wanted == library.currentThreads.load()) return;
  library.setThreads(wanted);
  library.currentThreads = wanted;
}

double Cube(double n) { return n * n * n; }

}  // namespace

bool lapackloader::IsLoaded() {
  // Without loading: the library is resident once any entry point ran.
  void* handle = dlopen(kBlasLibrary, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

int lapackloader::Threads() { return Loaded().currentThreads; }

lapackloader::SerialSection::SerialSection() { ++serialDepth; }
lapackloader::SerialSection::~SerialSection() { --serialDepth; }

// Each forwarder: the entry point resolved once, the thread count chosen
// from the work of the call, the call.
#define ZOLT_FORWARD(blas, ret, name, params, args, flops)                          \
  ret name params {                                                                \
    using Fn = ret(*) params;                                                      \
    static const Fn fn = reinterpret_cast<Fn>(Resolve(blas, #name));              \
    ChooseThreads(flops);                                                          \
    return fn args;                                                                \
  }

extern "C" {

ZOLT_FORWARD(true, void, cblas_dgemm,
             (const enum CBLAS_ORDER order, const enum CBLAS_TRANSPOSE ta, const enum CBLAS_TRANSPOSE tb,
              const blasint m, const blasint n, const blasint k, const double alpha, const double* a,
              const blasint lda, const double* b, const blasint ldb, const double beta, double* c,
              const blasint ldc),
             (order, ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc), 2.0 * m * n * k)

ZOLT_FORWARD(true, void, cblas_dsyrk,
             (const enum CBLAS_ORDER order, const enum CBLAS_UPLO uplo, const enum CBLAS_TRANSPOSE trans,
              const blasint n, const blasint k, const double alpha, const double* a, const blasint lda,
              const double beta, double* c, const blasint ldc),
             (order, uplo, trans, n, k, alpha, a, lda, beta, c, ldc), 1.0 * n * n * k)

ZOLT_FORWARD(false, lapack_int, LAPACKE_dtrcon_work,
             (int layout, char norm, char uplo, char diag, lapack_int n, const double* a, lapack_int lda,
              double* rcond, double* work, lapack_int* iwork),
             (layout, norm, uplo, diag, n, a, lda, rcond, work, iwork), 1.0 * n * n)
// Vector operations: far below the size where threads pay.
ZOLT_FORWARD(true, void, cblas_daxpy,
             (const blasint n, const double alpha, const double* x, const blasint incx, double* y,
              const blasint incy),
             (n, alpha, x, incx, y, incy), 0.0)
ZOLT_FORWARD(true, double, cblas_ddot,
             (const blasint n, const double* x, const blasint incx, const double* y, const blasint incy),
             (n, x, incx, y, incy), 0.0)
ZOLT_FORWARD(true, void, cblas_drot,
             (const blasint n, double* x, const blasint incx, double* y, const blasint incy, const double c,
              const double s),
             (n, x, incx, y, incy, c, s), 0.0)

ZOLT_FORWARD(false, lapack_int, LAPACKE_dgeqr2_work,
             (int layout, lapack_int m, lapack_int n, double* a, lapack_int lda, double* tau, double* work),
             (layout, m, n, a, lda, tau, work), 2.0 * m * n * std::min(m, n))
ZOLT_FORWARD(false, lapack_int, LAPACKE_dgetrf_work,
             (int layout, lapack_int m, lapack_int n, double* a, lapack_int lda, lapack_int* ipiv),
             (layout, m, n, a, lda, ipiv), 2.0 * m * n * std::min(m, n) / 3)
ZOLT_FORWARD(false, lapack_int, LAPACKE_dgetri,
             (int layout, lapack_int n, double* a, lapack_int lda, const lapack_int* ipiv),
             (layout, n, a, lda, ipiv), 4.0 * Cube(n) / 3)
ZOLT_FORWARD(false, lapack_int, LAPACKE_dgetrs_work,
             (int layout, char trans, lapack_int n, lapack_int nrhs, const double* a, lapack_int lda,
              const lapack_int* ipiv, double* b, lapack_int ldb),
             (layout, trans, n, nrhs, a, lda, ipiv, b, ldb), 2.0 * n * n * nrhs)
ZOLT_FORWARD(false, lapack_int, LAPACKE_dgghrd_work,
             (int layout, char compq, char compz, lapack_int n, lapack_int ilo, lapack_int ihi, double* a,
              lapack_int lda, double* b, lapack_int ldb, double* q, lapack_int ldq, double* z, lapack_int ldz),
             (layout, compq, compz, n, ilo, ihi, a, lda, b, ldb, q, ldq, z, ldz), 14.0 * Cube(n))
ZOLT_FORWARD(false, lapack_int, LAPACKE_dhgeqz_work,
             (int layout, char job, char compq, char compz, lapack_int n, lapack_int ilo, lapack_int ihi,
              double* h, lapack_int ldh, double* t, lapack_int ldt, double* alphar, double* alphai,
              double* beta, double* q, lapack_int ldq, double* z, lapack_int ldz, double* work,
              lapack_int lwork),
             (layout, job, compq, compz, n, ilo, ihi, h, ldh, t, ldt, alphar, alphai, beta, q, ldq, z, ldz,
              work, lwork),
             30.0 * Cube(n))
ZOLT_FORWARD(false, lapack_int, LAPACKE_dorgqr_work,
             (int layout, lapack_int m, lapack_int n, lapack_int k, double* a, lapack_int lda,
              const double* tau, double* work, lapack_int lwork),
             (layout, m, n, k, a, lda, tau, work, lwork), 4.0 * m * n * k)
// A narrow band is factored column by column, which no thread shortens.
ZOLT_FORWARD(false, lapack_int, LAPACKE_dpbsv,
             (int layout, char uplo, lapack_int n, lapack_int kd, lapack_int nrhs, double* ab, lapack_int ldab,
              double* b, lapack_int ldb),
             (layout, uplo, n, kd, nrhs, ab, ldab, b, ldb), 0.0)
ZOLT_FORWARD(false, lapack_int, LAPACKE_dpotrf_work,
             (int layout, char uplo, lapack_int n, double* a, lapack_int lda), (layout, uplo, n, a, lda),
             Cube(n) / 3)
ZOLT_FORWARD(false, lapack_int, LAPACKE_dpotri_work,
             (int layout, char uplo, lapack_int n, double* a, lapack_int lda), (layout, uplo, n, a, lda),
             2.0 * Cube(n) / 3)
ZOLT_FORWARD(false, lapack_int, LAPACKE_dsyevd,
             (int layout, char jobz, char uplo, lapack_int n, double* a, lapack_int lda, double* w),
             (layout, jobz, uplo, n, a, lda, w), 9.0 * Cube(n))
ZOLT_FORWARD(false, lapack_int, LAPACKE_dtgsen_work,
             (int layout, lapack_int ijob, lapack_logical wantq, lapack_logical wantz,
              const lapack_logical* select, lapack_int n, double* a, lapack_int lda, double* b,
              lapack_int ldb, double* alphar, double* alphai, double* beta, double* q, lapack_int ldq,
              double* z, lapack_int ldz, lapack_int* m, double* pl, double* pr, double* dif, double* work,
              lapack_int lwork, lapack_int* iwork, lapack_int liwork),
             (layout, ijob, wantq, wantz, select, n, a, lda, b, ldb, alphar, alphai, beta, q, ldq, z, ldz, m, pl,
              pr, dif, work, lwork, iwork, liwork),
             10.0 * Cube(n))
ZOLT_FORWARD(false, lapack_int, LAPACKE_zgeev,
             (int layout, char jobvl, char jobvr, lapack_int n, lapack_complex_double* a, lapack_int lda,
              lapack_complex_double* w, lapack_complex_double* vl, lapack_int ldvl, lapack_complex_double* vr,
              lapack_int ldvr),
             (layout, jobvl, jobvr, n, a, lda, w, vl, ldvl, vr, ldvr), 100.0 * Cube(n))
ZOLT_FORWARD(false, lapack_int, LAPACKE_zgesvd,
             (int layout, char jobu, char jobvt, lapack_int m, lapack_int n, lapack_complex_double* a,
              lapack_int lda, double* s, lapack_complex_double* u, lapack_int ldu, lapack_complex_double* vt,
              lapack_int ldvt, double* superb),
             (layout, jobu, jobvt, m, n, a, lda, s, u, ldu, vt, ldvt, superb),
             40.0 * m * n * std::min(m, n))

}  // extern "C"
