// Character sources: the push-back stack, end-of-line holding,
// continuation, comment skipping and the name and word readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "tests/core/messages/message_fixture.h"

namespace {

// The characters a source gives for n reads.
std::vector<int> Read(TextSource& source, int n) {
  std::vector<int> out;
  // The count is fixed because some sources never end: a held newline repeats, and a string source
  // goes on giving newlines after its text. A loop that waited for -1 would hang on them.
  for (int i = 0; i < n; ++i) out.push_back(source.GetChar());
  return out;
}

// A file source over the bytes of a text.
FileSource* FileOver(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  // C requires a repositioning call between writing a stream and reading it. The rewind also puts
  // the first read at the first byte. The caller deletes the returned source.
  std::rewind(f);
  return new FileSource(f);
}

TEST(TextSource, StartMarkerComesFirstAfterResetAndPeekNonBlankSkipsIt) {
  FileSource* file = FileOver("  ab");
  EXPECT_EQ(file->GetChar(), TextSource::kStartMarker);
  EXPECT_EQ(file->GetChar(), ' ');
  file->Reset();
  // The peek passes the start marker and the blanks but leaves the 'a' unread, so the three reads
  // below begin with it.
  EXPECT_EQ(file->PeekNonBlank(), 'a');
  EXPECT_EQ(Read(*file, 3), (std::vector<int>{'a', 'b', -1}));
  EXPECT_TRUE(file->AtEndOfInput());
  // Reset brings back the start marker but does not take the file to its beginning: with all bytes
  // read, the peek passes the marker and finds the end of input.
  file->Reset();
  EXPECT_EQ(file->PeekNonBlank(), TextSource::kEndOfInput);
  delete file;
}

TEST(TextSource, HoldKeepsReturningTheNewlineUntilCleared) {
  StringSource s("a\nb");
  s.SetHold(1);
  // Reading does not use up the newline while the hold is on. Once it is cleared, the same newline
  // comes one last time, then 'b', then the newline that follows the end of the text.
  EXPECT_EQ(Read(s, 4), (std::vector<int>{'a', '\n', '\n', '\n'}));
  s.SetHold(0);
  EXPECT_EQ(Read(s, 3), (std::vector<int>{'\n', 'b', '\n'}));
}

TEST(TextSource, DollarJoinsALineToTheNext) {
  struct Case {
    const char* text;
    const char* read;  // what continuation on gives
  };
  // A dollar drops itself, the rest of its line and the newline, while the blank before it stays:
  // "A $ rest is dropped" leaves "A ", and B follows directly. In the third case the line holding
  // only a dollar adds nothing, so X joins Y across two breaks.
  const Case cases[] = {
      {"A $\nB\n", "A B\n"},
      {"A $ rest is dropped\nB\n", "A B\n"},
      {"X$\n$\nY\n", "XY\n"},
  };
  for (const Case& c : cases) {
    FileSource* file = FileOver(c.text);
    // The marker has to be taken first, or it would become the first character of the text
    // compared below.
    file->GetChar();  // start marker
    file->SetContinuation(1);
    std::string got;
    for (size_t i = 0; i < std::string(c.read).size(); ++i) got += static_cast<char>(file->GetChar());
    EXPECT_EQ(got, c.read) << c.text;
    delete file;
  }
}

TEST(TextSource, PushBackFollowsTheNewlineRuleAndIsBounded) {
  StringSource s("z");
  s.UngetChar('\n');
  s.UngetChar('\n');  // not doubled onto a newline
  // The last text pushed is read first, and a string comes back in its own order. The reads
  // therefore give a and b, the single newline, the z of the source, and the newline after its
  // end.
  s.UngetString("ab");
  EXPECT_EQ(Read(s, 5), (std::vector<int>{'a', 'b', '\n', 'z', '\n'}));

  FileSource* file = FileOver("");
  file->GetChar();  // the start marker frees its entry
  // These calls fill the stack to exactly its depth without an error; the next push is the one
  // that raises 1521.
  for (int i = 0; i < TextSource::kPushBackDepth; ++i) file->UngetChar('x');
  EXPECT_EQ(RaisedNumber([&] { file->UngetChar('y'); }), 1521);
  delete file;
}

TEST(TextSource, StringSourceReadsItsTextThenNewlinesForEver) {
  StringSource s("LIN Y");
  EXPECT_EQ(Read(s, 8), (std::vector<int>{'L', 'I', 'N', ' ', 'Y', '\n', '\n', '\n'}));
  // Running out of text does not count as the end of input for a string source, so a caller cannot
  // use this test to stop.
  EXPECT_FALSE(s.AtEndOfInput());
  // A text longer than the push-back depth is read whole.
  const std::string longText(3 * TextSource::kPushBackDepth, 'q');
  StringSource big(longText);
  std::string got;
  for (size_t i = 0; i < longText.size(); ++i) got += static_cast<char>(big.GetChar());
  EXPECT_EQ(got, longText);
  EXPECT_EQ(big.GetChar(), '\n');
}

TEST(TextSource, UpperCaseFlagRaisesLettersOnly) {
  StringSource s("aZ1%");
  s.SetUpperCase(1);
  EXPECT_EQ(Read(s, 4), (std::vector<int>{'A', 'Z', '1', '%'}));
}

TEST(TextSource, SkipToNextLinePassesCommentsAndBlankLines) {
  StringSource s(
      "rest of the current statement\n"
      "* a comment line\n"
      "\n"
      "   /* a block\n"
      "   spanning two lines */ dropped too\n"
      "  LIN Y\n");
  // The skip drops the rest of the first line, the star comment, the empty line, the block comment
  // with the text after its close, and the blanks before LIN. The L it returns stays unread, which
  // is why ReadName still gets the whole word.
  EXPECT_EQ(s.SkipToNextLine(), 'L');
  // Sixteen characters and the terminating NUL.
  char word[17];
  EXPECT_EQ(s.ReadName(word), 1);
  EXPECT_STREQ(word, "LIN");
}

TEST(TextSource, SkipToNextLineStopsAtAStatementBreakAndKeepsALoneSlash) {
  StringSource s("a / b\n/ x\n");
  EXPECT_EQ(s.SkipToNextLine(), '/');
  // The x shows which slash was found: the skip passed the one inside "a / b", which would be
  // followed by b, and stopped at the one opening the second line.
  EXPECT_EQ(Read(s, 3), (std::vector<int>{'/', ' ', 'x'}));
}

TEST(TextSource, UnterminatedCommentIsInputError132) {
  FileSource* file = FileOver("/* never closed\nat all");
  // Three reads take the start marker, the slash and the star, because SkipComment expects to
  // begin just after the comment's opening. A string source has no marker, so two reads do for the
  // closed comment below.
  file->GetChar();
  file->GetChar();
  file->GetChar();
  EXPECT_EQ(RaisedNumber([&] { file->SkipComment(); }), 132);
  delete file;

  StringSource closed("/* x */A");
  Read(closed, 2);
  EXPECT_EQ(closed.SkipComment(), 'A');
  EXPECT_EQ(closed.GetChar(), 'A');  // left unread
}

TEST(TextSource, ReadNameKeepsSixteenCharactersOfValidNameCharacters) {
  struct Case {
    const char* text;
    int result;
    const char* name;
    int next;  // the character left unread
  };
  // A percent sign may begin a name, but an underscore or a dollar may only follow. On a refusal
  // the result is 0, the name is empty and the character stays unread. Of the twenty letters in
  // the last case sixteen are kept and four are read and dropped, so the semicolon comes next.
  const Case cases[] = {
      {"%beta_1x+", 1, "%BETA_1X", '+'},
      {"_x", 0, "", '_'},
      {"$a", 0, "", '$'},
      {"x$y z", 1, "X$Y", ' '},
      {"abcdefghijklmnopqrst;", 1, "ABCDEFGHIJKLMNOP", ';'},
  };
  for (const Case& c : cases) {
    StringSource s(c.text);
    char name[17];
    EXPECT_EQ(s.ReadName(name), c.result) << c.text;
    EXPECT_STREQ(name, c.name) << c.text;
    EXPECT_EQ(s.GetChar(), c.next) << c.text;
  }
}

TEST(TextSource, WordReadersStopAtTheirSeparators) {
  struct Case {
    const char* text;
    const char* word;
    int next;
  };
  // Unlike a name, a word may hold a point or a minus sign. An overlong word is still read to its
  // separator, so its tail is not taken for the next word.
  const Case cases[] = {
      {"file.dat;x", "FILE.DAT", ';'},
      {"a-b\tc", "A-B", '\t'},
      {"longer_than_sixteen_chars next", "LONGER_THAN_SIXT", ' '},
  };
  for (const Case& c : cases) {
    StringSource s(c.text);
    char word[17];
    EXPECT_EQ(s.ReadWord(word), 1) << c.text;
    EXPECT_STREQ(word, c.word) << c.text;
    EXPECT_EQ(s.GetChar(), c.next) << c.text;
  }
  StringSource empty(" x");
  char word[17];
  // A separator in first place gives an empty word and the result 0; the reader does not skip
  // leading blanks.
  EXPECT_EQ(empty.ReadWord(word), 0);

  StringSource s("linreg(robust) y");
  char prefix[4];
  s.PeekWord(3, prefix);
  EXPECT_STREQ(prefix, "LIN");
  EXPECT_EQ(s.GetChar(), 'L');  // peeking leaves the word unread (upper-cased)
  s.UngetChar('L');
  // The prefix reader stores three characters but consumes the whole of "linreg", so the bracket
  // is next.
  s.ReadWordPrefix(prefix);
  EXPECT_STREQ(prefix, "LIN");
  EXPECT_EQ(s.GetChar(), '(');
  // The readers raise letters to upper case for their own work, and both flags must be off again
  // afterwards.
  EXPECT_EQ(s.UpperCase(), 0);
  EXPECT_EQ(s.Continuation(), 0);
}

TEST(TextSource, RestOfLineAndDelimitedTokens) {
  StringSource s("  Title: a b\nnext");
  char rest[9];
  // The line is longer than the limit, so the result is 0 and only its first eight characters are
  // stored. The remainder is consumed up to the newline, which stays unread.
  EXPECT_EQ(s.ReadRestOfLine(rest, 8), 0);
  EXPECT_STREQ(rest, "  Title:");
  EXPECT_EQ(s.GetChar(), '\n');

  StringSource fields("12.5,abc def\n");
  std::vector<std::string> got;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fields.ReadDelimitedToken(), 1);
    // DelimitedToken takes no source, so each token is copied before the next read. A comma, a
    // blank and a newline each end one here.
    got.emplace_back(DelimitedToken());
  }
  EXPECT_EQ(got, (std::vector<std::string>{"12.5", "abc", "def"}));
}

TEST(TextSource, SkipsOfStatementsAndWords) {
  StringSource s("rest; next");
  EXPECT_EQ(s.SkipStatement(), ';');
  EXPECT_EQ(s.GetChar(), ';');
  StringSource w("abc_%@9+x");
  // Letters, digits, underscore, percent and at signs all belong to the word. The plus sign ends
  // it and stays unread for the peek below.
  EXPECT_EQ(w.SkipWord(), '+');
  EXPECT_EQ(w.PeekPunctuation(), '+');
  w.GetChar();
  EXPECT_EQ(w.PeekPunctuation(), -1);  // a letter is no punctuation
  EXPECT_EQ(w.GetChar(), 'x');
  StringSource sep(" ;\t\n  y");
  // Blanks, semicolons, tabs and newlines all count as separators here, so the peek crosses a line
  // end to reach the y.
  EXPECT_EQ(sep.PeekNonSeparator(), 'y');
}

}  // namespace
