// The built help pages against the program's own tables: every declared
// instruction has its page, and the page names each declared option; the
// topics the windows and dialogs ask for are there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/application_menu.h"
#include "app/batch/startup.h"
#include "core/app/eapplication.h"
#include "help/generator/html_page.h"
#include "help/generator/instruction_pages.h"
#include "help/generator/prose_file.h"
#include "language/builtins/reserved_variable_list.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/statements/instruction_def.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/option_words.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<ProseEntry> InstructionProse() {
  std::vector<ProseEntry> entries;
  std::string reason;
  for (const auto& item : std::filesystem::directory_iterator(testsupport::SourceDir() + "/help/prose"))
    EXPECT_TRUE(ReadProseFile(item.path().string(), entries, reason)) << reason;
  return entries;
}

SharedOptionProse SharedOptions() {
  std::vector<ProseEntry> entries;
  std::string reason;
  EXPECT_TRUE(ReadProseFile(testsupport::SourceDir() + "/help/options.txt", entries, reason)) << reason;
  return MakeSharedOptionProse(entries);
}

std::string Page(const std::string& name) { return testsupport::ReadFile(testsupport::BuildDir() + "/help/" + name); }

class HelpPages : public testing::Test {
 protected:
  // As the page writer runs: the interpreter's tables in the application's
  // memory, and a type table to name the options' types.
  static void SetUpTestSuite() {
    static EApplication* application = new EApplication;
    (void)application;
    InstallInterpreter();
    ResetLanguageState();
  }
};

TEST_F(HelpPages, EveryDeclaredInstructionHasAPageNamingEachOption) {
  std::map<std::string, ProseEntry> byKey;
  for (const ProseEntry& e : InstructionProse()) byKey[e.key] = e;
  const SharedOptionProse shared = SharedOptions();
  std::map<std::string, int> seen;
  int pages = 0;
  for (int code = 1; code <= InstructionCount(); ++code) {
    const InstructionDef& row = InstructionTable()[code - 1];
    ASSERT_NE(row.key[0], 0) << code;
    const std::string key = std::string(row.key) + (seen[row.key]++ ? "#" + std::to_string(code) : "");
    const auto entry = byKey.find(key);
    ASSERT_NE(entry, byKey.end()) << "no prose for instruction " << code << " " << key;
    const std::string html = Page(InstructionPageName(entry->second));
    ASSERT_FALSE(html.empty()) << "no page " << InstructionPageName(entry->second) << " for " << key;
    EXPECT_NE(html.find("<h1>" + entry->second.name + "</h1>"), std::string::npos) << key;
    EXPECT_NE(html.find("first letters <code>" + std::string(row.key) + "</code>"), std::string::npos) << key;
    EXPECT_FALSE(entry->second.description.empty()) << key;
    const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
    for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d)) {
      const std::string token = OptionTokenTable()[d[kDescToken]].text;
      const OptionRow option = DescribeOption(d, entry->second, shared);
      EXPECT_NE(html.find("<tr><td><code>" + option.word + "</code>"), std::string::npos) << key << " option " << token;
    }
    ++pages;
  }
  EXPECT_EQ(pages, InstructionCount());
  // The list of instructions links each page, with a line on what it does.
  const std::string list = Page("instructions.html");
  for (const auto& [key, entry] : byKey) {
    const std::string link = "href=\"" + InstructionPageName(entry) + "\">" + entry.name + "</a>: ";
    const std::size_t at = list.find(link);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_NE(list.compare(at + link.size(), 5, "</li>"), 0) << key << " has no line in the list";
  }
}

// Every option row as a person needs it: the word that programs write
// (its first letters the declared key, so the word works), what the option
// does, a plain type, a default that is not a placeholder, and each choice
// spelled out in the meaning.
// Calls visit(option row, its descriptor, the instruction's row, the
// option's index) for every option of every declared instruction, the row
// as its help page shows it.
template <class Visit>
void ForEachOptionRow(Visit visit) {
  std::map<std::string, ProseEntry> byKey;
  for (const ProseEntry& e : InstructionProse()) byKey[e.key] = e;
  const SharedOptionProse shared = SharedOptions();
  std::map<std::string, int> seen;
  for (int code = 1; code <= InstructionCount(); ++code) {
    const InstructionDef& row = InstructionTable()[code - 1];
    const std::string key = std::string(row.key) + (seen[row.key]++ ? "#" + std::to_string(code) : "");
    const auto entry = byKey.find(key);
    ASSERT_NE(entry, byKey.end()) << key;
    const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
    for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d))
      visit(DescribeOption(d, entry->second, shared), entry->second.name, d, row, i);
  }
}

