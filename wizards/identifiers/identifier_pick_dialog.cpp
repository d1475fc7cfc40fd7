/*
 * Lets the user look up a name and paste it into the input window. On opening, the derived picker
 * fills an index, which is sorted before the two lists are made; the name list then holds
 * positions in that sorted index, and a category choice merely filters which positions it shows. A
 * selected row leads through its position to the record, from which the derived class makes the
 * description. ApplyResults inserts the name of the first selected row.
 */
#include "wizards/identifiers/identifier_pick_dialog.h"

#include <algorithm>

#include "gui/text/text_document.h"
#include "gui/variables/zolt_hash_list.h"
#include "language/values/symbols.h"
#include "language/values/type_table.h"
#include "wizards/framework/text_window_sink.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/identifiers/identifiers_menu_commands.h"
#include "wizards/identifiers/standard_variable_rows.h"
#include "wizards/wizard_commands.h"

using platform::ControlKind;

namespace {

// Room reserved at first; both grow as needed.
constexpr std::size_t kIdentifierNameRoom = 6000;
constexpr std::size_t kIdentifierRecordRoom = 300;

// The user picker's types, "All" first.
constexpr const char* kUserVariableTypeNames[] = {
    "All",         "Series[real]", "Arrays[real]", "Scalars",    "Procedures/Functions", "Equations",
    "FRMLs",       "Models",       "Parmsets",     "Arrays[any]", "Series[any]"};

// Type bits of the user picker.
enum UserVariableType : std::int32_t {
  // Each bit stands for an entry of kUserVariableTypeNames: entry k has the value 1 << (k - 1), so
  // "Scalars", entry 3, is 4 and "Series[any]", entry 10, is 512. "All" has no bit. Names and bits
  // must be changed together.
  kUserSeriesReal = 1,
  kUserArraysReal = 2,
  kUserScalars = 4,
  kUserProcedures = 8,
  kUserEquations = 16,
  kUserFrmls = 32,
  kUserModels = 64,
  kUserParmsets = 128,
  kUserArraysAny = 256,
  kUserSeriesAny = 512,
};

}  // namespace

platform::DialogTemplate IdentifierPickTemplate() {
  using I = IdentifierLookupDialog;
  platform::DialogTemplate t;
  t.title = "Identifier Lookup";
  t.rect = {0, 0, 300, 222};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "Paste", platform::kStyleDefault, {180, 202, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {240, 202, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(I::kCategoriesLabel), "Category", platform::kStyleNone, {8, 6, 130, 8}},
      {ControlKind::kDialogList, platform::DialogControlId(I::kCategories), "", platform::kStyleVScroll, {8, 16, 130, 136}},
      {ControlKind::kStaticText, platform::DialogControlId(I::kNamesLabel), "Symbol Name", platform::kStyleNone, {146, 6, 146, 8}},
      {ControlKind::kDialogList, platform::DialogControlId(I::kNames), "", platform::kStyleVScroll, {146, 16, 146, 136}},
      {ControlKind::kStaticText, platform::DialogControlId(I::kSelectedName), "", platform::kStyleNone, {8, 158, 284, 10}},
      {ControlKind::kStaticText, platform::DialogControlId(I::kDescription), "", platform::kStyleNone, {8, 170, 284, 28}},
  };
  return t;
}

void IdentifierIndex::Clear() {
  names_.clear();
  records_.clear();
  names_.reserve(kIdentifierNameRoom);
  records_.reserve(kIdentifierRecordRoom);
}

// The record keeps an offset, not a pointer, so it stays valid when the name store grows and
// moves. The closing null lets Name return a plain C string: adding "AB" and then "C" gives the
// offsets 0 and 3.
void IdentifierIndex::Add(const char* name, std::int32_t categories, std::int32_t row, std::int32_t code,
                          std::int32_t typeId, void* object) {
  records_.push_back({static_cast<std::int32_t>(names_.size()), categories, row, code, typeId, object});
  names_.append(name);
  names_.push_back('\0');
}

