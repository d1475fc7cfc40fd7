/*
 * Asks for the name of one series, either typed alone or taken from a list of names. The list is
 * typed or read from a descriptor file, and a check box decides which source counts. Validate
 * checks only the single name; ApplyResults then writes the result into the caller's buffer and
 * vector, which the dialog refers to directly.
 */
#include "gui/import/get_name_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/framework/dialog.h"
#include "gui/framework/file_dialogs.h"

namespace {

// The list text read or typed: at most this many characters.
constexpr int kListTextLength = 5000;
// A name of the list: at most this many characters.
constexpr std::size_t kListNameLength = kSeriesNameRoom - 1;

}  // namespace

platform::DialogTemplate GetNameTemplate() {
  using K = platform::ControlKind;
  using platform::DialogControlId;
  platform::DialogTemplate t;
  t.title = "Series Name(s)";
  t.rect = {0, 0, 200, 148};
  t.controls = {
      {K::kPushButton, DialogControlId(kNameOk), "OK", platform::kStyleDefault, {90, 128, 50, 14}},
      {K::kPushButton, DialogControlId(kNameCancel), "Cancel", platform::kStyleNone, {146, 128, 50, 14}},
      {K::kStaticText, DialogControlId(kNameLabel), "Name", platform::kStyleNone, {8, 8, 120, 10}},
      {K::kEdit, DialogControlId(kNameField), "", platform::kStyleNone, {8, 20, 120, 12}},
      {K::kCheckBox, DialogControlId(kNameUseList), "Use List from Below", platform::kStyleAuto, {8, 40, 96, 10}},
      {K::kPushButton, DialogControlId(kNameReadDescriptor), "Read Descriptor File", platform::kStyleNone,
       {110, 38, 86, 14}},
      {K::kEdit, DialogControlId(kNameListText), "", platform::kStyleMultiLine, {8, 56, 188, 66}},
  };
  return t;
}

namespace {

// The path's file name without its folder and extension.
std::string BareFileName(const std::string& path) {
  // Only the last extension goes, and a leading dot is kept: "/data/gdp.old.txt" gives "gdp.old",
  // while ".profile" stays whole.
  const std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// Splits at tabs, line ends, spaces and commas. In "gdp, cpi" the empty piece between comma and
// space is skipped, which leaves two names.
void AppendNames(const char* text, std::vector<std::string>& names) {
  const char* p = text;
  while (*p) {
    const std::size_t n = std::strcspn(p, "\t\n\r ,");
    // An overlong name is cut, and its remainder is dropped because p moves on by the full length
    // n.
    if (n > 0) names.emplace_back(p, std::min(n, kListNameLength));
    p += n;
    // Steps over one separator, but not over the terminating null, where the loop has to stop.
    if (*p) ++p;
  }
}

class GetNameDialogClass : public EDialog {
 public:
  // The name buffer needs room for kSeriesNameRoom bytes; it and the vector must outlive the
  // dialog.
  GetNameDialogClass(WindowHost& host, char* name, int seriesNumber, std::vector<std::string>& names)
      : EDialog(host, GetNameTemplate(), kGetNameDialogControls), name_(name), n_(seriesNumber), names_(names) {}

  void InitDialog() override {
    SetFieldTextF(kNameLabel, "Name for Series %d", n_);
    SetFieldText(kNameField, BareFileName(GetLastFilePath()).c_str());
    // The proposed name is selected whole, so typing replaces it.
    SelectFieldText(kNameField, 0, 32767);
    FocusControl(kNameField);
    SetCheck(kNameUseList, 0);
  }

  // Any change that leaves text in the list ticks the check box; emptying the list does not untick
  // it.
  int OnControl(int control, int message, int code) override {
    if (control == kNameReadDescriptor) ReadDescriptor();
    else if (control == kNameListText && code == platform::kNotifyChange && !IsFieldEmpty(kNameListText))
      SetCheck(kNameUseList, 1);
    return 1;
  }

  int Validate() override {
    // A list is accepted as it stands, even when it is empty or too short for this series.
    if (IsChecked(kNameUseList)) return 1;
    char name[17];
    return GetNameField(kNameField, name, true) == 0;
  }

  void ApplyResults() override {
    // Cleared first, so the caller gets an empty name when the list does not reach series n_.
    name_[0] = '\0';
    if (IsChecked(kNameUseList)) {
      std::vector<char> text(kListTextLength + 1);
      GetFieldText(kNameListText, text.data(), kListTextLength);
      AppendNames(text.data(), names_);
      // Series numbers start at 1 and names already in the vector count too: with one name there
      // and two appended, series 3 takes names_[2], the last one.
      if (static_cast<std::size_t>(n_) <= names_.size())
        std::snprintf(name_, kSeriesNameRoom, "%s", names_[static_cast<std::size_t>(n_ - 1)].c_str());
      return;
    }
    char name[17];
    // The result is not tested because Validate has already accepted this field.
    GetNameField(kNameField, name, true);
    std::snprintf(name_, kSeriesNameRoom, "%s", name);
    // Pads with empty strings up to the series number; a longer vector is left alone.
    if (names_.size() < static_cast<std::size_t>(n_)) names_.resize(static_cast<std::size_t>(n_));
  }

 private:
  // The first 5000 bytes of a chosen file become the list; an unreadable
  // file changes nothing.
  void ReadDescriptor() {
    std::FILE* file = nullptr;
    std::string path;
    if (RunFileDialog(file, path, "Select Data File", {}, 0, 0, [this] { ShowHelp(); }) != 1 || !file) {
      // An open file belongs to this method, so it is closed even when the dialog's result is not
      // 1.
      if (file) std::fclose(file);
      return;
    }
    std::vector<char> text(kListTextLength + 1, '\0');
    const std::size_t got = std::fread(text.data(), 1, kListTextLength, file);
    // The error state has to be read before the file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return;
    // At most 5000 bytes were read into 5001, so this index stays inside the buffer.
    text[got] = '\0';
    SetMultilineText(kNameListText, text.data());
    SetCheck(kNameUseList, 1);
  }

  char* name_;
  int n_;
  std::vector<std::string>& names_;
};

}  // namespace

// Returns RunModal's result; the name and the vector are written only through ApplyResults.
int RunGetNameDialog(WindowHost& host, char* name, int seriesNumber, std::vector<std::string>& names) {
  GetNameDialogClass dialog(host, name, seriesNumber, names);
  return dialog.RunModal();
}