TEST_F(HelpPages, EveryOptionSaysWhatItDoesInPlainWords) {
  int rows = 0;
  ForEachOptionRow([&](const OptionRow& option, const std::string& name, const std::int32_t*, const InstructionDef&, int) {
    const std::string where = name + " option " + option.token;
    ++rows;
    EXPECT_EQ(option.word.rfind(option.token, 0), 0u) << where << ": written " << option.word;
    EXPECT_FALSE(option.meaning.empty()) << where << ": says nothing";
    EXPECT_EQ(option.takes.find_first_of("[]>/"), std::string::npos) << where << ": takes " << option.takes;
    EXPECT_FALSE(option.fallback.empty()) << where;
    EXPECT_EQ(option.fallback.find("-3276"), std::string::npos) << where << ": default " << option.fallback;
    if (option.takes.rfind("one of ", 0) != 0) {
      for (const char* internal : {"REAL", "INTEGER", "SERIES", "VECTOR", "FUNCTION", "STRING", "value"})
        EXPECT_EQ(option.takes.find(internal), std::string::npos) << where << ": takes " << option.takes;
      return;
    }
    std::size_t at = 7;
    while (at < option.takes.size()) {
      const std::size_t end = std::min(option.takes.find(", ", at), option.takes.size());
      const std::string choice = option.takes.substr(at, end - at);
      EXPECT_NE(option.meaning.find(choice), std::string::npos) << where << ": choice " << choice << " not explained";
      at = end + 2;
    }
  });
  EXPECT_GT(rows, 1000);
}

// What a gretl or R user looks for first, each on the page that should
// say it: the first lines paired with ZOLT's, END after an IF, WHILE or
// UNTIL outside a block, LOOP without a count, clustered errors without
// ROBUSTERRORS, PRJ's distribution after a logit, and how UFORECAST's and
// BOXJENK's standard errors stand against gretl's.
TEST_F(HelpPages, NewcomerPagesSayWhatTheFirstLinesNeed) {
  struct Case {
    const char* page;
    const char* phrase;
  };
  const Case cases[] = {
      {"from-gretl-or-r.html", "<td><code># a comment</code></td><td><code># a comment</code></td><td><code>* a comment</code>"},
      {"from-gretl-or-r.html", "<td><code>k &lt;- 1</code></td><td><a href=\"compute.html\">COMPUTE</a> k = 1"},
      {"from-gretl-or-r.html", "<a href=\"set.html\">SET</a> z = log(y)"},
      {"from-gretl-or-r.html", "<td><code>loop i=1..3</code> ... <code>endloop</code></td>"},
      {"from-gretl-or-r.html", "<a href=\"do.html\">DO</a> i = 1,3 ... END DO"},
      {"from-gretl-or-r.html", "<a href=\"if.html\">IF</a> k &gt; 1 { ... }, then END"},
      {"from-gretl-or-r.html", "<a href=\"table.html\">TABLE</a> / realcons realdpi"},
      {"from-gretl-or-r.html", "<a href=\"linreg.html\">LINREG</a>(CLUSTER=WA) LFP"},
      {"from-gretl-or-r.html", "ROBUSTERRORS is not needed with CLUSTER"},
      {"language.html", "<h2>IF, WHILE and UNTIL outside a block need END</h2>"},
      {"language.html", "write END after the\nstatement it governs"},
      {"if.html", "an IF needs END after its statement and any ELSE, braces or not"},
      {"while.html", "a WHILE needs END after its statement, braces or not"},
      {"until.html", "an UNTIL needs END after its statement, braces or not"},
      {"loop.html", "LOOP takes no count and no index"},
      {"linreg.html", "LINREG(CLUSTER=firm) y\n# CONSTANT x"},
      {"linreg.html", "ROBUSTERRORS is not needed with CLUSTER"},
      {"prj.html", "are those of the normal distribution unless DISTRIBUTION names another"},
      {"prj.html", "PRJ(ATMEAN,DISTRIBUTION=LOGIT) atmean"},
      {"marginal-effects.html", "PRJ(DISTRIBUTION=LOGIT,ATMEAN,DENSITY=fl,CDF=cl) indexl"},
      {"marginal-effects.html", "COMPUTE jm = %PRJDENSITY*(%IDENTITY(%NREG) + (1.0 - 2.0*%PRJCDF)*%BETA*TR(xbar))"},
      {"uforecast.html", "RSS/(N-K) after LINREG and BOXJENK"},
      {"uforecast.html", "smaller by the factor sqrt((N-K)/N)"},
      {"boxjenk.html", "are 18.5 and 21.4 per cent smaller than BOXJENK(MAXL)"},
  };
  for (const Case& c : cases) EXPECT_NE(Page(c.page).find(c.phrase), std::string::npos) << c.page << ": " << c.phrase;
}

