// %STRMATCH and %STRFIND over whole UTF-8 characters without case (%STRFIND
// gives a byte position, as %MID takes one): a
// generated table of accented, Greek and three-byte texts, patterns made
// from them (case changed, characters replaced by ?, # and *), run by a
// program and compared with Python's casefold and fnmatch.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

// Each character's other case sits beside it (pairs from 0); every one
// folds to a single character, so that a position in the folded text is
// one in the text. K and Ω are the Kelvin and Ohm signs (three bytes),
// whose folds are k and ω.
const std::vector<std::string> kLetters = {
    "a", "A", "e", "E", "é", "É", "ü", "Ü", "ø", "Ø", "σ", "Σ", "ς", "Σ", "λ", "Λ", "ω", "Ω", "Ω", "ω",
    "K", "k", "Ａ", "ａ", "Ⰰ", "ⰰ", "€", "中", "1", "7", "٣", "-", "x", "X"};

std::string RandomText(std::mt19937& random, int longest) {
  std::string text;
  const int n = std::uniform_int_distribution<int>(0, longest)(random);
  for (int i = 0; i < n; ++i) text += kLetters[random() % kLetters.size()];
  return text;
}

// The characters of a text (the table's letters only).
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// A letter's neighbour in the table: often its other case.
std::string Neighbour(const std::string& c) {
  for (std::size_t i = 0; i < kLetters.size(); ++i)
    if (kLetters[i] == c) return kLetters[i ^ 1];
  return c;
}

// A pattern made from a text: characters changed in case, replaced by ?
// or # (a digit or not), runs replaced by *.
std::string PatternFrom(const std::string& text, std::mt19937& random) {
  std::string pattern;
  const std::vector<std::string> cs = Characters(text);
  for (std::size_t i = 0; i < cs.size(); ++i) {
    switch (random() % 7) {
      case 0: pattern += '?'; break;
      case 1: pattern += '#'; break;
      case 2: {
        pattern += '*';
        i += random() % 3;
        break;
      }
      case 3: case 4: pattern += Neighbour(cs[i]); break;
      default: pattern += cs[i]; break;
    }
  }
  if (random() % 5 == 0) pattern += '*';
  return pattern;
}

struct TextCase {
  std::string text, other;
};

TEST(TextMatchProgram, MatchAndFindAgreeWithCasefoldAndFnmatch) {
  std::vector<TextCase> matches = {{"é", "?"}, {"é", "??"}, {"ÉTÉ", "été"}, {"ETE", "ete"}, {"Zürich", "z?RI*"},
                                   {"Σοφία", "σΟΦ*"}, {"€uro", "?URO"}, {"中文", "??"}, {"x1", "X#"}};
  std::vector<TextCase> finds = {{"Zürich", "ÜR"}, {"Hello", "LL"}, {"ΟΔΟΣ", "δος"}, {"a€b€c", "B€C"},
                                 {"abc", ""},      {"", "a"},       {"KELVIN", "kel"}};
  std::mt19937 random(20261217);
  for (int i = 0; i < 300; ++i) {
    const std::string text = RandomText(random, 8);
    matches.push_back({text, i % 4 == 0 ? RandomText(random, 3) : PatternFrom(text, random)});
  }
  for (int i = 0; i < 200; ++i) {
    const std::string text = RandomText(random, 10);
    const std::vector<std::string> cs = Characters(text);
    std::string part;
    if (i % 4 == 0 || cs.empty()) {
      part = RandomText(random, 2);
    } else {
      const std::size_t from = random() % cs.size(), count = 1 + random() % 3;
      for (std::size_t k = from; k < cs.size() && k < from + count; ++k)
        part += random() % 2 ? Neighbour(cs[k]) : cs[k];
    }
    finds.push_back({text, part});
  }

  ProgramFolder folder;
  std::string program, table;
  for (const TextCase& c : matches) {
    program += "DISPLAY \"M\" %STRMATCH(\"" + c.text + "\",\"" + c.other + "\")\n";
    table += "M\t" + c.text + "\t" + c.other + "\n";
  }
  for (const TextCase& c : finds) {
    program += "DISPLAY \"F\" %STRFIND(\"" + c.text + "\",\"" + c.other + "\")\n";
    table += "F\t" + c.text + "\t" + c.other + "\n";
  }
  folder.Write("cases.txt", table);
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> got = testsupport::TaggedNumbers(r.output, {"M", "F"});

  const std::vector<double> want = testsupport::PythonInFolder(folder, R"PY(
import fnmatch
matches, finds = [], []
for line in open('cases.txt', encoding='utf-8').read().split('\n'):
    if not line:
        continue
    kind, text, other = line.split('\t')
    folded, other = text.casefold(), other.casefold()
    if kind == 'M':
        matches.append(int(fnmatch.fnmatchcase(folded, other.replace('#', '[0-9]'))))
    else:
        # Positions are bytes of the text, as %MID takes them.
        at = folded.find(other)
        finds.append(0 if at < 0 else len(text[:at].encode('utf-8')) + 1)
for v in matches + finds:
    print(v)
)PY");
  ASSERT_EQ(got.size(), matches.size() + finds.size()) << r.output;
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const TextCase& c = i < matches.size() ? matches[i] : finds[i - matches.size()];
    EXPECT_EQ(got[i], want[i]) << (i < matches.size() ? "%STRMATCH(" : "%STRFIND(") << c.text << ", " << c.other << ")";
  }
}

}  // namespace
