#pragma once
// The option field of a statement, INSTRUCTION(option=value, NOswitch,
// switch, ...), read into the current OptionValue array (interactive),
// appended to the open compilation as words (compile), or stored as the
// instruction's new defaults (set-defaults, for DEF..).
#include <cstdint>
#include <string_view>

enum OptionFieldMode : int { kOptionsInteractive = 0, kOptionsCompile = 1, kOptionsSetDefaults = 2 };

// Makes the descriptors the current option list and sets every entry of
// the current OptionValue array to {default, 0, 0}.
void SetOptionDefaults(int count, const std::int32_t* first);

// Reads the field. An option its instruction does not apply is read as
// any other; ReportUnappliedOptions, called once the statement has been
// read, warns that it has no effect (warning 3230), once a run.
void ParseOptionField(int count, const std::int32_t* first, int mode);
void ReportUnappliedOptions();
// A new run: unapplied options warn again.
void ForgetUnappliedOptionWarnings();

// Index of the option whose token equals the word (three bytes), skipping
// options already given; the cursor is left at its descriptor and the
// entry is marked given. -1 when none matches; alreadyGiven tells whether
// an equal token was skipped for being given.
int FindOption(const char* word, int count, const std::int32_t*& cursor, bool& alreadyGiven);

// 1-based number of the word among the descriptor's choices, or -1.
int FindChoice(const char* word, const std::int32_t* descriptor);

// Replaces the word by the option it stands for under the current
// instruction; 1 when an alias applied.
int ApplyOptionAlias(char* word);

// %CHOICE: the number of the text's first three characters among the
// choices of the option being read, or -1.
int FindChoiceOfCurrentOption(std::string_view text);
