#pragma once
// Handlers of the panel-data instructions; they take no arguments and read
// the current option and parameter arrays.

// PANEL: transformations of a series by its panel structure.
void ExecutePANEL();
// PSTATS: analysis of variance of a series over a panel.
void ExecutePSTATS();
// PREGRESS: regression on panel data.
void ExecutePREGRESS();
// PFORM: a panel series formed from ordinary series.
void ExecutePFORM();
// Installs these handlers.
void RegisterPanelInstructions();
