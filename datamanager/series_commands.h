#pragma once
// The data manager's own Series commands on the current data window: Edit
// (an editor window per selected series), Print Series and Form Panel
// (the selected series stacked into one panel series). Each does nothing
// without a selection.
class ZOLTFileDocument;

// Opens every selected series in a series editor of its own; the last one
// that opened comes forward (the data window when none did).
void EditSeries(ZOLTFileDocument& window);
// Prints the selected series on the application printer after the Print
// dialog; Cancel prints nothing.
void PrintSeries(ZOLTFileDocument& window);
// Stacks the selected series, one block per series in list order, over
// the periods the "Series-Form Panel" dialog chooses, as one undo step
// "Form Panel". Series of another frequency or panel layout: error 1838
// before anything changes.
void FormPanel(ZOLTFileDocument& window);
