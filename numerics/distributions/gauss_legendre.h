/*
 * Fixed quadrature tables shared by the bivariate normal and chi-square mixture integrals. A
 * caller evaluates its integrand at plus and minus each node, multiplies both values by the node's
 * weight and scales by half the interval's width. The bivariate code picks a rule by the size of
 * the correlation, while the mixture code reads the 20-point arrays directly.
 */
#pragma once
// Gauss-Legendre rules on [-1, 1] with 6, 12 and 20 points: the positive
// abscissae and their weights (each node pairs with its negative).

struct GaussLegendreRule {
  // Half the number of points, and the length of both arrays; loops trust it as their bound.
  int pairs;
  // Points at a static array the rule does not own, so copying a rule copies no table.
  const double* nodes;
  const double* weights;
};

// Node i belongs with weight i, so the two arrays must keep the same order. On [0, 1] the first
// node gives the points 0.5 - 0.1193 and 0.5 + 0.1193.
inline constexpr double kGaussLegendreNodes6[] = {0.23861918608319693, 0.6612093864662645, 0.932469514203152};
// The weights of a rule's positive half sum to 1, so both halves give 2, the length of [-1, 1].
inline constexpr double kGaussLegendreWeights6[] = {0.46791393457269137, 0.36076157304813894,
                                                    0.17132449237916975};
inline constexpr double kGaussLegendreNodes12[] = {0.1252334085114689, 0.3678314989981802, 0.5873179542866175,
                                                   0.7699026741943047, 0.9041172563704748, 0.9815606342467192};
inline constexpr double kGaussLegendreWeights12[] = {0.2491470458134027,  0.23349253653835464,
                                                     0.20316742672306565, 0.1600783285433461,
                                                     0.10693932599531888, 0.04717533638651202};
inline constexpr double kGaussLegendreNodes20[] = {0.07652652113349734, 0.2277858511416451, 0.37370608871541955,
                                                   0.5108670019508271,  0.636053680726515,  0.7463319064601508,
                                                   0.8391169718222188,  0.9122344282513258, 0.9639719272779138,
                                                   0.9931285991850949};
inline constexpr double kGaussLegendreWeights20[] = {0.15275338713072578, 0.14917298647260366, 0.14209610931838187,
                                                     0.13168863844917653, 0.11819453196151825, 0.10193011981724026,
                                                     0.08327674157670467, 0.06267204833410944, 0.04060142980038622,
                                                     0.017614007139153273};

// An n-point rule is exact for polynomials up to degree 2n - 1, here 11.
inline constexpr GaussLegendreRule kGaussLegendre6{3, kGaussLegendreNodes6, kGaussLegendreWeights6};
inline constexpr GaussLegendreRule kGaussLegendre12{6, kGaussLegendreNodes12, kGaussLegendreWeights12};
inline constexpr GaussLegendreRule kGaussLegendre20{10, kGaussLegendreNodes20, kGaussLegendreWeights20};
