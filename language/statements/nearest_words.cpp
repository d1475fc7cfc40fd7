#include "language/statements/nearest_words.h"

#include <algorithm>

#include "core/text/similarity.h"

std::string NearestWords(std::string_view typed, const std::vector<std::string>& candidates, int count,
                         bool noPrefix, double least) {
  const std::string whole(typed);
  const std::string bare = noPrefix && typed.starts_with("NO") && typed.size() > 2 ? whole.substr(2) : whole;
  struct Scored {
    const std::string* word;
    bool sameStart;  // begins with the typed word's first two letters
    double score;
  };
  const auto startsAs = [](const std::string& word, const std::string& typedWord) {
    return typedWord.size() >= 2 && word.compare(0, 2, typedWord, 0, 2) == 0;
  };
  std::vector<Scored> scored;
  for (const std::string& word : candidates) {
    if (word.empty() ||
        std::any_of(scored.begin(), scored.end(), [&](const Scored& s) { return *s.word == word; }))
      continue;
    const double score =
        std::max(StringSimilarity(whole.c_str(), word.c_str()), StringSimilarity(bare.c_str(), word.c_str()));
    if (score >= least) scored.push_back({&word, startsAs(word, whole) || startsAs(word, bare), score});
  }
  // A word that begins as typed comes first (DI: DISPLAY before DO, whose
  // likeness is higher for being short); ties keep the candidates' order.
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    return a.sameStart != b.sameStart ? a.sameStart : a.score > b.score;
  });
  if (static_cast<int>(scored.size()) > count) scored.resize(static_cast<std::size_t>(count));
  std::string text;
  for (std::size_t i = 0; i < scored.size(); ++i) {
    if (i > 0) text += i + 1 == scored.size() ? " or " : ", ";
    text += *scored[i].word;
  }
  return text;
}