// Only the records move; the name store stays as it is and the offsets still fit. Names that
// compare equal keep the order in which they were added. Positions change here, so any list of
// positions has to be filled afterwards.
void IdentifierIndex::Sort(bool skipAllPercents) {
  std::stable_sort(records_.begin(), records_.end(), [&](const IdentifierRecord& a, const IdentifierRecord& b) {
    return CompareSkippingPercent(names_.data() + a.namePosition, names_.data() + b.namePosition, skipAllPercents) < 0;
  });
}

IdentifierNameSelectList::IdentifierNameSelectList(const IdentifierIndex& index, bool skipAllPercents)
    : NameSelectList(&names_, skipAllPercents), index_(index) {}

// Walks the index in its sorted order, so the filtered list is sorted as well. Mask 0 also takes
// records without any category bit, which no other mask can show.
void IdentifierNameSelectList::ShowCategory(std::int32_t mask) {
  std::vector<int> shown;
  shown.reserve(static_cast<std::size_t>(index_.Count()));
  for (int k = 0; k < index_.Count(); ++k)
    if (mask == 0 || (index_.Record(k).categories & mask) != 0) shown.push_back(k);
  names_.Resize(static_cast<int>(shown.size()), 0);
  for (std::size_t i = 0; i < shown.size(); ++i) names_.SetItem(static_cast<int>(i), shown[i]);
}

IdentifierCategorySelectList::IdentifierCategorySelectList(const char* const* names, int count)
    : NotifyingSelectList(kCategoryListStyle, &categories_), names_(names), categories_(count) {}

// The value is used directly as an index into the array of names, so the count given to the
// constructor must not exceed the array's length.
int IdentifierCategorySelectList::FormatItem(EList::Value value, std::string& text) {
  text = names_[value];
  return 1;
}

IdentifierLookupDialog::IdentifierLookupDialog(WindowHost& host, const char* const* categories, int categoryCount,
                                               bool skipAllPercents, const char* undoStep)
    : EDialog(host, IdentifierPickTemplate(), kControls),
      categoryNames_(categories),
      categoryCount_(categoryCount),
      skipAll_(skipAllPercents),
      undoStep_(undoStep) {}

IdentifierLookupDialog::~IdentifierLookupDialog() = default;

void IdentifierLookupDialog::InitDialog() {
  index_.Clear();
  // The index is built here and not in the constructor, because BuildIndex is pure virtual and the
  // derived class does not exist yet while the base is constructed.
  BuildIndex(index_);
  index_.Sort(skipAll_);
  categories_ = std::make_unique<IdentifierCategorySelectList>(categoryNames_, categoryCount_);
  names_ = std::make_unique<IdentifierNameSelectList>(index_, skipAll_);
  names_->ShowCategory(0);
  AttachSelectList(kCategories, categories_.get());
  AttachSelectList(kNames, names_.get());
  categories_->ResetView();
  names_->ResetView();
  ClearFieldText(kSelectedName);
  ClearFieldText(kDescription);
}

// The result is the item's value, not its row: under a filter, row 0 may well hold index position
// 5. Callers can pass it straight to Name and Record.
int IdentifierLookupDialog::SelectedName() {
  EList& rows = *names_->List();
  const int row = rows.SelectedCount() ? rows.FirstSelected() : -1;
  return row < 0 ? -1 : static_cast<int>(rows.GetValue(row));
}

void IdentifierLookupDialog::ShowSelectedName() {
  const int k = SelectedName();
  if (k < 0) return;
  SetFieldText(kSelectedName, index_.Name(k));
  SetFieldText(kDescription, Describe(index_.Record(k)).c_str());
}

int IdentifierLookupDialog::OnControl(int control, int message, int code) {
  if (control == kCategories) {
    EList& rows = *categories_->List();
    const int row = rows.SelectedCount() ? rows.FirstSelected() : 0;
    // Row 0 is "All" and gives mask 0, as does having no selection. Row 3 gives 1 << 2 = 4, which
    // in the user picker is kUserScalars.
    names_->ShowCategory(row <= 0 ? 0 : 1 << (row - 1));
    ListContentsChanged(kNames);
    // The first name of the category is the selected one.
    names_->SelectRow(0);
    ShowSelectedName();
  } else if (control == kNames) {
    ShowSelectedName();
  }
  return 1;
}

