/*
 * Reads a line of settings through the interpreter's current source and applies each one as soon
 * as it is read. The first three letters of a word select a table row, whose kind says how the
 * value is read and whose setting says what it changes in the run, unit or graph settings. Nothing
 * is rolled back, so settings before a failing one stay in force. The source's upper-case flag is
 * switched on for words and off for values, and is restored at the end or on an error. A start-up
 * file is opened only after the last setting.
 */
#include "language/interpreter/environment_settings.h"

#include <cstring>

#include "core/app/start_up_code.h"
#include "core/io/unit.h"
#include "core/io/unit_settings.h"
#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/messages/message_mode.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "core/text/format.h"
#include "core/text/output_width.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/interpreter_state.h"

namespace {

DataFileOpener dataFileOpener = nullptr;

// kEqualsOnly requires the equals sign but reads nothing after it, so text following DEF= is taken
// as the next setting word.
enum class ValueKind { kSwitch, kNumber, kText, kKeyword, kEqualsOnly };

enum class Setting {
  kDataUnit, kCopyUnit, kPlotUnit, kDataFile, kFolder, kShowGraphs, kPrintGraphs, kColumns,
  kSilent, kEcho, kGraphSave, kGraphFormat, kStartupFile, kInteractive,
};

// The key holds three letters and a closing null; COLUMNS and COL therefore select the same row.
struct Keyword {
  char key[4];
  ValueKind kind;
  Setting setting;
  const char* shown;  // as the warning on an unknown word lists it
};

// The first matching row wins, so a new key must differ from the others within its three letters.
constexpr Keyword kKeywords[] = {
    {"DAT", ValueKind::kText, Setting::kDataUnit, "DATA=file"},
    {"COP", ValueKind::kText, Setting::kCopyUnit, "COPY=file"},
    {"PLO", ValueKind::kText, Setting::kPlotUnit, "PLOT=file"},
    {"ZOL", ValueKind::kText, Setting::kDataFile, "ZOL=file"},
    {"PAT", ValueKind::kText, Setting::kFolder, "PATH=folder"},
    {"SHO", ValueKind::kSwitch, Setting::kShowGraphs, "SHOW"},
    {"GSH", ValueKind::kSwitch, Setting::kShowGraphs, "GSHOW"},
    {"PRI", ValueKind::kSwitch, Setting::kPrintGraphs, "PRINT"},
    {"GPR", ValueKind::kSwitch, Setting::kPrintGraphs, "GPRINT"},
    {"COL", ValueKind::kNumber, Setting::kColumns, "COLUMNS=n"},
    {"TRA", ValueKind::kSwitch, Setting::kSilent, "TRACE"},
    {"ECH", ValueKind::kSwitch, Setting::kEcho, "ECHO"},
    {"GSA", ValueKind::kText, Setting::kGraphSave, "GSAVE=template"},
    {"GFO", ValueKind::kKeyword, Setting::kGraphFormat, "GFORMAT=format"},
    {"PRO", ValueKind::kText, Setting::kStartupFile, "PROGRAM=file"},
    {"DEF", ValueKind::kEqualsOnly, Setting::kInteractive, "DEF="},
};

// The settings ENV knows, for the warning on a word it does not.
std::string KnownSettings() {
  std::string text;
  for (const Keyword& k : kKeywords) text += std::string(text.empty() ? "" : ", ") + k.shown;
  return text + " (switches take NO before them: NOECHO)";
}

struct GraphFormat {
  char key[4];
  int code;
};

// NON gives 0, which GSAVE takes as no format chosen yet.
constexpr GraphFormat kGraphFormats[] = {
    {"NON", 0}, {"ZGF", 201}, {"LAN", 202}, {"POR", 203}, {"HPG", 205}, {"WMF", 206}, {"PIC", 207}, {"PDF", 209},
};

constexpr const char* kGraphFormatChoices = "ZGF,LAN(PS Landscape),POR(PS Portrait),HPGL,WMF,PIC";
constexpr std::size_t kLongestFolder = 256;
// Used for a GSAVE name whose ending names no format; it equals the ZGF code in the table.
constexpr int kSaveGraphFormat = 201;

// A negative character is the end of the input and counts like the newline.
bool EndsText(int c) { return c == '\n' || c < 0; }

// A key shorter than three letters finds nothing, since the comparison stops at its closing null.
const Keyword* FindKeyword(const char* key) {
  for (const Keyword& k : kKeywords)
    if (std::strncmp(k.key, key, 3) == 0) return &k;
  return nullptr;
}

// A word of letters and digits, upper-cased; the first three letters are
// the key.
std::string ReadWord(TextSource& source) {
  // The result is empty when the next character is neither letter nor digit; that character is put
  // back for the caller.
  std::string word;
  for (int c = source.GetChar();; c = source.GetChar()) {
    if (!charclass::IsLetterOrDigit(c)) {
      source.UngetChar(c);
      return word;
    }
    word += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
}

// Returns 0 when no digit follows. The value stops growing at seven digits, which prevents
// overflow, while the remaining digits are still consumed: 12345678901 gives 1234567.
int ReadDigits(TextSource& source) {
  source.PeekNonBlank();
  long value = 0;
  for (int c = source.GetChar();; c = source.GetChar()) {
    if (!charclass::IsDigit(c)) {
      source.UngetChar(c);
      return static_cast<int>(value);
    }
    // Any width beyond the widest is the widest.
    if (value < 1000000) value = value * 10 + (c - '0');
  }
}

// Words of fewer than three letters match nothing and end in the error as well.
int GraphFormatCode(const std::string& word) {
  for (const GraphFormat& f : kGraphFormats)
    if (word.size() >= 3 && word.compare(0, 3, f.key) == 0) return f.code;
  RaiseError(404, word, kGraphFormatChoices);
}

void OpenSettingUnit(const char* unit, const std::string& file, int mode) {
  OpenUnit(unit, file, mode);
  UnitTable::UpdateTargets();
}

// Applies one keyword; the start-up file is only noted, so that the
// settings are read to their end before it becomes the input.
void Apply(const Keyword& keyword, bool negated, TextSource& source, std::string& startup) {
  const bool on = !negated;
  std::string text;
  int number = 0;
  std::string word;
  // Switches read no value; the other kinds must have an equals sign, which blanks may precede.
  if (keyword.kind != ValueKind::kSwitch) {
    if (source.PeekNonBlank() != '=') RaiseError(105);
    source.GetChar();
    switch (keyword.kind) {
      case ValueKind::kNumber: number = ReadDigits(source); break;
      case ValueKind::kText: text = ReadSettingText(source); break;
      case ValueKind::kKeyword:
        source.PeekNonBlank();
        word = ReadWord(source);
        break;
      default: break;
    }
  }
  switch (keyword.setting) {
    case Setting::kDataUnit: OpenSettingUnit("DATA", text, 0); break;
    case Setting::kCopyUnit: OpenSettingUnit("COPY", text, unitmode::kWrite | unitmode::kCreate); break;
    case Setting::kPlotUnit:
      OpenSettingUnit("PLOT", text, unitmode::kWrite | unitmode::kCreate | unitmode::kBinary);
      break;
    case Setting::kDataFile:
      if (!dataFileOpener) RaiseError(1030, "ENV ZOL");
      dataFileOpener(text);
      break;
    case Setting::kFolder:
      // Longer folder names are cut to 256 characters without a message.
      CurrentUnitSettings().defaultFolder = text.substr(0, kLongestFolder);
      break;
    case Setting::kShowGraphs: GraphSaveSettings().show = on ? 1 : 0; break;
    case Setting::kPrintGraphs: GraphSaveSettings().print = on ? 1 : 0; break;
    case Setting::kColumns: SetOutputWidth(number); break;
    // TRACE selects the silent mode and NOTRACE the normal one.
    case Setting::kSilent: SetMessageMode(on ? kMessageSilent : kMessageNormal); break;
    case Setting::kEcho: RunState().inputEcho = on; break;
    case Setting::kGraphSave:
      SetGraphSavePattern(text);
      // A name ending in a graph format's extension asks for that format.
      if (GraphSaveSettings().fileFormat == 0) {
        // Reached only while no format is set, so a GFORMAT given earlier is kept; a later one
        // replaces the format chosen here.
        const int named = GraphSaveFormatForName(text);
        GraphSaveSettings().fileFormat = named ? named : kSaveGraphFormat;
      }
      break;
    case Setting::kGraphFormat: GraphSaveSettings().fileFormat = GraphFormatCode(word); break;
    // If the setting is given twice, the last file wins.
    case Setting::kStartupFile: startup = text; break;
    case Setting::kInteractive:
      // A batch run never waits for a person: only a session with one at
      // the keyboard takes the flag.
      if (CurrentUnitSettings().interactive) RunState().interactiveFlag = 1;
      break;
  }
}

// The start-up file is kept for every later session start and read now.
void ReadStartupFile(const std::string& file) {
  // Stored before the open, so the name is kept even when the file cannot be read now.
  RunState().startupFile = file;
  char unitName[32];
  // The current source depth becomes part of the unit name: at depth 2 it is SOURCE(2).
  FormatToBuffer(unitName, sizeof unitName, "SOURCE(%ld)", static_cast<std::int32_t>(SourceStack()->depth));
  UNIT* unit = OpenSourceUnit(unitName, file, "", unitmode::kProcedurePath | unitmode::kNoEcho);
  // A unit that did not open, or has no handle, is not pushed, and input goes on from the present
  // source.
  if (unit->OpenResult() > 0 && unit->Device()->HasHandle()) PushUnitSource(unit, sourceflag::kSourceFile);
}

}  // namespace

// Upper-casing is turned off before the first character is looked at, so file names keep their
// case, and is put back before returning.
std::string ReadSettingText(TextSource& source) {
  const int upperCase = source.UpperCase();
  source.SetUpperCase(0);
  std::string text;
  int c = source.PeekNonBlank();
  if (c == '"' || c == '\'') {
    // A dollar sign inside the quotes is part of the text.
    const SourceFlagScope plain(source, SourceFlagScope::kKeep, 0);
    const int quote = source.GetChar();
    // Only the quote that opened the text closes it, so an apostrophe may stand between double
    // quotes.
    for (c = source.GetChar(); c != quote && !EndsText(c); c = source.GetChar()) text += static_cast<char>(c);
    // The newline ends the settings: it stays for the reader.
    if (EndsText(c)) source.UngetChar(c);
  } else {
    // The test against a blank comes first because strchr would also match a null character. A
    // slash does not end the value: PATH=a/b is read whole, and in DATA=a.txt,ECHO the comma is
    // consumed and ECHO remains.
    for (c = source.GetChar(); c > ' ' && !std::strchr("\"[]|<>+=;,", c); c = source.GetChar())
      text += static_cast<char>(c);
    // ParseEnvironmentSettings needs this newline to stop; if it were consumed here, the loop
    // would read on into the text behind the settings.
    if (EndsText(c)) source.UngetChar(c);
  }
  source.SetUpperCase(upperCase);
  return text;
}

void ParseEnvironmentSettings(const std::string& text) {
  TextSource& source = *Interpreter().currentSource;
  // The added newline separates the settings from whatever the source still holds.
  source.UngetString(text + "\n");
  const int upperCase = source.UpperCase();
  std::string startup;
  bool startupGiven = false;
  try {
    for (;;) {
      const int c = source.GetChar();
      if (EndsText(c)) break;
      // Characters other than letters and digits act as separators, not just the usual comma,
      // blank and slash.
      if (!charclass::IsLetterOrDigit(c)) continue;
      source.UngetChar(c);
      // Set anew for each word, after its first character has been put back, so that the word is
      // read in upper case from its start.
      source.SetUpperCase(1);
      std::string word = ReadWord(source);
      bool negated = false;
      // NO is removed only when a keyword follows it: NOECHO becomes a negated ECHO, while NOTE
      // stays whole and is reported as unknown.
      if (word.size() > 2 && word.compare(0, 2, "NO") == 0 && FindKeyword(word.c_str() + 2)) {
        negated = true;
        word.erase(0, 2);
      }
      const Keyword* keyword = word.size() >= 3 ? FindKeyword(word.c_str()) : nullptr;
      if (!keyword) {
        // The run goes on without it, but a setting that changes nothing
        // (WIDTH=100) is said; its value is passed over with it.
        if (source.PeekNonBlank() == '=') {
          source.GetChar();
          // Without this the 100 of WIDTH=100 would be read as a word of its own and warned about
          // too.
          ReadSettingText(source);
        }
        ReportWarning(3431, word, KnownSettings());
        continue;
      }
      Apply(*keyword, negated, source, startup);
      // A separate flag, because the text of PROGRAM= may be empty and still count as given.
      if (keyword->setting == Setting::kStartupFile) startupGiven = true;
    }
  } catch (...) {
    source.SetUpperCase(upperCase);
    throw;
  }
  source.SetUpperCase(upperCase);
  // The loop has consumed the closing newline by now, so no setting is left unread beneath the new
  // source.
  if (startupGiven) ReadStartupFile(startup);
}

ZOLT_START_UP_CODE void SetDataFileOpener(DataFileOpener opener) { dataFileOpener = opener; }