// The choices of a row that takes one of several keywords.
std::set<std::string> ChoicesOf(const OptionRow& option) {
  std::set<std::string> choices;
  if (option.takes.rfind("one of ", 0) != 0) return choices;
  for (std::size_t at = 7; at < option.takes.size();) {
    const std::size_t end = std::min(option.takes.find(", ", at), option.takes.size());
    choices.insert(option.takes.substr(at, end - at));
    at = end + 2;
  }
  return choices;
}

// A method's row names only the methods its instruction takes: the line
// all estimators share lists every method (BOXJENK's PMETHOD once offered
// BHHH and GRID, which it refuses), so an instruction that takes fewer
// says its own.
TEST_F(HelpPages, MethodRowsNameOnlyTheMethodsTheInstructionTakes) {
  std::vector<std::pair<std::string, OptionRow>> rows;
  std::set<std::string> methods;
  ForEachOptionRow([&](const OptionRow& option, const std::string& name, const std::int32_t*, const InstructionDef&, int) {
    if (option.token != "MET" && option.token != "PME") return;
    const std::set<std::string> choices = ChoicesOf(option);
    if (choices.empty()) return;
    rows.emplace_back(name, option);
    methods.insert(choices.begin(), choices.end());
  });
  ASSERT_GT(rows.size(), 20u);
  for (const auto& [name, option] : rows) {
    const std::set<std::string> own = ChoicesOf(option);
    for (const std::string& method : methods) {
      if (own.count(method)) continue;
      const std::regex word("(^|[^A-Z0-9_])" + method + "($|[^A-Z0-9_])");
      EXPECT_FALSE(std::regex_search(option.meaning, word))
          << name << " " << option.word << " names " << method << ", which it does not take: " << option.meaning;
    }
  }
}

// The rows of options an instruction keeps without applying say so, in
// the words of the warning that writing one gives (the option's word is
// the warning's); no other row says an option does nothing, and so none
// describes an effect that is not built.
TEST_F(HelpPages, OptionsWithoutEffectAreTheDeclaredUnappliedOnes) {
  const std::string kNoEffect = "accepted; it has no effect";
  int unapplied = 0;
  ForEachOptionRow([&](const OptionRow& option, const std::string& name, const std::int32_t* d,
                       const InstructionDef& row, int i) {
    const std::string where = name + " option " + option.word;
    if (OptionUnapplied(d) == 0) {
      for (const char* nothing : {"accepted", "no effect", "not used", "changes nothing", "does not use", "not read"})
        EXPECT_EQ(option.meaning.find(nothing), std::string::npos) << where << ": " << option.meaning;
      return;
    }
    ++unapplied;
    EXPECT_EQ(option.meaning.rfind(kNoEffect, 0), 0u) << where << ": " << option.meaning;
    EXPECT_EQ(option.word, OptionWordsAt(row.firstOption, row.optionCount)[static_cast<std::size_t>(i)])
        << where << ": the warning names it otherwise";
  });
  EXPECT_GT(unapplied, 90);
}

// Every estimator's page says how its standard errors are computed at
// default settings, in a section of its own.
TEST_F(HelpPages, EveryEstimatorSaysHowItsStandardErrorsAreComputed) {
  std::map<std::string, ProseEntry> byKey;
  for (const ProseEntry& e : InstructionProse()) byKey[e.key] = e;
  for (const char* key : {"LIN", "STW", "RLS", "RRE", "SWE", "AR1", "NLL", "MAX", "ITE", "FIN", "SUR", "NLS", "CVM",
                          "EST", "KAL", "PRB", "LGT", "DDV", "LDV", "PRE", "BOX", "GAR", "DLM", "ESM"}) {
    const auto entry = byKey.find(key);
    ASSERT_NE(entry, byKey.end()) << key;
    EXPECT_NE(Page(InstructionPageName(entry->second)).find("<h2>Standard errors</h2>\n<p>" + EscapeHtml(entry->second.errors)),
              std::string::npos)
        << key;
    EXPECT_GT(entry->second.errors.size(), 40u) << key;
  }
}

