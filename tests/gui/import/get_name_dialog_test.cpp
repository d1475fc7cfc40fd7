// The series-name dialog on the recording window system: a typed name, a
// list typed or read from a descriptor file, the list kept between calls.
#include "gui/import/get_name_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/file_dialogs.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

// Runs the series-name dialog under a script that plays the person's part, then checks the name
// and list it hands back. Both buffers belong to the fixture, so a second Ask in one test starts
// from the name and list the first one left, while each test begins with them empty.
class GetNameDialogTest : public RecordingAppTest {
 protected:
  int Ask(int n, RecordingDialogs::Script script) {
    // The script has to be queued first: the dialog is modal, so the presses happen inside the
    // call below, and locals the script captures by reference are filled once Ask returns.
    system_.RecordedDialogs().ScriptModal(std::move(script));
    return RunGetNameDialog(*app_, name_, n, names_);
  }

  char name_[kSeriesNameRoom] = {};
  std::vector<std::string> names_;
};

TEST_F(GetNameDialogTest, ATypedListNamesTheSeriesInTurn) {
  bool checkedByTyping = false;
  ASSERT_EQ(Ask(1,
                [&](RecordingDialogs& r, WindowId w) {
                  // Comma and tab both separate names, giving three here; typing alone is expected
                  // to check the list box.
                  r.Type(w, platform::DialogControlId(kNameListText), "GDP, CPI\tM1");
                  checkedByTyping = r.GetControl(w, platform::DialogControlId(kNameUseList)).checked;
                  r.Press(w, kNameOk);
                }),
            1);
  EXPECT_TRUE(checkedByTyping);
  EXPECT_STREQ(name_, "GDP");
  EXPECT_EQ(names_, (std::vector<std::string>{"GDP", "CPI", "M1"}));
  // The list stays for the next series; the box is checked by hand.
  for (const auto& [n, want] : {std::pair{2, "CPI"}, std::pair{3, "M1"}, std::pair{4, ""}}) {
    // The series number picks from the list counting from 1, so 2 gives CPI. With three names, 4
    // is past the end and must clear the M1 left in the buffer by the previous pass.
    Ask(n, [&](RecordingDialogs& r, WindowId w) {
      r.Press(w, platform::DialogControlId(kNameUseList));
      r.Press(w, kNameOk);
    });
    EXPECT_STREQ(name_, want) << n;
  }
}

TEST_F(GetNameDialogTest, TheDescriptorFileFillsTheList) {
  testsupport::TempDir dir;
  // Two lines with different endings, CRLF and LF, yield one list: three names from the first and
  // one from the second.
  const std::string descriptor = dir.Write("names.txt", "GDP, CPI\tM1\r\nA_VERY_LONG_NAME_OF_MORE_THAN_31_CHARACTERS\n");
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {descriptor}, 0});
  std::string listText;
  Ask(1, [&](RecordingDialogs& r, WindowId w) {
    r.Press(w, platform::DialogControlId(kNameReadDescriptor));
    listText = r.GetControl(w, platform::DialogControlId(kNameListText)).text;
    r.Press(w, kNameOk);
  });
  ASSERT_EQ(system_.Dialogs().FileRequests().size(), 1u);
  EXPECT_EQ(system_.Dialogs().FileRequests()[0].title, "Select Data File");
  EXPECT_NE(listText.find("GDP, CPI"), std::string::npos);
  EXPECT_STREQ(name_, "GDP");
  ASSERT_EQ(names_.size(), 4u);
  EXPECT_EQ(names_[3], "A_VERY_LONG_NAME_OF_MORE_THAN_3");  // 31 characters
}

TEST_F(GetNameDialogTest, ATypedNameMustBeAValidSeriesName) {
  testsupport::TempDir dir;
  std::FILE* file = nullptr;
  ASSERT_EQ(OpenFileChecked(file, dir.Write("prices.csv", "x\n"), "", 0), 1);  // the file chosen last
  std::fclose(file);
  system_.ScriptAnswer(platform::BoxAnswer::kOk);  // the alert
  std::string label, offered;
  bool openAfterBadName = false;
  Ask(2, [&](RecordingDialogs& r, WindowId w) {
    label = r.GetControl(w, platform::DialogControlId(kNameLabel)).text;
    offered = r.GetControl(w, platform::DialogControlId(kNameField)).text;
    r.Type(w, platform::DialogControlId(kNameField), "1gdp");
    r.Press(w, kNameOk);
    // Read between the two OK presses, since only the second, valid name may end the dialog.
    openAfterBadName = !r.Get(w).ended;
    r.Type(w, platform::DialogControlId(kNameField), "gdp");
    r.Press(w, kNameOk);
  });
  EXPECT_EQ(label, "Name for Series 2");
  EXPECT_EQ(offered, "prices");
  EXPECT_TRUE(openAfterBadName);
  ASSERT_EQ(system_.Boxes().size(), 1u);
  EXPECT_EQ(system_.Boxes()[0].text, "Start Name with Letter");
  // The accepted name comes back in capitals.
  EXPECT_STREQ(name_, "GDP");
  EXPECT_EQ(names_.size(), 2u);  // extended to the series
}

}  // namespace
