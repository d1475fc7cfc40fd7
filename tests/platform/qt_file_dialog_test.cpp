// Qt's own file dialog, offscreen, answered by keys a person would press
// while it is up: Return takes the file named at the start, Escape
// cancels, and a check that refuses the first OK keeps the dialog open.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/common_dialogs.h"
#include "platform/gui_calls.h"
#include "platform/qt_module.h"
#include "tests/support/temp_dir.h"

namespace {

// The static initializer runs once, so every test here shares one window system. A failed load is
// kept as null: only the first caller records the reason, and later tests stop at their own
// ASSERT_TRUE.
platform::WindowSystem* LoadedSystem() {
  static platform::WindowSystem* system = [] {
    // Qt reads this variable when its application object is constructed, so it has to be set
    // before the module is loaded.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string reason;
    platform::WindowSystem* s = platform::LoadQtWindowSystem(reason);
    if (s) {
      // The link goes both ways: the system gets the queue as its pending work, and the queue
      // learns which system its posts are for.
      s->SetPendingWork(&platform::GuiCalls::Instance());
      platform::GuiCalls::Instance().Attach(s);
    } else {
      ADD_FAILURE() << reason;
    }
    return s;
  }();
  return system;
}

// Presses a key every 50 ms, from the GUI thread's loop, while the dialog
// runs (the dialog's own loop serves the posts).
class Typist {
 public:
  // The thread only posts; SendKey itself runs wherever the queue is served, since Qt's widgets
  // belong to the GUI thread. The posted closure holds its own copy of the key because it may
  // still be queued after the thread's lambda is gone. Sleeping first leaves 50 ms before the
  // first press.
  explicit Typist(std::string key)
      : thread_([this, key] {
          while (!done_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            platform::GuiCalls::Instance().Post([key] { LoadedSystem()->SendKey(key); });
          }
        }) {}
  // The order matters: once the thread is joined nothing more can be posted, so the final run
  // empties the queue for good. Draining before the join could leave a key that would land in the
  // next test's dialog. The join may wait out one 50 ms sleep.
  ~Typist() {
    done_ = true;
    thread_.join();
    platform::GuiCalls::Instance().RunPending();  // keys still queued
  }