// The conventions a researcher meets that another package follows
// otherwise: each page names its own, in these words.
TEST_F(HelpPages, EachConventionIsNamedOnItsPage) {
  struct Row {
    const char* page;
    const char* phrase;
  };
  const Row rows[] = {
      {"ect.html", "it is EC1 = X - Y, and ESTIMATE prints that line under each coefficient table"},
      {"ect.html", "the usual beta'y with the opposite sign"},
      {"estimate.html", "its standard errors use RSS/(T-k)"},
      {"estimate.html", "EC1 = X - Y for the equation y = x"},
      {"reserved-variables.html", "which is minus the usual beta'y: so they have the opposite sign"},
      {"dsge.html", "the expectation E_t x(t+1) is written x{-1}"},
      {"dsge.html", "Each formula that is not an identity"},
      {"dsge.html", "followed, variable by variable, by the lags a formula reads beyond the first"},
      {"dsge.html", "as many unstable roots"},
      {"dsge.html", "warning 3320 gives both counts"},
      {"linreg.html", "warning 3321 names it"},
      {"pregress.html", "warning 3321 names it with the reason"},
      {"nlls.html", "warning 3321 names it"},
      {"nlsystem.html", "warning 3321 names it"},
      {"ddv.html", "Its Pseudo-R^2 is Estrella's"},
      {"prbit.html", "Its Pseudo-R^2 is Estrella's"},
      {"lgt.html", "Its Pseudo-R^2 is Estrella's"},
      {"esmooth.html", "as in R's HoltWinters, whose beta and gamma are GAMMA and DELTA here"},
      {"esmooth.html", "statsmodels' ExponentialSmoothing updates the seasonal otherwise"},
      {"esmooth.html", "INITIAL=START, which starts from the first entries, is the right choice"},
      {"rls.html", "not divided by their standard deviation"},
      {"theil.html", "the no-change forecast made at their origins"},
      {"theil.html", "in the levels of the forecast series"},
      {"pregress.html", "uses sigma_e^2 (S.D. (eta_it) squared) in both covariances"},
      {"linreg.html", "divided by RSS/(N-K); Sargan's"},
      {"linreg.html", "Hansen's J of two-step GMM"},
      {"dlm.html", "leaves out the term -1/2 log 2 pi of each observation that resolves a diffuse state"},
      {"filter.html", "read as one side from lag 0"},
      {"filter.html", "<td>HP 1600 quarterly and 14400 monthly"},
  };
  for (const Row& row : rows) {
    const std::string html = Page(row.page);
    ASSERT_FALSE(html.empty()) << row.page;
    const std::string phrase = std::string(row.phrase).rfind("<td>", 0) == 0 ? row.phrase : EscapeHtml(row.phrase);
    EXPECT_NE(html.find(phrase), std::string::npos) << row.page << ": " << row.phrase;
  }
  // DLM's preliminary methods are those it accepts.
  const std::string dlm = Page("dlm.html");
  const std::size_t at = dlm.find("<tr><td><code>PMETHOD</code>");
  ASSERT_NE(at, std::string::npos);
  const std::string line = dlm.substr(at, dlm.find("</tr>", at) - at);
  for (const char* refused : {"BHHH", "GRID", "INITIAL"}) EXPECT_EQ(line.find(refused), std::string::npos) << line;
}

