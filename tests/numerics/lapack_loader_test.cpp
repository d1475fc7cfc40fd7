// OpenBLAS loaded on the first call of an entry point: nothing is loaded
// before, the forwarded calls compute what the library computes, and the
// thread count follows the size of the work.
#include <gtest/gtest.h>

#include <cblas.h>
#include <lapacke.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/memory/system_cpus.h"
#include "numerics/linalg/lapack_loader.h"

namespace {

int ThreadsOfThisProcess() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++count;
  }
  return count;
}

TEST(LapackLoader, LoadsOnFirstCallWithoutStartingThreads) {
  // ctest runs each test in a process of its own, where nothing has called
  // the library yet; run together with others, one of them may have.
  if (lapackloader::IsLoaded()) GTEST_SKIP() << "another test in this process loaded the library first";
  const bool userChose = std::getenv("OPENBLAS_NUM_THREADS") || std::getenv("GOTO_NUM_THREADS") ||
                         std::getenv("OMP_NUM_THREADS");
  const int before = ThreadsOfThisProcess();
  const double a[1] = {2}, b[1] = {3};
  double c[1] = {};
  cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 1, 1, 1, 1.0, a, 1, b, 1, 0.0, c, 1);
  EXPECT_TRUE(lapackloader::IsLoaded());
  EXPECT_EQ(c[0], 6.0);
  // A small call starts none of the library's threads (idle, they spin),
  // and the environment is as it was.
  if (!userChose) {
    EXPECT_EQ(ThreadsOfThisProcess(), before);
    EXPECT_EQ(std::getenv("OPENBLAS_NUM_THREADS"), nullptr);
  }
  // Large work still gets the threads it wants.
  const int n = 300;
  std::vector<double> x(n * n, 1.0), y(n * n, 0.5), z(n * n, 0.0);
  cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, x.data(), n, y.data(), n, 0.0, z.data(), n);
  EXPECT_EQ(z[0], 150.0);
  if (!userChose) {
    EXPECT_EQ(lapackloader::Threads(), UsableCpus());
  }
}

TEST(LapackLoader, ForwardsTheCalls) {
  const double a[4] = {1, 3, 2, 4};  // column-major [[1, 2], [3, 4]]
  const double b[4] = {5, 7, 6, 8};  // [[5, 6], [7, 8]]
  double c[4] = {};
  cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 2, 2, 2, 1.0, a, 2, b, 2, 0.0, c, 2);
  EXPECT_TRUE(lapackloader::IsLoaded());
  const double product[4] = {19, 43, 22, 50};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c[i], product[i]) << i;
  // A small call runs on one thread.
  EXPECT_EQ(lapackloader::Threads(), 1);

  // The inverse of [[4, 7], [2, 6]] through LU: [[0.6, -0.7], [-0.2, 0.4]].
  double m[4] = {4, 2, 7, 6};
  lapack_int pivots[2];
  ASSERT_EQ(LAPACKE_dgetrf_work(LAPACK_COL_MAJOR, 2, 2, m, 2, pivots), 0);
  ASSERT_EQ(LAPACKE_dgetri(LAPACK_COL_MAJOR, 2, m, 2, pivots), 0);
  const double inverse[4] = {0.6, -0.2, -0.7, 0.4};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(m[i], inverse[i], 1e-15) << i;
}

TEST(LapackLoader, LargeWorkTakesTheDefaultThreadsNeverMoreThanTheCores) {
  const int n = 300;
  std::vector<double> a(n * n, 1.0), b(n * n, 0.5), c(n * n, 0.0);
  cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a.data(), n, b.data(), n, 0.0, c.data(),
              n);
  EXPECT_EQ(c[0], 150.0);
  const int threads = lapackloader::Threads();
  EXPECT_GE(threads, 1);
  EXPECT_LE(threads, static_cast<int>(std::thread::hardware_concurrency()));
  // Small work after large goes back to one thread.
  cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 4, 4, 4, 1.0, a.data(), 4, b.data(), 4, 0.0, c.data(), 4);
  EXPECT_EQ(lapackloader::Threads(), 1);
}

TEST(LapackLoader, SerialSectionsKeepEveryCallOnOneThread) {
  const int n = 300;
  std::vector<double> a(n * n, 1.0), b(n * n, 0.5), c(n * n, 0.0);
  auto large = [&] {
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a.data(), n, b.data(), n, 0.0, c.data(),
                n);
  };
  large();
  const int unrestricted = lapackloader::Threads();
  {
    lapackloader::SerialSection outer;
    {
      lapackloader::SerialSection inner;
      large();
      EXPECT_EQ(lapackloader::Threads(), 1);
    }
    // The outer section still holds after the inner one closes.
    large();
    EXPECT_EQ(lapackloader::Threads(), 1);
    EXPECT_EQ(c[0], 150.0);
  }
  large();
  EXPECT_EQ(lapackloader::Threads(), unrestricted);
}

}  // namespace