 private:
  // Written by the test's thread and read by the typing one, hence atomic. It must stay declared
  // before thread_: members are initialized in declaration order, and the thread reads it as soon
  // as it starts.
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// Index 0 carries the extension ZPF; index 1 has an empty pattern and no extension. The tests'
// filterIndex values refer to this order.
std::vector<platform::FileFilter> Filters() {
  return {{"ZOLT Program Files(*.ZPF,*.PRG)", "*.ZPF;*.PRG", "ZPF"}, {"Any Files(*.*)", "", ""}};
}

TEST(QtFileDialog, ReturnOpensTheExistingFileNamedAtTheStart) {
  ASSERT_TRUE(LoadedSystem());
  testsupport::TempDir dir;
  const std::string file = dir.Write("first run.zpf", "PRINT 1\n");
  dir.Write("other.zpf", "");
  platform::FileDialogRequest r;
  r.kind = platform::FileDialogRequest::kOpen;
  r.title = "Open Program";
  r.folder = dir.path();
  r.name = "first run.zpf";
  r.filters = Filters();
  r.defaultExtension = "ZPF";
  platform::FileDialogAnswer a;
  {
    // The inner scope ends the typing before the answer is checked, which is why the answer is
    // declared outside it.
    Typist typist("Return");
    a = LoadedSystem()->Dialogs().ChooseFile(r);
  }
  EXPECT_FALSE(a.cancelled);
  EXPECT_EQ(a.paths, std::vector<std::string>{file});
  EXPECT_EQ(a.filterIndex, 0);
}

TEST(QtFileDialog, AnOpenedNameWithoutExtensionTakesTheDefaultOne) {
  ASSERT_TRUE(LoadedSystem());
  testsupport::TempDir dir;
  // The file on disk ends in lower-case "zpf" while the default extension is given as "ZPF", so
  // the expected path also covers the case of the extension that is added.
  const std::string file = dir.Write("other.zpf", "");
  platform::FileDialogRequest r;
  r.folder = dir.path();
  r.name = "other";
  r.filters = Filters();
  r.defaultExtension = "ZPF";
  platform::FileDialogAnswer a;
  {
    Typist typist("Return");
    a = LoadedSystem()->Dialogs().ChooseFile(r);
  }
  EXPECT_EQ(a.paths, std::vector<std::string>{file});
}

TEST(QtFileDialog, EscapeCancels) {
  ASSERT_TRUE(LoadedSystem());
  testsupport::TempDir dir;
  dir.Write("a.zpf", "");
  platform::FileDialogRequest r;
  r.folder = dir.path();
  r.name = "a.zpf";
  r.filters = Filters();
  // Starting on the second filter tells a kept index from a plain 0 in the cancelled answer.
  r.filterIndex = 1;
  platform::FileDialogAnswer a;
  {
    Typist typist("Escape");
    a = LoadedSystem()->Dialogs().ChooseFile(r);
  }
  EXPECT_TRUE(a.cancelled);
  EXPECT_TRUE(a.paths.empty());
  EXPECT_EQ(a.filterIndex, 1);
}

TEST(QtFileDialog, SaveAddsTheExtensionAndAsksTheCheckUntilItAgrees) {
  ASSERT_TRUE(LoadedSystem());
  testsupport::TempDir dir;
  platform::FileDialogRequest r;
  r.kind = platform::FileDialogRequest::kSave;
  r.folder = dir.path();
  r.name = "results";
  r.filters = Filters();
  r.defaultExtension = "ZPF";
  std::vector<std::string> checked;
  // Each OK adds one entry. The first call leaves the size at 1, so 1 > 1 refuses and the dialog
  // stays up for the next Return; the second makes it 2 and accepts.
  r.check = [&](const std::vector<std::string>& paths, int filterIndex) {
    checked.push_back(paths.at(0) + " " + std::to_string(filterIndex));
    return checked.size() > 1;  // refuses the first OK, as a warning would
  };
  platform::FileDialogAnswer a;
  {
    Typist typist("Return");
    a = LoadedSystem()->Dialogs().ChooseFile(r);
  }
  const std::string path = dir.path() + "/results.zpf";
  EXPECT_EQ(a.paths, std::vector<std::string>{path});
  // Exactly two entries show that one refusal led to one more question and that nothing was asked
  // after the check agreed. The recorded path already has its extension, so the check sees the
  // final name.
  ASSERT_EQ(checked.size(), 2u);
  EXPECT_EQ(checked[0], path + " 0");
}

TEST(QtFileDialog, WhatTheCheckThrowsEndsTheDialogAndReachesTheCaller) {
  ASSERT_TRUE(LoadedSystem());
  testsupport::TempDir dir;
  platform::FileDialogRequest r;
  r.kind = platform::FileDialogRequest::kSave;
  r.folder = dir.path();
  r.name = "x.zpf";
  // An int is thrown so that EXPECT_THROW below can tell this very exception from a library's own,
  // which would be of a class type.
  r.check = [](const std::vector<std::string>&, int) -> bool { throw 1117; };
  Typist typist("Return");
  EXPECT_THROW(LoadedSystem()->Dialogs().ChooseFile(r), int);
}

}  // namespace

namespace {

TEST(QtDialogs, ReturnKeepsWhatTheFolderAndFontDialogsStartWith) {
  ASSERT_TRUE(LoadedSystem());
  testsupport::TempDir dir;
  platform::FolderDialogAnswer folder;
  platform::FontDialogAnswer font;
  {
    // One typist answers both dialogs in turn, as its key repeats until the scope ends.
    Typist typist("Return");
    folder = LoadedSystem()->Dialogs().ChooseFolder({platform::kNoWindow, "Directory", dir.path()});
    platform::FontDialogRequest r;
    r.font = {"Courier New", 11, 700, true};
    r.fixedPitchOnly = true;
    font = LoadedSystem()->Dialogs().ChooseFont(r);
  }
  EXPECT_FALSE(folder.cancelled);
  EXPECT_EQ(folder.folder, dir.path());
  EXPECT_FALSE(font.cancelled);
  // The face comes back under the name it was asked by, not its family's.
  EXPECT_EQ(font.font, (platform::FontChoice{"Courier New", 11, 700, true}));
}

TEST(QtDialogs, ReturnKeepsThePageAndPrinterSettingsShown) {
  ASSERT_TRUE(LoadedSystem());
  testsupport::TempDir dir;
  platform::PrinterSettings s;
  s.outputFile = dir.path() + "/out.pdf";
  // Width and height stay those of the upright sheet even in landscape; the orientation is a
  // separate field, and the answer is expected to keep the same convention.
  s.page = {"Letter", 215.9, 279.4, platform::Orientation::kLandscape, 10, 10, 10, 10};
  platform::PageSetupAnswer page;
  platform::PrintDialogAnswer print;
  {
    Typist typist("Return");
    page = LoadedSystem()->Dialogs().PageSetup({platform::kNoWindow, s});
    platform::PrintDialogRequest r;
    r.settings = s;
    // Only the print request gets two copies; s itself stays as it was shown to the page setup.
    r.settings.copies = 2;
    print = LoadedSystem()->Dialogs().ChoosePrinter(r);
  }
  ASSERT_FALSE(page.cancelled);
  EXPECT_EQ(page.page.paper, "Letter");
  EXPECT_EQ(page.page.orientation, platform::Orientation::kLandscape);
  // A paper size rounded to whole points can be off by half a point, about 0.18 mm, which 0.2
  // allows.
  EXPECT_NEAR(page.page.widthMm, 215.9, 0.2);
  EXPECT_NEAR(page.page.heightMm, 279.4, 0.2);
  ASSERT_FALSE(print.cancelled);
  EXPECT_EQ(print.settings.outputFile, s.outputFile);
  EXPECT_EQ(print.settings.copies, 2);
  EXPECT_EQ(print.settings.fromPage, 0);  // no range was offered
  EXPECT_EQ(print.settings.page.orientation, platform::Orientation::kLandscape);
}

}  // namespace