// The conventions a user comparing with another package must know, each
// stated on the page where it is looked for: what a reserved matrix holds,
// which divisor a covariance takes, which autocorrelations a Q uses, what
// an option's default really is, which words an option takes.
TEST_F(HelpPages, ConventionsAgainstOtherPackagesAreStated) {
  struct Row {
    const char* page;
    const char* phrase;
  };
  const Row rows[] = {
      {"reserved-variables.html", "I minus the sum of the lag coefficient matrices, I - A1 - ... - Ap"},
      {"reserved-variables.html", "not the sum of the lag coefficients itself"},
      {"estimate.html", "%VARLAGSUMS holds I minus the sum of the lag coefficient matrices, not their sum"},
      {"functions-longrun.html", "whose long-run responses LS^-1 F are lower triangular"},
      {"garch.html", "the name %GARCHV on the card stands for the conditional variance h(t)"},
      {"garch.html", "h(T+1) = C + A u(T)^2 + B h(T), then h(T+k) = C + (A+B) h(T+k-1)"},
      {"impulse.html", "divides the residuals' cross products by N"},
      {"impulse.html", "larger by the factor sqrt(N/(N-K))"},
      {"correlate.html", "Q is then computed from Burg's autocorrelations"},
      {"correlate.html", "METHOD=YULE gives theirs"},
      {"ar1.html", "with s squared = RSS/(T-K-1)"},
      {"ar1.html", "not those of the likelihood's information matrix"},
      {"ar1.html", "PW chooses rho by minimising the full Prais-Winsten sum of squares"},
      {"estimate.html", "gretl's vecm --rc, which estimates that vector, counts it and divides by T-k-1"},
      {"window.html", "ordinate 0 (the zero frequency) is left out of every average"},
      {"window.html", "(sum w)^2 / sum w^2"},
      {"lqprog.html", "1/2 x'Qx + c'x"},
      {"lqprog.html", "at most 0 on a binding <= row"},
      {"lqprog.html", "GE=1 makes the constraint row a >= row"},
      {"npreg.html", "0.79 times the interquartile range times n^-0.2"},
      {"npreg.html", "<td>0.5</td>"},
      {"ddv.html", "%STDERRS, %TSTATS and %XX likewise hold the first block's only"},
      {"x11.html", "by default computed from the number of entries"},
      {"gsave.html", "the words PS, EPS and EMF are no choices (error 404)"},
      {"environment.html", "ENVIRONMENT COLUMNS=135"},
      {"environment.html", "a smaller n is taken as 80 and a larger as 135"},
      {"data.html", "without it no number does, and the missing values are the empty cells, the cells reading NA (in any case)"},
      {"boot.html", "so that every entry is drawn equally often"},
      {"difference.html", "then become NA rather than keep their levels"},
  };
  for (const Row& row : rows) {
    const std::string html = Page(row.page);
    ASSERT_FALSE(html.empty()) << row.page;
    const std::string phrase = std::string(row.phrase).rfind("<td>", 0) == 0 ? row.phrase : EscapeHtml(row.phrase);
    EXPECT_NE(html.find(phrase), std::string::npos) << row.page << ": " << row.phrase;
  }
  // The pages no longer state the old defaults and words.
  EXPECT_EQ(Page("npreg.html").find("<td>0.8</td>"), std::string::npos);
  EXPECT_EQ(Page("environment.html").find("ENVIRONMENT WIDTH="), std::string::npos);
}

// Every page that takes a picture code links to the page on picture codes,
// the instructions' PICTURE options and %STRVAL among them.
TEST_F(HelpPages, PagesThatTakePictureCodesLinkToTheirPage) {
  for (const char* page : {"display.html", "write.html", "functions-text.html", "report.html", "print.html",
                           "copy.html", "table.html", "correlate.html", "index.html"}) {
    EXPECT_NE(Page(page).find("href=\"picture-codes.html\""), std::string::npos) << page;
  }
  const std::string text = Page("functions-text.html");
  const std::size_t row = text.find("<tr id=\"%STRVAL\">");
  ASSERT_NE(row, std::string::npos);
  EXPECT_NE(text.substr(row, text.find("</tr>", row) - row).find("picture-codes.html"), std::string::npos);
}

// A few pages as a person reads them: the choices and defaults of DATA's
// ORG, LINREG's switches, the page F1 opens for a graph window.
TEST_F(HelpPages, OptionsShowTheirChoicesAndDefaults) {
  const std::string data = Page("data.html");
  EXPECT_NE(data.find("<tr><td><code>ORGANIZATION</code></td><td>one of OBSERVATIONS, VARIABLES, COLUMNS, ROWS, "
                      "MULTILINE</td><td>VARIABLES</td>"),
            std::string::npos);
  EXPECT_NE(data.find("<tr><td><code>LABELS</code></td><td>a switch</td><td>on</td>"), std::string::npos);
  const std::string linreg = Page("linreg.html");
  EXPECT_NE(linreg.find("<tr><td><code>ROBUSTERRORS</code></td><td>a switch</td><td>off</td>"), std::string::npos);
  EXPECT_NE(linreg.find("<tr><td><code>SMPL</code></td><td>an expression</td><td>all entries</td>"), std::string::npos);
  EXPECT_NE(linreg.find("%BETA"), std::string::npos);
  EXPECT_NE(Page("graphwindows.html").find("GSAVE"), std::string::npos);
  for (const char* page : {"index.html", "functions.html", "windows.html", "style.css", "reportwindow.html",
                           "preferences.html", "dialogtextfind.html", "dialogtextreplace.html", "serieslistwindows.html",
                           "serieseditingwindow.html", "textwindows.html", "oecddownload.html"})
    EXPECT_FALSE(Page(page).empty()) << page;
}

