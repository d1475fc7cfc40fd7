#pragma once
// The words a person most likely meant, for messages about a word that
// matched nothing: "LINREG, LOG or LINK".
#include <string>
#include <string_view>
#include <vector>

// Up to `count` of the candidates most like `typed`, best first (those
// that begin with its first two letters before the others), each once,
// joined as "A, B or C"; empty when there are none. Only candidates that
// score at least `least` (core/text/similarity.h) are taken. With noPrefix
// a leading NO is tried both ways, as option words take it.
std::string NearestWords(std::string_view typed, const std::vector<std::string>& candidates, int count,
                         bool noPrefix, double least = 0);
