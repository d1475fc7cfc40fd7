// The native data file window on the recording window system, over files
// written by COPY(FORMAT=ZOL) in batch runs and read back by
// DATA(FORMAT=ZOL) and by the engine's check of every chain: the list read
// from the directory alone, edits saved, Save As, the series clipboard,
// files opened read-only, failed saves, menus and the close question.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/io/durable_file.h"
#include "core/messages/message_file.h"
#include "core/text/disk_file.h"
#include "dataio/zolt_core.h"
#include "gui/framework/command_ids.h"
#include "gui/data_file/series_clipboard.h"
#include "gui/data_file/zolt_data_document.h"
#include "gui/data_file/zolt_data_file_document.h"
#include "gui/data_file/zolt_entry_records.h"
#include "platform/common_dialogs.h"
#include "tests/core/messages/message_fixture.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using platform::FileDialogAnswer;

// Three undated series of 40 values: A = T, B = T + 0.5, C = 2T.
constexpr const char* kThreeSeriesProgram =
    "ALLOCATE 40\n"
    "SET a = T\n"
    "SET b = T + 0.5\n"
    "SET c = 2*T\n"
    "OPEN COPY three.zol\n"
    "COPY(FORMAT=ZOL) / a b c\n"
    "CLOSE COPY\n";

struct FileSeries {
  std::string name;
  std::vector<double> values;
  std::int32_t record = 0, firstData = 0;
};

