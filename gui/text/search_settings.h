#pragma once
// What Find, Find Next and Replace share in every text window for the
// whole run: the dialogs' settings, the last texts and their histories.
#include <string>

#include "gui/text/search_history.h"

enum SearchDirection : int { kFromFileBeginning = 0, kSearchForward = 1, kSearchBackward = 2 };

// The longest texts the dialogs take.
inline constexpr std::size_t kFindDialogTextLimit = 128;
inline constexpr std::size_t kReplaceDialogTextLimit = 99;

struct SearchSettings {
  std::string findText;
  std::string replaceText;
  int caseSensitive = 0;
  int regularExpressions = 0;
  int direction = kSearchForward;
  int promptOnReplace = 1;
  int entireFile = 0;  // 0: the highlighted block
  int lastFlags = 0;   // of the last Find or Replace (kSearch... flags)
  SearchHistory findHistory;
  SearchHistory replaceHistory;
};

// The one set of the program (GUI thread only).
SearchSettings& SharedSearchSettings();