void IdentifierLookupDialog::ApplyResults() {
  const int k = SelectedName();
  ETextDocument* input = WizardInputWindow(Host());
  // With no name selected or no input window nothing is inserted and no undo step is begun.
  if (k < 0 || !input) return;
  const std::string name = index_.Name(k);
  input->BeginStep(undoStep_);
  input->InsertText(name);
  input->EndStep();
}

// The false makes sorting skip one leading per cent sign only; the user picker passes true and
// skips them all.
IdentifierPickDialogClass::IdentifierPickDialogClass(WindowHost& host)
    : IdentifierLookupDialog(host, kStandardVariableCategoryNames.data(),
                             static_cast<int>(kStandardVariableCategoryNames.size()), false, "Insert Identifier") {}

// The table row is all that Describe needs later, so code, type and object stay zero or null.
void IdentifierPickDialogClass::BuildIndex(IdentifierIndex& index) {
  for (int row = 0; row < kStandardVariableCount; ++row)
    index.Add(kStandardVariableRows[row].name, kStandardVariableRows[row].categories, row, 0, 0, nullptr);
}

std::string IdentifierPickDialogClass::Describe(const IdentifierRecord& record) {
  return kStandardVariableRows[record.row].description;
}

// The topic comes from the menu item's entry, found by the command id.
int IdentifierPickDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kStandardVariables, context, topic);
}

// Procedures, functions and names still to load are settled by code alone, before the type is
// looked at. A type id has to pass IsValid before Key may be asked about it.
std::int32_t UserNameCategories(int code, int typeId) {
  if (code == symbolcode::kProcedure || code == symbolcode::kUserFunction || code == symbolcode::kToLoad)
    return kUserProcedures;
  TypeTable& types = CurrentTypeTable();
  if (!types.IsValid(typeId)) return 0;
  // Two bits put the name under two types: 1 | 512 = 513 lists it under both "Series[real]" and
  // "Series[any]". Real arrays likewise get 2 | 256 = 258.
  if (typeId == typeid_::kSeriesReal) return kUserSeriesReal | kUserSeriesAny;
  if (typeId == typeid_::kEquation) return kUserEquations;
  if (typeId == typeid_::kModel) return kUserModels;
  const TypeKey& key = types.Key(typeId);
  if (key.kind == typekind::kFrml) return kUserFrmls;
  if (typeId == typeid_::kParmset) return kUserParmsets;
  if (key.kind == typekind::kBasic) return kUserScalars;
  // The range test relies on the array kinds lying next to each other from kVector to kMatrix.
  if (key.kind >= typekind::kVector && key.kind <= typekind::kMatrix)
    return key.sub == typeid_::kReal ? kUserArraysReal | kUserArraysAny : kUserArraysAny;
  return 0;
}

UserVariablePickDialogClass::UserVariablePickDialogClass(WindowHost& host)
    : IdentifierLookupDialog(host, kUserVariableTypeNames, static_cast<int>(std::size(kUserVariableTypeNames)), true,
                             "Variable Insert") {}

// BeginGlobalSymbols starts the walk that NextGlobalSymbol continues. The name buffer is used
// again for each symbol, which works because Add copies the text; the object is kept as a bare
// pointer.
void UserVariablePickDialogClass::BuildIndex(IdentifierIndex& index) {
  // Every name not entered as a built-in.
  BeginGlobalSymbols(2);
  char name[32];
  int code = 0, typeId = 0;
  void* object = nullptr;
  while (NextGlobalSymbol(name, code, typeId, object)) {
    if (code == symbolcode::kDeleted) continue;
    index.Add(name, UserNameCategories(code, typeId), 0, code, typeId, object);
  }
}

// The text is made when a name is selected, not when the index is built, so opening the picker
// does not format a value for each name.
std::string UserVariablePickDialogClass::Describe(const IdentifierRecord& record) {
  return HashListValueText(record.code, record.typeId, record.object);
}

void RunIdentifierPickDialog(WindowHost& host) { RunWizardDialog<IdentifierPickDialogClass>(host); }

void RunUserVariablePickDialog(WindowHost& host) { RunWizardDialog<UserVariablePickDialogClass>(host); }