// The series of a native file, read by an engine of its own after every
// chain of the file was checked.
std::vector<FileSeries> ReadNativeFile(const std::string& path) {
  std::vector<FileSeries> out;
  std::FILE* file = OpenDiskFile(path.c_str(), kFileBinary);
  ZOLTCore engine;
  if (!file || !engine.AttachFile(file, path)) return out;
  engine.CheckChains();
  while (engine.NextEntry()) {
    SeriesListEntry entry;
    LoadEntryHeader(engine, entry);
    FileSeries s{entry.name, std::vector<double>(static_cast<std::size_t>(entry.observations)),
                 engine.CurrentEntry(), engine.FirstDataRecord()};
    engine.ReadValues(entry.observations, s.values.data());
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<std::string> NamesOf(const std::vector<FileSeries>& series) {
  std::vector<std::string> names;
  for (const FileSeries& s : series) names.push_back(s.name);
  return names;
}

std::vector<double> Ramp(int count, double start, double step) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(start + step * i);
  return v;
}

// The bytes of a series' data records, in chain order.
std::string ChainBytes(const std::string& bytes, std::int32_t first) {
  std::string records;
  for (std::int32_t k = first; k != 0;) {
    const std::size_t at = static_cast<std::size_t>(k - 1) * 256;
    records += bytes.substr(at, 256);
    std::memcpy(&k, bytes.data() + at + 4, 4);
  }
  return records;
}

// The window with the undo record of an entry edit in reach, as the
// series editing of a data window records it.
class EditableZOLTWindow : public ZOLTDataDocument {
 public:
  explicit EditableZOLTWindow(WindowHost& host) : EWindow(host), EDocument(host), ZOLTDataDocument(host) {}
  using ZOLTDataDocument::RecordEntryChange;
};

class ZOLTDataDocumentTest : public RecordingDocumentsTest {
 protected:
  void SetUp() override {
    RecordingDocumentsTest::SetUp();
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    const testsupport::ProgramResult made = folder_.Run(kThreeSeriesProgram, "make.zpf");
    ASSERT_EQ(made.status, 0) << made.output;
    path_ = folder_.path() + "/three.zol";
  }
  void TearDown() override {
    FileFaults() = FileFaultPlan();
    DropSeriesClipboard();
    // Windows left with changes are closed without saving.
    for (int i = 0; i < 4; ++i) system_.ScriptAnswer(platform::BoxAnswer::kNo);
    RecordingDocumentsTest::TearDown();
  }

  ZOLTDataDocument* Show(ZOLTDataDocument* d) {
    d->Activate();
    system_.Dispatch(false);
    system_.Resize(d->GetFrameWindow(), 600, 400);
    return d;
  }
  ZOLTDataDocument* OpenThree() {
    auto* d = Show(new EditableZOLTWindow(*app_));
    EXPECT_EQ(d->OpenPath(path_), 1);
    return d;
  }
  static void SelectRows(ZOLTDataDocument* d, std::initializer_list<int> rows) {
    d->Items().SelectAll(0);
    for (int row : rows) d->Items().SelectRange(row, row, 1);
  }
  static void Rename(ZOLTDataDocument* d, int item, const char* name) {
    const SeriesListEntry before = *d->Entry(item);
    SeriesListEntry image = before;
    std::snprintf(image.name, sizeof image.name, "%s", name);
    d->BeginStep("Series Rename");
    d->SetEntryImage(item, kEntryHeaderChanged, image);
    static_cast<EditableZOLTWindow*>(d)->RecordEntryChange(EDataDocument::kEntryImage, item, before, *d->Entry(item));
    d->EndStep();
  }
  // Replaces (or adds) a series of that name with the values given.
  static int Store(ZOLTDataDocument* d, const char* name, const std::vector<double>& values) {
    SeriesListEntry entry;
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    entry.observations = static_cast<int>(values.size());
    d->BeginStep("Additions");
    const int item = d->AddSeriesEntry(entry, values.data());
    d->EndStep();
    return item;
  }
  void ScriptSavePath(const std::string& path) { system_.Dialogs().Script(FileDialogAnswer{false, {path}, 0}); }
  bool Enabled(int id) {
    const auto& disabled = system_.Get(app_->Frame()).disabled;
    const auto it = disabled.find(id);
    return it == disabled.end() || !it->second;
  }
  // A batch run's DISPLAY of entries 1 and 40 of each series read back by
  // DATA(FORMAT=ZOL).
  std::vector<double> ReadBack(const std::string& file, const std::vector<std::string>& names) {
    std::string program = "ALLOCATE 40\nOPEN DATA " + file + "\nDATA(FORMAT=ZOL) /";
    for (const std::string& n : names) program += " " + n;
    program += "\nCLOSE DATA\n";
    for (const std::string& n : names) program += "DISPLAY \"ends\" " + n + "(1) " + n + "(40)\n";
    const testsupport::ProgramResult r = folder_.Run(program, "read.zpf");
    EXPECT_EQ(r.status, 0) << r.output;
    return testsupport::TaggedNumbers(r.output, "ends");
  }

  testsupport::ProgramFolder folder_;
  std::string path_;
};

// The window lists the directory alone: with every data record of the
// file wiped, the three series are still listed, none with values.
TEST_F(ZOLTDataDocumentTest, ListsTheDirectoryWithoutReadingValues) {
  std::string bytes = testsupport::ReadFile(path_);
  for (const FileSeries& s : ReadNativeFile(path_))
    for (std::int32_t k = s.firstData; k != 0;) {
      const std::size_t at = static_cast<std::size_t>(k - 1) * 256;
      std::memcpy(&k, bytes.data() + at + 4, 4);
      std::memset(bytes.data() + at, 0xEE, 256);
    }
  folder_.Write("three.zol", bytes);
  ZOLTDataDocument* d = OpenThree();
  ASSERT_EQ(d->EntryCount(), 3);
  const char* names[] = {"A", "B", "C"};
  for (int item = 1; item <= 3; ++item) {
    const SeriesListEntry* e = d->Entry(item);
    EXPECT_STREQ(e->name, names[item - 1]);
    EXPECT_EQ(e->observations, 40);
    EXPECT_EQ(e->state, 0);
    EXPECT_NE(e->sourceRecord, 0);
    EXPECT_EQ(e->newValues, nullptr);
    EXPECT_EQ(e->loadedValues, nullptr);
  }
  EXPECT_EQ(d->Items().Count(), 3);
  EXPECT_EQ(d->GetTextFlag(), 0);
  EXPECT_EQ(d->GetName(), path_);
}

TEST_F(ZOLTDataDocumentTest, SaveWritesWhatWasAskedAndASecondSaveNothing) {
  const std::string before = testsupport::ReadFile(path_);
  const std::vector<FileSeries> old = ReadNativeFile(path_);
  ZOLTDataDocument* d = OpenThree();
  SelectRows(d, {1});
  d->Delete();
  Rename(d, 3, "CC");
  Store(d, "A", Ramp(40, 1000, 1));
  EXPECT_EQ(d->GetTextFlag(), 1);
  d->UpdateDocumentMenus();
  EXPECT_TRUE(Enabled(command::kSave));
  ASSERT_EQ(d->Save(), 1);
  EXPECT_EQ(d->GetTextFlag(), 0);
  EXPECT_EQ(d->CanUndo(), 0);
  d->UpdateDocumentMenus();
  EXPECT_FALSE(Enabled(command::kSave));

  const std::vector<FileSeries> saved = ReadNativeFile(path_);
  EXPECT_EQ(NamesOf(saved), (std::vector<std::string>{"A", "CC"}));
  EXPECT_EQ(ReadBack("three.zol", {"a", "cc"}), (std::vector<double>{1000, 1039, 2, 80}));
  // The renamed series kept its directory record and its data records
  // byte for byte.
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].record, old[2].record);
  EXPECT_EQ(ChainBytes(testsupport::ReadFile(path_), saved[1].firstData), ChainBytes(before, old[2].firstData));
  // The list was read again from the file: nothing is left to write.
  EXPECT_EQ(d->EntryCount(), 2);
  for (int item = 1; item <= 2; ++item) EXPECT_EQ(d->Entry(item)->state, 0);
  const std::string once = testsupport::ReadFile(path_);
  ASSERT_EQ(d->Save(), 1);
  EXPECT_EQ(testsupport::ReadFile(path_), once);
}

