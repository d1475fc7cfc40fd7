// The data manager's own Series commands: Edit, Print Series and Form
// Panel.
#include "datamanager/zolt_data_appl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/calendar/calendar_conversion.h"
#include "core/text/na_value.h"
#include "datamanager/calendar_match.h"
#include "datamanager/data_print_controller.h"
#include "datamanager/zolt_file_document.h"
#include "gui/data/data_edit_document.h"
#include "graphics/printing/application_printer.h"
#include "graphics/printing/base_printer.h"
#include "gui/window_dialogs/panel_dialog.h"

namespace {

// One selected series of a panel: its entry in the window and its range
// in the common calendar.
struct PanelMember {
  int item = 0;
  int count = 0;
  PanelPeriodRange range;
};

}  // namespace

void ZOLTDataAppl::EditSeries(ZOLTFileDocument& window) {
  const std::vector<int> selected = window.SelectedEntries();
  if (selected.empty()) return;
  // Stays null until an editor has loaded its series; a failed editor's pointer must not be kept.
  DataEditDocument* last = nullptr;
  for (const int item : selected) {
    // An editor that cannot load its series destroys itself.
    auto* editor = new DataEditDocument(window);
    if (editor->SetItemAndLoad(item)) last = editor;
  }
  if (last)
    last->Activate();
  else
    window.Activate();
}

void ZOLTDataAppl::PrintSeries(ZOLTFileDocument& window) {
  BasePrinter* printer = ApplicationPrinter();
  if (!printer || window.SelectedEntries().empty()) return;
  DataPrintController job(window);
  job.SetPrinter(printer);
  job.SetOptions(EPrinterJob::kOfferPageRanges);
  job.UseStandardFooter();
  job.Run();
  // The application printer outlives this function but the job is a local, so the printer must not
  // go on pointing to it.
  printer->SetJob(nullptr);
}

void ZOLTDataAppl::FormPanel(ZOLTFileDocument& window) {
  const std::vector<int> selected = window.SelectedEntries();
  if (selected.empty()) return;
  // A copy, because its start and panel fields are changed below while the window's own entry must
  // stay as it is.
  CalendarScheme calendar = *window.EntryCalendar(selected.front());
  std::vector<PanelMember> members;
  for (const int item : selected) {
    PanelMember m;
    m.item = item;
    m.count = std::max(window.EntryObservations(item), 0);
    m.range = {1, m.count};
    const CalendarScheme& own = *window.EntryCalendar(item);
    RequireSameFrequency(own, calendar);
    // The first member defines the common calendar, so its range is already 1..count. For a later
    // one, five yearly values starting two years after the first series turn 1..5 into 3..7.
    if (!members.empty()) ShiftRangeToCalendar(calendar, own, m.range.first, m.range.last);
    members.push_back(m);
  }
  // The full range is the union of the members' ranges and the balanced one their intersection:
  // 1..10 and 3..12 give 1..12 and 3..10.
  PanelPeriodRange full = members.front().range, balanced = full;
  for (const PanelMember& m : members) {
    full.first = std::min(full.first, m.range.first);
    full.last = std::max(full.last, m.range.last);
    balanced.first = std::max(balanced.first, m.range.first);
    balanced.last = std::min(balanced.last, m.range.last);
  }

  char name[17] = {};
  PanelPeriodRange chosen;
  const int n = static_cast<int>(members.size());
  // Leaving here changes nothing, as the undo step has not begun.
  if (!PanelDialogClass::Run(window.Host(), name, n, calendar, balanced, full, &chosen)) return;

  const int periods = chosen.last - chosen.first + 1;
  // Starts out missing, so periods a member does not cover stay missing in its block.
  std::vector<double> stacked(static_cast<std::size_t>(n) * periods, NAValue);
  std::vector<double> values;
  for (int i = 0; i < n; ++i) {
    const PanelMember& m = members[i];
    values.assign(static_cast<std::size_t>(m.count), NAValue);
    window.ReadSeriesValues(m.item, values.data(), m.count);
    const int from = std::max(m.range.first, chosen.first), to = std::min(m.range.last, chosen.last);
    // e counts common periods, and each member's values start at its own first one. With 1..12
    // chosen, the second member (i = 1) with range 3..12 puts values[0] at 12 + 2 = 14.
    for (int e = from; e <= to; ++e)
      stacked[static_cast<std::size_t>(i) * periods + (e - chosen.first)] = values[e - m.range.first];
  }

  // Period 1 of the result is the first chosen period, so the start moves before the panel fields
  // are set.
  calendar.MoveStart(chosen.first);
  calendar.panelKind = kPanelIndividuals;
  calendar.panelSize = periods;
  calendar.UpdatePanelDigits();
  SeriesListEntry result;
  std::memcpy(result.name, name, sizeof name);
  result.dates = calendar;
  // Must equal the length of the stacked array handed over with the entry.
  result.observations = n * periods;
  window.BeginStep("Form Panel");
  window.AddSeriesEntry(result, stacked.data());
  window.SetModified();
  window.EndStep();
}
