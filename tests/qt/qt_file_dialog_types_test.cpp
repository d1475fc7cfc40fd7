// The Save and Open dialogs of the file types on the Qt back end,
// offscreen, answered from a timer as a person would: a name typed, a
// type chosen, OK pressed (again when it was refused).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/text/disk_file.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/working_folder.h"
#include "platform/gui_calls.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/alert_capture.h"
#include "tests/support/temp_dir.h"

namespace {

class QtFileDialogTypesTest : public OffscreenQtTest {
 protected:
  void SetUp() override {
    ASSERT_NE(system_, nullptr);
    platform::GuiCalls::Instance().Attach(system_);
    WorkingFolder() = dir_.path();
  }
  void TearDown() override {
    platform::GuiCalls::Instance().Attach(nullptr);
    WorkingFolder().clear();
  }
  // Runs `act` on the file dialog once it is up (looking again every 50 ms).
  static void WhenDialogIsUp(const std::function<void(QFileDialog*)>& act) {
    QTimer::singleShot(50, qApp, [act] {
      if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) return act(dialog);
      WhenDialogIsUp(act);
    });
  }
  // The type whose text starts with `type` chosen, `name` typed, OK
  // pressed until the dialog goes (at most `presses` times).
  static void AnswerSoon(const QString& type, const QString& name, int presses) {
    WhenDialogIsUp([=](QFileDialog* dialog) {
      for (const QString& filter : dialog->nameFilters())
        if (filter.startsWith(type)) dialog->selectNameFilter(filter);
      // Typed into the name box, as a person would.
      if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) edit->setText(name);
      for (int i = 0; i < presses && dialog->isVisible(); ++i) {
        ++okPresses;
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
      }
    });
  }

  testsupport::AlertCapture capture_;
  std::vector<std::string>& alerts = testsupport::AlertCapture::Texts();
  static inline int okPresses = 0;
  testsupport::TempDir dir_;
};

TEST_F(QtFileDialogTypesTest, AnExtensionThatDoesNotFitIsRefusedOnceAndAcceptedOnTheSecondOk) {
  struct Case {
    const char* name;
    int type;
    const char* typeText;
    int presses;
  };
  const Case cases[] = {
      {"data.dat", 125, "Excel 3.0-2003 Files(*.XLS)", 2},
      {"data.txt", 122, "Comma Separated(*.*)", 1},
      {"data.csv", 124, "DIF Files(*.DIF)", 1},
  };
  int folder = 0;
  for (const Case& c : cases) {
    // A folder each: the dialog would remember a file of the same name.
    WorkingFolder() = dir_.path() + "/" + std::to_string(++folder);
    std::filesystem::create_directory(WorkingFolder());
    alerts.clear();
    okPresses = 0;
    AnswerSoon(c.typeText, c.name, 2);
    std::FILE* slot = nullptr;
    std::string path;
    EXPECT_EQ(RunFileDialog(slot, path, "Save Data", {1, c.type}, c.type, kFileWrite), 3) << c.typeText;
    if (slot) std::fclose(slot);
    EXPECT_EQ(okPresses, c.presses) << c.typeText;
    EXPECT_EQ(alerts.size(), c.presses == 2 ? 1u : 0u) << c.typeText;
    EXPECT_EQ(path, WorkingFolder() + "/" + c.name);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(GetLastFileType(), c.type);
  }
}

// The detail view of a folder: every column at least as wide as its
// heading and its widest entry ("136 bytes", "zpf File"), once the
// folder's entries are in, whatever widths earlier runs left.
TEST_F(QtFileDialogTypesTest, TheDetailViewShowsWholeHeadingsAndEntries) {
  WorkingFolder() = dir_.path() + "/columns";
  std::filesystem::create_directory(WorkingFolder());
  const std::pair<const char*, std::size_t> files[] = {{"a.txt", 136}, {"data.zol", 123456}, {"prog.zpf", 3}};
  for (const auto& [name, size] : files) std::ofstream(WorkingFolder() + "/" + name) << std::string(size, 'x');
  struct Column {
    int width = 0, heading = 0, entries = 0;
  };
  std::vector<Column> columns;
  std::vector<QString> sizes;
  WhenDialogIsUp([&](QFileDialog* dialog) {
    dialog->setViewMode(QFileDialog::Detail);
    // The view's own measure of its widest entry (public on the base).
    QAbstractItemView* view = dialog->findChild<QTreeView*>("treeView");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto loaded = [&] {
      if (!view || view->model()->rowCount(view->rootIndex()) < 3) return false;
      QHeaderView* header = static_cast<QTreeView*>(view)->header();
      for (int c = 1; c < header->count(); ++c)
        if (header->sectionSize(c) < view->sizeHintForColumn(c)) return false;
      return true;
    };
    while (!loaded() && std::chrono::steady_clock::now() < end) QApplication::processEvents();
    if (view) {
      QHeaderView* header = static_cast<QTreeView*>(view)->header();
      for (int c = 0; c < header->count(); ++c)
        columns.push_back({header->sectionSize(c), header->sectionSizeHint(c), view->sizeHintForColumn(c)});
      for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
        sizes.push_back(view->model()->index(r, 1, view->rootIndex()).data().toString());
    }
    if (const char* shots = std::getenv("ZOLT_DIALOG_SHOTS")) {
      std::filesystem::create_directories(shots);
      dialog->grab().save(QString::fromStdString(std::string(shots) + "/file_dialog.png"));
    }
    dialog->reject();
  });
  std::FILE* slot = nullptr;
  std::string path;
  EXPECT_EQ(RunFileDialog(slot, path, "Open Data", {1}, 1, 0), -1);
  ASSERT_EQ(columns.size(), 4u);  // Name, Size, Type, Date Modified
  for (std::size_t c = 0; c < columns.size(); ++c) {
    EXPECT_GE(columns[c].width, columns[c].heading) << c;
    EXPECT_GE(columns[c].width, columns[c].entries) << c;
  }
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), QString("136 bytes")), sizes.end());
}

TEST_F(QtFileDialogTypesTest, AUnitsFileOfFormat143OffersTextThenAnyFilesAndAMissingOneIsMinusOne) {
  QStringList offered;
  WhenDialogIsUp([&](QFileDialog* dialog) {
    offered = dialog->nameFilters();
    dialog->reject();
  });
  char buffer[4096] = "";
  EXPECT_EQ(QueryFileForFormat("INPUT", buffer, sizeof buffer, 0, 143), -1);
  ASSERT_EQ(offered.size(), 2);
  EXPECT_TRUE(offered[0].startsWith("Text Files (*.*)"));
  EXPECT_TRUE(offered[1].startsWith("Any Files(*.*)"));

  // Opened for reading, a file that does not exist: the open rules' message.
  std::FILE* slot = nullptr;
  EXPECT_EQ(OpenFileChecked(slot, "absent.txt", dir_.path(), 0), -1);
  EXPECT_EQ(alerts, (std::vector<std::string>{"Directory/Folder doesn't exist"}));
}

}  // namespace