// A series saved as new, then deleted and saved, is freed once: the chains
// stay sound through further saves and its records are used again.
TEST_F(ZOLTDataDocumentTest, ASavedNewSeriesDeletedAndSavedIsFreedOnce) {
  ZOLTDataDocument* d = OpenThree();
  Store(d, "D", Ramp(62, 1, 1));
  ASSERT_EQ(d->Save(), 1);
  ASSERT_EQ(d->EntryCount(), 4);
  const std::int32_t inUse = d->Engine().Header().recordsInUse;
  SelectRows(d, {3});
  d->Delete();
  ASSERT_EQ(d->Save(), 1);
  ASSERT_EQ(d->Save(), 1);
  EXPECT_EQ(NamesOf(ReadNativeFile(path_)), (std::vector<std::string>{"A", "B", "C"}));
  Store(d, "E", Ramp(62, 5, 1));
  ASSERT_EQ(d->Save(), 1);
  EXPECT_EQ(d->Engine().Header().recordsInUse, inUse);
  const std::vector<FileSeries> saved = ReadNativeFile(path_);
  ASSERT_EQ(NamesOf(saved), (std::vector<std::string>{"A", "B", "C", "E"}));
  EXPECT_EQ(saved[3].values, Ramp(62, 5, 1));
}

TEST_F(ZOLTDataDocumentTest, SaveAsOfASelectionWritesItAndStaysOnTheFile) {
  ZOLTDataDocument* d = OpenThree();
  Store(d, "B", Ramp(40, -1, -1));
  SelectRows(d, {0, 1});
  const std::string other = folder_.path() + "/two.zol";
  ScriptSavePath(other);
  ASSERT_EQ(d->SaveAs(), 1);
  EXPECT_EQ(NamesOf(ReadNativeFile(other)), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ReadBack("two.zol", {"a", "b"}), (std::vector<double>{1, 40, -1, -40}));
  EXPECT_EQ(d->Path(), path_);
  EXPECT_EQ(d->GetName(), path_);
  EXPECT_EQ(d->GetTextFlag(), 1);
  EXPECT_EQ(d->Entry(2)->state & kEntryValuesChanged, kEntryValuesChanged);
}

