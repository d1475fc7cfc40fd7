#pragma once
// The two pickers of names ("Identifier Lookup"): the standard variables
// by category with their descriptions, and the user's names by type with
// their dimensions or values. "Paste" puts the chosen name at the caret of
// the input window as one undo step.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/dialog.h"
#include "wizards/framework/name_select_list.h"

// One name of a picker's index.
struct IdentifierRecord {
  std::int32_t namePosition;  // in the picker's name store
  std::int32_t categories;    // bit k-1: listed under category k
  std::int32_t row;           // standard picker: row of its table
  std::int32_t code;          // user picker: kind of binding
  std::int32_t typeId;
  void* object;
};

// A picker's names sorted for display; rebuilt at every opening.
class IdentifierIndex {
 public:
  void Clear();
  void Add(const char* name, std::int32_t categories, std::int32_t row, std::int32_t code, std::int32_t typeId,
           void* object);
  // By name, one (or every) leading per cent sign skipped.
  void Sort(bool skipAllPercents);
  int Count() const { return static_cast<int>(records_.size()); }
  const IdentifierRecord& Record(int k) const { return records_[static_cast<std::size_t>(k)]; }
  const char* Name(int k) const { return names_.data() + Record(k).namePosition; }

 private:
  std::string names_;
  std::vector<IdentifierRecord> records_;
};

// The names of one category; items are positions in the index.
class IdentifierNameSelectList : public NameSelectList {
 public:
  IdentifierNameSelectList(const IdentifierIndex& index, bool skipAllPercents);
  const char* ItemName(EList::Value value) override { return index_.Name(static_cast<int>(value)); }
  // The index records with a bit of mask (0: all of them).
  void ShowCategory(std::int32_t mask);

 private:
  const IdentifierIndex& index_;
  EList names_;
};

// The categories by name.
class IdentifierCategorySelectList : public NotifyingSelectList {
 public:
  IdentifierCategorySelectList(const char* const* names, int count);
  int FormatItem(EList::Value value, std::string& text) override;

 private:
  const char* const* names_;
  EList categories_;
};

// What both pickers share; each fills the index and describes a name.
class IdentifierLookupDialog : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kCategoriesLabel = 3,
    kCategories = 4,
    kNamesLabel = 5,
    kNames = 6,
    kSelectedName = 7,
    kDescription = 8,
    kControls = kDescription
  };
  IdentifierLookupDialog(WindowHost& host, const char* const* categories, int categoryCount, bool skipAllPercents,
                         const char* undoStep);
  ~IdentifierLookupDialog() override;
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;

  IdentifierNameSelectList& Names() { return *names_; }
  const IdentifierIndex& Index() const { return index_; }

 protected:
  virtual void BuildIndex(IdentifierIndex& index) = 0;
  virtual std::string Describe(const IdentifierRecord& record) = 0;

 private:
  // Index position of the first selected name; -1 when none.
  int SelectedName();
  void ShowSelectedName();

  const char* const* categoryNames_;
  int categoryCount_;
  bool skipAll_;
  const char* undoStep_;
  IdentifierIndex index_;
  std::unique_ptr<IdentifierCategorySelectList> categories_;
  std::unique_ptr<IdentifierNameSelectList> names_;
};

class IdentifierPickDialogClass : public IdentifierLookupDialog {
 public:
  explicit IdentifierPickDialogClass(WindowHost& host);
  int GetHelpTopic(int* context, const char** topic) override;

 protected:
  void BuildIndex(IdentifierIndex& index) override;
  std::string Describe(const IdentifierRecord& record) override;
};

class UserVariablePickDialogClass : public IdentifierLookupDialog {
 public:
  explicit UserVariablePickDialogClass(WindowHost& host);

 protected:
  void BuildIndex(IdentifierIndex& index) override;
  std::string Describe(const IdentifierRecord& record) override;
};

// The type bits of a user name (listed under the picker's type k when bit
// k-1 is set; 0: only under "All").
std::int32_t UserNameCategories(int code, int typeId);

// The pickers, modally; the View menu's runners.
void RunIdentifierPickDialog(WindowHost& host);
void RunUserVariablePickDialog(WindowHost& host);

// The template both pickers share.
platform::DialogTemplate IdentifierPickTemplate();
