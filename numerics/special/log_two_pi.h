#pragma once
// log(2 pi) and its half: the constant terms of Gaussian log densities.
inline constexpr double kLogTwoPi = 1.8378770664093456;
inline constexpr double kHalfLogTwoPi = 0.9189385332046728;