// Without a selection Save As writes the rows the layout shows, moves the
// window to the new file, and the next Save writes into that file.
TEST_F(ZOLTDataDocumentTest, SaveAsOfTheVisibleRowsMovesTheWindowToTheNewFile) {
  ZOLTDataDocument* d = OpenThree();
  const std::string before = testsupport::ReadFile(path_);
  Rename(d, 2, "BB");
  d->Layout().nameFilterOn = 1;
  std::snprintf(d->Layout().namePattern, sizeof d->Layout().namePattern, "?");
  d->ApplyLayout();
  d->RefreshRows();
  ASSERT_EQ(d->Items().Count(), 2);
  d->Items().SelectAll(0);
  const std::string other = folder_.path() + "/visible.zol";
  ScriptSavePath(other);
  ASSERT_EQ(d->SaveAs(), 1);
  EXPECT_EQ(NamesOf(ReadNativeFile(other)), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(d->Path(), other);
  EXPECT_EQ(d->GetName(), other);
  EXPECT_EQ(d->GetTextFlag(), 0);
  ASSERT_EQ(d->EntryCount(), 2);
  Store(d, "C", Ramp(40, 7, 0));
  ASSERT_EQ(d->Save(), 1);
  EXPECT_EQ(ReadBack("visible.zol", {"a", "c"}), (std::vector<double>{1, 40, 7, 7}));
  EXPECT_EQ(testsupport::ReadFile(path_), before);
}

TEST_F(ZOLTDataDocumentTest, SaveAsOntoItsOwnFileKeepsEveryValue) {
  ZOLTDataDocument* d = OpenThree();
  Store(d, "B", Ramp(40, 0.25, 0.25));
  ScriptSavePath(path_);
  ASSERT_EQ(d->SaveAs(), 1);
  const std::vector<FileSeries> saved = ReadNativeFile(path_);
  ASSERT_EQ(NamesOf(saved), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(saved[0].values, Ramp(40, 1, 1));
  EXPECT_EQ(saved[1].values, Ramp(40, 0.25, 0.25));
  EXPECT_EQ(saved[2].values, Ramp(40, 2, 2));
  EXPECT_EQ(d->GetTextFlag(), 0);
  EXPECT_EQ(std::filesystem::exists(path_ + "-journal"), false);
}

// A Save or Save As that fails raises its error and changes nothing of the
// window: the changed flag, the entries' states and the undo history stay.
TEST_F(ZOLTDataDocumentTest, AFailedSaveKeepsTheChangesAndTheirUndo) {
  ZOLTDataDocument* d = OpenThree();
  const std::string before = testsupport::ReadFile(path_);
  Rename(d, 1, "AA");
  for (const bool saveAs : {false, true}) {
    if (saveAs) ScriptSavePath(path_);
    FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
    const int raised = RaisedNumber([&] { saveAs ? d->SaveAs() : d->Save(); });
    FileFaults() = FileFaultPlan();
    EXPECT_EQ(raised, saveAs ? 1954 : 1811);
    EXPECT_EQ(d->GetTextFlag(), 1);
    EXPECT_EQ(d->Entry(1)->state, kEntryHeaderChanged);
    EXPECT_STREQ(d->Entry(1)->name, "AA");
    EXPECT_EQ(d->CanUndo(), 1);
    EXPECT_EQ(testsupport::ReadFile(path_), before);
  }
  ASSERT_EQ(d->Save(), 1);
  EXPECT_EQ(NamesOf(ReadNativeFile(path_)), (std::vector<std::string>{"AA", "B", "C"}));
}

TEST_F(ZOLTDataDocumentTest, PasteAddsAndReplacesSeriesInOneStep) {
  ZOLTDataDocument* source = OpenThree();
  SelectRows(source, {0, 2});
  source->Copy();
  ASSERT_TRUE(HasSeriesClipboard());
  auto* target = Show(new ZOLTDataDocument(*app_));
  ASSERT_EQ(target->InitNew(), 1);
  auto* second = Show(new ZOLTDataDocument(*app_));
  ASSERT_EQ(second->InitNew(), 1);
  // Untitled windows are numbered on: noname01.zol, noname02.zol, ...
  const int first = std::stoi(target->GetName().substr(6, 2));
  EXPECT_EQ(target->GetName(), (first < 10 ? "noname0" : "noname") + std::to_string(first) + ".zol");
  EXPECT_EQ(second->GetName(), (first + 1 < 10 ? "noname0" : "noname") + std::to_string(first + 1) + ".zol");
  Store(second, "C", Ramp(5, 9, 0));
  Store(second, "Z", Ramp(3, 1, 0));
  const int stepsBefore = second->CanUndo();
  second->Paste();
  ASSERT_EQ(second->EntryCount(), 3);
  EXPECT_STREQ(second->Entry(1)->name, "C");
  EXPECT_EQ(second->Entry(1)->observations, 40);
  EXPECT_EQ(second->Entry(1)->newValues[39], 80);
  EXPECT_STREQ(second->Entry(3)->name, "A");
  EXPECT_EQ(second->Entry(3)->newValues[0], 1);
  std::string label;
  ASSERT_EQ(second->GetUndoLabel(label), 1);
  EXPECT_EQ(label, "Paste");
  // One step takes the whole paste back.
  second->Undo();
  EXPECT_EQ(second->CanUndo(), stepsBefore);
  EXPECT_EQ(second->Entry(1)->observations, 5);
  EXPECT_EQ(second->Entry(3)->state, kEntryDeleted);
  // Saved, the untitled window writes what it holds and opens the file.
  second->Redo();
  const std::string saved = folder_.path() + "/pasted.zol";
  ScriptSavePath(saved);
  ASSERT_EQ(second->Save(), 1);
  EXPECT_EQ(second->IsUntitled(), 0);
  EXPECT_EQ(second->GetName(), saved);
  EXPECT_EQ(NamesOf(ReadNativeFile(saved)), (std::vector<std::string>{"C", "Z", "A"}));
}

// A file another open holds for update opens read-only: the window says
// so, greys what would change it and refuses dropped series.
TEST_F(ZOLTDataDocumentTest, AFileOpenedReadOnlyGreysItsEdits) {
  std::FILE* holder = OpenDiskFile(path_.c_str(), kFileUpdate | kFileBinary);
  ASSERT_NE(holder, nullptr);
  system_.ScriptAnswer(platform::BoxAnswer::kOk);
  ZOLTDataDocument* source = OpenThree();
  std::fclose(holder);
  EXPECT_EQ(source->GetReadOnly(), 1);
  ASSERT_FALSE(system_.Boxes().empty());
  EXPECT_EQ(system_.Boxes().back().text, "File is Read-Only");
  EXPECT_EQ(system_.Boxes().back().title, "Alert");
  source->Copy();
  SelectRows(source, {0});
  source->UpdateDocumentMenus();
  EXPECT_FALSE(Enabled(command::kCut));
  EXPECT_FALSE(Enabled(command::kDelete));
  EXPECT_FALSE(Enabled(command::kPaste));
  EXPECT_TRUE(Enabled(command::kCopy));
  auto* other = Show(new ZOLTDataDocument(*app_));
  other->InitNew();
  // A drag names its source by the window's document part.
  EDocument* const fromSource = source;
  EDocument* const fromOther = other;
  EXPECT_EQ(source->AcceptsNotice(EDataDocument::kDragFormat, fromOther), 0);
  EXPECT_EQ(other->AcceptsNotice(EDataDocument::kDragFormat, fromSource), 1);
  EXPECT_EQ(other->AcceptsNotice(EDataDocument::kDragFormat, fromOther), 0);
  EXPECT_EQ(other->AcceptsNotice(EDocument::kRefreshNotice, fromSource), 0);
  source->Paste();
  EXPECT_EQ(source->EntryCount(), 3);
  EXPECT_EQ(RaisedNumber([&] { source->Save(); }), 1956);
}

TEST_F(ZOLTDataDocumentTest, MenusFollowTheChangesAndTheClipboard) {
  ZOLTDataDocument* d = OpenThree();
  d->UpdateDocumentMenus();
  EXPECT_FALSE(Enabled(command::kSave));
  EXPECT_FALSE(Enabled(command::kPaste));
  EXPECT_FALSE(Enabled(command::kCut));
  EXPECT_TRUE(Enabled(command::kSaveAs));
  EXPECT_EQ(system_.Get(app_->Frame()).itemText.at(command::kMerge), "Import...");
  EXPECT_EQ(system_.Get(app_->Frame()).itemText.at(command::kChangeLayout), "Reset List...");
  SelectRows(d, {0});
  d->Copy();
  EXPECT_TRUE(d->MenusStale());
  d->UpdateDocumentMenus();
  EXPECT_TRUE(Enabled(command::kPaste));
  EXPECT_TRUE(Enabled(command::kCut));
  EXPECT_TRUE(Enabled(command::kDelete));
  Rename(d, 2, "BB");
  d->UpdateDocumentMenus();
  EXPECT_TRUE(Enabled(command::kSave));
  ToolbarButton* buttons = nullptr;
  const char* kind = nullptr;
  ASSERT_EQ(d->GetWindowKind(&buttons, &kind), 1);
  EXPECT_STREQ(kind, "ZOLTDataDoc");
  EXPECT_NE(buttons, nullptr);
}

// The context menu: Cut and Delete with a selection in a window that may
// change, Paste with a series clipboard there, then Export and the catalog.
TEST_F(ZOLTDataDocumentTest, ContextMenuFollowsTheSelectionTheClipboardAndReadOnly) {
  struct Case {
    bool selected, clipboard, readOnly;
  };
  const Case cases[] = {{false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}};
  for (const Case& c : cases) {
    std::FILE* holder = c.readOnly ? OpenDiskFile(path_.c_str(), kFileUpdate | kFileBinary) : nullptr;
    if (c.readOnly) system_.ScriptAnswer(platform::BoxAnswer::kOk);
    ZOLTDataDocument* d = OpenThree();
    if (holder) std::fclose(holder);
    if (c.clipboard) d->Copy();
    else DropSeriesClipboard();
    if (c.selected) SelectRows(d, {1});
    system_.ScriptPopup(0);
    d->ShowContextMenu(10, 30);
    std::vector<std::string> shown;
    for (const platform::MenuEntry& e : system_.LastPopup())
      shown.push_back(e.kind == platform::MenuEntry::kSeparator ? "-" : e.caption + (e.enabled ? "" : " (grey)"));
    const std::string editGrey = c.selected && !c.readOnly ? "" : " (grey)";
    const std::vector<std::string> expected = {"Cut" + editGrey,
                                               std::string("Copy") + (c.selected ? "" : " (grey)"),
                                               std::string("Paste") + (c.clipboard && !c.readOnly ? "" : " (grey)"),
                                               "Delete" + editGrey,
                                               "Select All",
                                               "-",
                                               "Export",
                                               "Export Catalog"};
    EXPECT_EQ(shown, expected) << c.selected << c.clipboard << c.readOnly;
    d->CloseWithoutPrompt();
    system_.Dispatch(false);
  }
}

// The Save Changes question comes only with unsaved changes; the window
// activated last is the current data-file window.
TEST_F(ZOLTDataDocumentTest, CloseAsksOnlyWithChangesAndTheCurrentWindowFollowsActivation) {
  ZOLTDataDocument* first = OpenThree();
  auto* second = Show(new ZOLTDataDocument(*app_));
  second->InitNew();
  EXPECT_EQ(ZOLTDataDocument::CurrentDataFileWindow(), second);
  first->Activate();
  system_.Dispatch(false);
  EXPECT_EQ(ZOLTDataDocument::CurrentDataFileWindow(), first);
  const std::size_t boxes = system_.Boxes().size();
  second->CloseWithoutPrompt();
  system_.Dispatch(false);
  EXPECT_EQ(system_.Boxes().size(), boxes);
  EXPECT_EQ(ZOLTDataDocument::CurrentDataFileWindow(), first);
  Rename(first, 1, "AA");
  system_.ScriptAnswer(platform::BoxAnswer::kCancel);
  EXPECT_EQ(first->CloseWithoutPrompt(), 0);
  ASSERT_EQ(system_.Boxes().size(), boxes + 1);
  EXPECT_EQ(system_.Boxes().back().text, path_ + "\nSave Changes Before Close?");
  system_.ScriptAnswer(platform::BoxAnswer::kYes);
  EXPECT_EQ(first->CloseWithoutPrompt(), 1);
  system_.Dispatch(false);
  EXPECT_EQ(ZOLTDataDocument::CurrentDataFileWindow(), nullptr);
  EXPECT_EQ(NamesOf(ReadNativeFile(path_)), (std::vector<std::string>{"AA", "B", "C"}));
}

// A file that is not native is refused with the engine's message, and the
// window opens nothing; a directory whose links go round stops with 1828.
TEST_F(ZOLTDataDocumentTest, FilesThatAreNotNativeOrDamagedAreRefused) {
  testsupport::AlertCapture alerts;
  folder_.Write("text.zol", "not a data file at all\n");
  auto* d = Show(new ZOLTDataDocument(*app_));
  EXPECT_EQ(d->OpenPath(folder_.path() + "/text.zol"), 0);
  EXPECT_EQ(alerts.Texts(), std::vector<std::string>{"File is not ZOLT format"});
  EXPECT_EQ(d->EntryCount(), 0);
  // C's next link back to A.
  const std::vector<FileSeries> series = ReadNativeFile(path_);
  std::string bytes = testsupport::ReadFile(path_);
  std::memcpy(bytes.data() + static_cast<std::size_t>(series[2].record - 1) * 256 + 4, &series[0].record, 4);
  folder_.Write("loop.zol", bytes);
  EXPECT_EQ(RaisedNumber([&] { d->OpenPath(folder_.path() + "/loop.zol"); }), 1828);
  EXPECT_EQ(d->EntryCount(), 0);
  EXPECT_EQ(d->Items().Count(), 0);
  EXPECT_EQ(d->Engine().Unit(), nullptr);
  d->CloseWithoutPrompt();
}

// A file cut short, inside a record or at a record's end, is refused as
// the window opens it, with 1828 naming the first record it lacks: the
// person does not meet the damage later, when a series is first read.
TEST_F(ZOLTDataDocumentTest, AFileCutShortIsRefusedAtOpenWith1828NamingTheFirstRecordMissing) {
  const std::string whole = testsupport::ReadFile(path_);
  ASSERT_EQ(whole.size(), 10u * 256);
  for (const std::size_t cut : {whole.size() - 1, whole.size() - 256, std::size_t{256 * 3 + 19}}) {
    SCOPED_TRACE(cut);
    testsupport::AlertCapture alerts;
    folder_.Write("cut.zol", whole.substr(0, cut));
    EXPECT_EQ(OpenDataFileWindow(*app_, folder_.path() + "/cut.zol"), nullptr);
    ASSERT_EQ(alerts.Texts().size(), 1u);
    EXPECT_NE(alerts.Texts()[0].find("1828 The data file is damaged: record " + std::to_string(cut / 256 + 1) +
                                     " is missing"),
              std::string::npos)
        << alerts.Texts()[0];
    system_.Dispatch(false);
    EXPECT_EQ(ZOLTDataDocument::CurrentDataFileWindow(), nullptr);
  }
}

}  // namespace
