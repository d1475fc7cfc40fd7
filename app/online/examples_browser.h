#pragma once
// The result window of Find in Files, "Search Results: <text>": a line
// per match, "file(line)\tcontext" in columns at 40 and 80 characters. A
// double click or Enter opens the file in an editor window with the caret
// on the match.
#include <string>
#include <vector>

#include "app/online/examples_search.h"
#include "gui/lines/list_document.h"

class EMRUManager;

class ExamplesBrowser : public EListDocument {
 public:
  // The recent-files list the opened files join.
  ExamplesBrowser(WindowHost& host, EMRUManager& recent);

  // Lists the files the settings choose and searches them under the
  // "File Search" progress box; 1 when a line matched (the window then
  // holds the records and its title), 0 after "No matching files" or when
  // nothing matched.
  int Search(const FindInFilesSettings& settings);

  int GetItemText(int row, std::string& text, int* selected) override;
  void OpenLine(int row) override;

  const std::vector<SearchRecord>& Records() const { return results_.records; }
  const SearchPlace& Place(const SearchRecord& r) const { return results_.places.at(static_cast<std::size_t>(r.place)); }

 private:
  EMRUManager& recent_;
  SearchResults results_;
};

// Help/Find in Files: the dialog, then the search; a window with what was
// found, or "Not found".
void RunFindInFiles(WindowHost& host, EMRUManager& recent, const std::vector<std::string>& procedureFolders);
