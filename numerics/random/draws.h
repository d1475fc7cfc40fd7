#pragma once
// Draw routines on the process's uniform generator. The order in which
// each routine consumes uniforms is part of the stream contract. Shapes
// and degrees of freedom are not checked here (callers raise their own
// errors). Each routine says what it leaves in DrawLogKernel.
#include <cstdint>

// n standard normals (Forsythe-von Neumann method with recycled uniforms);
// takes one uniform even for n = 0. Kernel: -sum x^2/2.
void DrawNormals(double* out, int n);
// n standard normals, each the one a call DrawNormals(x, 1) of its own
// would give (one fresh uniform each, nothing recycled between them).
// Kernel: the last draw's.
void DrawNormalsEach(double* out, int n);
// n uniforms on (lo, hi). Kernel: -n log(hi - lo).
void DrawUniform(double* out, int n, double lo, double hi);
// n gamma(a, 1) draws by the method for the shape (above 1 or not).
// Kernel of each: sum of (a - 1) log x - x.
void DrawGamma(double* out, int n, double a);
void DrawGammaAbove1(double* out, int n, double a);
void DrawGammaBelow1(double* out, int n, double a);
// n beta(a, b) draws.
void DrawBeta(double* out, int n, double a, double b);
// One Dirichlet(alpha) vector of length n.
void DrawDirichlet(double* out, const double* alpha, int n);
// n values 0 or 1 with P(1) = p (a missing p counts as 0).
void DrawBernoulli(double* out, int n, double p);
// n log-normal draws whose own mean and standard deviation are given.
void DrawLogNormal(double* out, int n, double mean, double sd);
// n draws of N(mean, sd^2) restricted to lower..upper (missing: no limit).
void DrawTruncatedNormal(double* out, int n, double mean, double sd, double lower, double upper);
// One n-vector of the multivariate t with nu degrees of freedom and identity scale.
void DrawMVT(double* out, int n, double nu);
// One Wishart(I, nu) n x n matrix, packed lower triangle by rows.
void DrawWishartBartlett(double* out, int n, double nu);
// count integers from lo..hi, with replacement when withReplacement is 1,
// else distinct. Returns 0, or 1 without drawing anything when distinct
// integers are asked for beyond the count of the range.
int DrawIntegers(std::int32_t* out, int count, std::int32_t lo, std::int32_t hi, int withReplacement);
// An index 1..n chosen with probability proportional to p[i-1].
int DrawDiscreteIndex(const double* p, int n);
// One draw of the log variance h of y = exp(h/2) e given one observation
// u and a N(mean, var) prior for h; missing after 999 rejected proposals.
double DrawSVLogVariance(double u, double mean, double var);
