// Every item WRITE writes comes back whole from READ, whatever stands before
// or after it in the file: each ordered pair and triple of distinct item
// kinds (a scalar, a vector with a missing value, matrices wider, narrower
// and flatter than the others, texts with blanks, double quotes and an
// apostrophe, texts that read as a date or a missing value) in every format
// that takes both, each value compared with what was written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace write_read_item_orders {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

// One kind of item: how it is declared and given its value, and the
// values it holds in reading order (NaN for a missing value; a text is
// one value).
struct ItemKind {
  char letter;
  const char *declaration;  // "RECT *(2,3)": * is the variable's name
  const char *value;        // the expression COMPUTE gives it
  const char *zero;         // the expression that clears it before READ
  std::vector<double> numbers;
  const char *text;  // for a text, its value; else null
};

const double kNA = std::nan("");

const std::vector<ItemKind> &Kinds() {
  static const std::vector<ItemKind> kinds = {
      {'S', "REAL *", "2.5", "0.0", {2.5}, nullptr},
      {'V', "VECTOR *(3)", "||7,%NA,-9.25||", "%CONST(0.0)", {7, kNA, -9.25}, nullptr},
      {'M', "RECT *(2,3)", "||1.5,-2,3|4,5e-7,%NA||", "%CONST(0.0)", {1.5, -2, 3, 4, 5e-7, kNA}, nullptr},
      {'C', "RECT *(3,1)", "||11|12|13||", "%CONST(0.0)", {11, 12, 13}, nullptr},
      {'R', "RECT *(1,4)", "||21,22,23,24||", "%CONST(0.0)", {21, 22, 23, 24}, nullptr},
      {'T', "STRING *", "\"gamma delta\"", "\"\"", {}, "gamma delta"},
      {'Q', "STRING *", "'say \"hi\", it' + \"'s ok\"", "\"\"", {}, "say \"hi\", it's ok"},
      // Texts that read as other values: a date, a missing value.
      {'D', "STRING *", "\"2020:01\"", "\"\"", {}, "2020:01"},
      {'G', "STRING *", "\"NA\"", "\"\"", {}, "NA"},
  };
  return kinds;
}

std::string Declared(const ItemKind &k, const std::string &name) {
  std::string d = k.declaration;
  return "DECLARE " + d.replace(d.find('*'), 1, name) + "\n";
}

// The lines a case prints for its item: "n value" for each number, "[ text ]"
// for a text.
std::string Shown(const ItemKind &k, const std::string &name) {
  if (k.text) return "DISPLAY \"[\" " + name + " \"]\"\n";
  std::string d = k.declaration, lines;
  const std::size_t open = d.find('(');
  if (open == std::string::npos) return "DISPLAY \"n\" *.############## " + name + "\n";
  const int rows = std::atoi(d.c_str() + open + 1);
  const std::size_t comma = d.find(',', open);
  const int cols = comma == std::string::npos ? 1 : std::atoi(d.c_str() + comma + 1);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= cols; ++j)
      lines += "DISPLAY \"n\" *.############## " + name + "(" + std::to_string(i) +
               (comma == std::string::npos ? "" : "," + std::to_string(j)) + ")\n";
  return lines;
}

struct Case {
  std::string tag;
  std::vector<const ItemKind *> items;
};

// Every ordered pair and triple of distinct kinds.
std::vector<std::vector<const ItemKind *>> Orders() {
  std::vector<std::vector<const ItemKind *>> orders;
  const auto &kinds = Kinds();
  for (const auto &a : kinds)
    for (const auto &b : kinds) {
      if (&a == &b) continue;
      orders.push_back({&a, &b});
      for (const auto &c : kinds)
        if (&c != &a && &c != &b) orders.push_back({&a, &b, &c});
    }
  return orders;
}

// The printed lines of each case, by its tag.
std::vector<std::pair<std::string, std::vector<std::string>>> CaseLines(const std::string &output) {
  std::vector<std::pair<std::string, std::vector<std::string>>> cases;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    line = line.substr(start);
    if (line.rfind("case ", 0) == 0)
      cases.push_back({line.substr(5), {}});
    else if (!cases.empty() && (line.rfind("n ", 0) == 0 || line.rfind("st ", 0) == 0 || line[0] == '['))
      cases.back().second.push_back(line);
  }
  return cases;
}

class WriteReadItemOrders : public ::testing::TestWithParam<const char *> {};

TEST_P(WriteReadItemOrders, EveryItemOfEveryOrderComesBackWhole) {
  const char *format = GetParam();
  std::string program = "DECLARE INTEGER ST\n";
  for (const ItemKind &k : Kinds()) {
    const std::string a = std::string("A") + k.letter, b = std::string("B") + k.letter;
    program += Declared(k, a) + Declared(k, b) + "COMPUTE " + a + " = " + k.value + "\n";
  }
  std::vector<Case> cases;
  for (const auto &order : Orders()) {
    Case c{format + std::string(":"), order};
    std::string written, read;
    for (const ItemKind *k : order) {
      c.tag += k->letter;
      written += std::string(" A") + k->letter;
      read += std::string(" B") + k->letter;
    }
    program += "DISPLAY \"case " + c.tag + "\"\nOPEN COPY g.dat\nWRITE(FORMAT=" + format + ",UNIT=COPY)" + written +
               "\nCLOSE COPY\n";
    for (const ItemKind *k : order) program += std::string("COMPUTE B") + k->letter + " = " + k->zero + "\n";
    program += "OPEN DATA g.dat\nREAD(FORMAT=" + std::string(format) + ",UNIT=DATA,STATUS=ST)" + read +
               "\nCLOSE DATA\nDISPLAY \"st\" ST\n";
    for (const ItemKind *k : order) program += Shown(*k, std::string("B") + k->letter);
    cases.push_back(c);
  }
  ProgramFolder folder;
  const ProgramResult r = folder.Run(program);
  // The program's last lines say where it stopped.
  ASSERT_EQ(r.status, 0) << r.errors << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
  const auto printed = CaseLines(r.output);
  ASSERT_EQ(printed.size(), cases.size());
  int wrong = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    ASSERT_EQ(printed[i].first, c.tag);
    // The lines the case should print: its status, then each value.
    std::vector<std::string> want = {"st 1"};
    std::vector<double> numbers = {0};
    for (const ItemKind *k : c.items) {
      if (k->text) {
        want.push_back(std::string("[ ") + k->text + " ]");
        numbers.push_back(0);
      }
      for (double v : k->numbers) {
        want.push_back(std::isnan(v) ? "n NA" : "n");
        numbers.push_back(v);
      }
    }
    const std::vector<std::string> &got = printed[i].second;
    bool same = got.size() == want.size();
    // Every number exactly as written.
    for (std::size_t j = 0; same && j < want.size(); ++j)
      same = want[j] == "n" ? got[j].rfind("n ", 0) == 0 && std::strtod(got[j].c_str() + 2, nullptr) == numbers[j]
                            : got[j] == want[j];
    if (!same && ++wrong <= 10) {
      std::string seen;
      for (const std::string &g : got) seen += g + " | ";
      ADD_FAILURE() << c.tag << ": " << seen;
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << cases.size() << " cases";
}

// Each format that WRITE writes and READ reads item by item.
INSTANTIATE_TEST_SUITE_P(Formats, WriteReadItemOrders,
                         ::testing::Values("CDF", "PRN", "TSD", "XLS", "XLSX", "WKS", "FREE", "BINARY"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

}  // namespace write_read_item_orders