// Every window, wizard and dialog topic says what it does: none is a
// placeholder, and each page it links to was written; every page a menu
// command's row names for its dialog is one of them.
TEST_F(HelpPages, EveryTopicDescribesItsWindowAndLinksToWrittenPages) {
  std::vector<ProseEntry> topics;
  std::string reason;
  ASSERT_TRUE(ReadProseFile(testsupport::SourceDir() + "/help/topics.txt", topics, reason)) << reason;
  EXPECT_GT(topics.size(), 50u);
  const std::regex link("href=\"([^\"]+)\"");
  for (const ProseEntry& t : topics) {
    for (const std::string& text : {t.familyTitle, t.name, t.description})
      for (const char* placeholder : {"not built", "not available", "placeholder"})
        EXPECT_EQ(text.find(placeholder), std::string::npos) << t.key << ": " << text;
    EXPECT_GT(t.description.size(), 80u) << t.key;
    EXPECT_FALSE(Page(t.key + ".html").empty()) << t.key;
    for (std::sregex_iterator m(t.sets.begin(), t.sets.end(), link), end; m != end; ++m)
      EXPECT_FALSE(Page((*m)[1].str()).empty()) << t.key << " links to " << (*m)[1].str();
  }
  std::set<std::string> keys;
  for (const ProseEntry& t : topics) keys.insert(t.key);
  int named = 0;
  for (const MenuCommand& row : ApplicationCommands().Rows()) {
    if (!row.help) continue;
    ++named;
    EXPECT_TRUE(keys.count(row.help)) << "command " << row.id << " names " << row.help << ", which has no topic";
  }
  EXPECT_GE(named, 35);
}

// The page of reserved variables has a row for each the language declares,
// with what it holds, and links each to the instructions whose prose says
// they set it.
TEST_F(HelpPages, EveryReservedVariableHasARowNamingWhatSetsIt) {
  const std::string page = Page("reserved-variables.html");
  ASSERT_FALSE(page.empty());
  // The row of a variable, its cells after the name: type, what it holds,
  // the instructions that set it.
  auto cells = [&](const std::string& name) {
    std::vector<std::string> found;
    const std::string head = "<tr><td><code>" + name + "</code></td><td>";
    const std::size_t at = page.find(head);
    if (at == std::string::npos) return found;
    const std::string row = page.substr(at + head.size(), page.find("</td></tr>", at) - at - head.size());
    for (std::size_t from = 0;;) {
      const std::size_t end = row.find("</td><td>", from);
      found.push_back(row.substr(from, end == std::string::npos ? std::string::npos : end - from));
      if (end == std::string::npos) break;
      from = end + 9;
    }
    return found;
  };
#define ZOLT_RESERVED_VARIABLE_NAME(name, type) name,
  const std::vector<std::string> names = {ZOLT_RESERVED_VARIABLES(ZOLT_RESERVED_VARIABLE_NAME)};
#undef ZOLT_RESERVED_VARIABLE_NAME
  ASSERT_EQ(static_cast<int>(names.size()), kReservedVariableCount);
  for (const std::string& name : names) {
    const std::vector<std::string> row = cells(name);
    ASSERT_EQ(row.size(), 3u) << name;
    EXPECT_FALSE(row[0].empty()) << name << " has no type";
    EXPECT_FALSE(row[1].empty()) << name << " says nothing of what it holds";
  }
  for (const ProseEntry& e : InstructionProse()) {
    std::istringstream words(e.sets);
    std::string name;
    while (words >> name) {
      const std::vector<std::string> row = cells(name);
      ASSERT_EQ(row.size(), 3u) << e.key << " sets " << name << ", which has no row";
      EXPECT_NE(row[2].find("href=\"" + InstructionPageName(e) + "\""), std::string::npos) << e.key << " sets " << name;
    }
  }
  const std::vector<std::string> prj = cells("%PRJDENSITY");
  ASSERT_EQ(prj.size(), 3u);
  EXPECT_EQ(prj[0], "a number");
  EXPECT_EQ(prj[1], "Density at the Fitted Value");
  EXPECT_EQ(prj[2], "<a href=\"prj.html\">PRJ</a>");
}

}  // namespace
