#pragma once
// The series-list window on one native data file (*.zol): it lists the
// file's series directory, reads values from the file only when they are
// asked for, keeps every edit in memory with undo until Save, and writes
// the changes back through the file's engine. It also copies series to
// and pastes them from the series clipboard the native windows share,
// saves the list as a new file, starts untitled files and takes series
// dropped from other data windows.
#include <string>

#include "dataio/zolt_core.h"
#include "gui/data/data_document.h"

class ZOLTDataDocument : public EDataDocument {
 public:
  // Results of opening the window's file.
  enum OpenResult { kNotOpen = 0, kOpenedReadOnly = 1, kOpenedForUpdate = 2, kOpenedForWriting = 3 };

  explicit ZOLTDataDocument(WindowHost& host, EDocument* owner = nullptr);
  ~ZOLTDataDocument() override;

  // ---- the document
  // A new untitled file: noname01.zol, noname02.zol, ...
  int InitNew() override;
  int OpenWithDialog() override;
  int OpenPath(const std::string& path) override;
  int Save() override;
  int SaveAs() override;
  void Copy() override;
  void Paste() override;
  int ShowContextMenu(int x, int y) override;
  void OnActivate() override;
  int AcceptsNotice(int code, const void* source) override;
  void UpdateDocumentMenus() override;
  int CloseWithoutPrompt() override;
  int GetWindowKind(ToolbarButton** buttons, const char** name) override;
  const char* GetDefaultNameFormat() override;

  // ---- the source of the list
  void ReadSeriesValues(int item, double* values, int count) override;
  int RebuildList() override;

  // ---- between the list and native files
  // Adds (or replaces by name) an entry made from the engine's current
  // series, values and all.
  void ReadEntryFromFile(ZOLTCore& engine);
  // Writes the selected series, or every visible row when nothing is
  // selected, as a new native file that replaces `path` once whole: 1 when
  // the whole list was written, 0 when only the selection was.
  int WriteListToFile(const std::string& path, const char* progressText);
  // Adds every series of another native file; 0 when it is not native
  // (the engine said so).
  int MergeNativeFile(const std::string& path);

  // The native data window activated last; null when none is open.
  static ZOLTDataDocument* CurrentDataFileWindow();

  ZOLTCore& Engine() { return engine_; }
  const std::string& Path() const { return path_; }
  int IsUntitled() const { return untitled_; }
  int OpenResultCode() const { return openResult_; }

 private:
  // Opens `path` for update (read-only when only that is allowed) and
  // binds the engine to it, the window retitled; 0 when it cannot be
  // opened or is not native (the user was told).
  int AttachPath(const std::string& path, bool tellReadOnly);
  // The list read again from the file and shown: after opening, saving
  // and Save As.
  void ReadListAgain();
  // Asks for the file with the Save dialog captioned "Save As"; false
  // when cancelled.
  bool ChooseSavePath(std::string& path);
  void AddToRecentFiles(const std::string& path);

  ZOLTCore engine_;
  std::string path_;
  int openResult_ = kNotOpen;
  // A new file never saved.
  int untitled_ = 0;
};
