#pragma once
// The ids of the commands the framework serves and those both programs
// and the kinds of window share (File, Edit, View, Window, Help), by name.
// Each program and each wizard area names its own beside its rows
// (app/program_commands.h, datamanager/data_manager_commands.h,
// wizards/<area>/<area>_menu_commands.h); an id never changes once given.
// Ids below kFirstMenuCommand are toolbar buttons of the active document.

namespace command {

inline constexpr int kFirstMenuCommand = 50;
inline constexpr int kAbout = 10000;  // Help/About
inline constexpr int kDirectory = 10001;  // File/Directory...
inline constexpr int kOpen = 10002;  // File/Open...
inline constexpr int kRecentFiles = 10003;  // File/Recent Files (a popup once the list has entries)
inline constexpr int kNewTextWindow = 10004;  // File/New/Editor/Text Window
inline constexpr int kClose = 10005;  // File/Close
inline constexpr int kSave = 10006;  // File/Save
inline constexpr int kSaveAs = 10007;  // File/Save As...
inline constexpr int kExport = 10008;  // File/Export...
inline constexpr int kMerge = 10009;  // File/Merge...
inline constexpr int kPrint = 10010;  // File/Print...
inline constexpr int kPageSetup = 10011;  // File/Page Setup...
inline constexpr int kExit = 10013;  // File/Exit
inline constexpr int kRecentDirectories = 10014;  // File/Recent Directories
inline constexpr int kExportCatalog = 10015;  // Export Catalog of data windows
inline constexpr int kProperties = 10016;  // File/Properties
inline constexpr int kUndo = 10021;  // Edit/Undo
inline constexpr int kRedo = 10022;  // Edit/Redo
inline constexpr int kCut = 10023;  // Edit/Cut
inline constexpr int kCopy = 10024;  // Edit/Copy
inline constexpr int kCopySpecial = 10025;  // Edit/Copy Special...
inline constexpr int kPaste = 10026;  // Edit/Paste
inline constexpr int kDelete = 10027;  // Edit/Delete
inline constexpr int kSelectAll = 10028;  // Edit/Select All
inline constexpr int kFind = 10031;  // Edit/Find...
inline constexpr int kFindNext = 10032;  // Edit/Find Next
inline constexpr int kReplace = 10033;  // Edit/Replace...
inline constexpr int kEditItem = 10034;  // the Edit item of pop-up menus
inline constexpr int kSetMarker = 10038;  // Edit/Set Marker
inline constexpr int kGotoMarker = 10039;  // Edit/Goto Marker
inline constexpr int kChangeLayout = 10041;  // View/Change Layout...
inline constexpr int kViewTimeSeriesGraph = 10042;  // View/Time Series Graph
inline constexpr int kViewHistogram = 10043;  // View/Histogram
inline constexpr int kViewBoxPlot = 10044;  // View/Box Plot
inline constexpr int kViewAutocorrelations = 10045;  // View/Autocorrelations
inline constexpr int kViewStatistics = 10046;  // View/Statistics
inline constexpr int kViewCovarianceMatrix = 10047;  // View/Covariance Matrix
inline constexpr int kViewDataTable = 10048;  // View/Data Table
inline constexpr int kSpareWindowCommand1 = 10061;  // consumed without effect
inline constexpr int kMaximize = 10062;  // maximises the active document
inline constexpr int kTileHorizontal = 10063;  // Window/Tile Horizontal
inline constexpr int kTileVertical = 10064;  // Window/Tile Vertical
inline constexpr int kCascade = 10065;  // Window/Cascade
inline constexpr int kActivateNext = 10066;  // activates the next document of the list
inline constexpr int kCloseAll = 10067;  // Window/Close All
inline constexpr int kKeepOpen = 10068;  // Window/Keep Open on Close All
inline constexpr int kSpareWindowCommand2 = 10069;  // consumed without effect
inline constexpr int kMinimize = 10070;  // minimises the active document
inline constexpr int kMinimizeAll = 10071;  // minimises every document
inline constexpr int kHelpIndex = 10081;  // opens the help index
inline constexpr int kHelpOnWindow = 10083;  // F1: help on the active window
inline constexpr int kHelpContents = 10084;  // Help/Contents
inline constexpr int kNews = 10085;  // Help/News...
inline constexpr int kInsertValue = 11001;  // series-edit pop-up: Insert Value
inline constexpr int kRemoveValue = 11002;  // series-edit pop-up: Remove Value
inline constexpr int kMissingValue = 11003;  // series-edit pop-up: Missing Value

// The recent lists' items: entry n of a list is the first id + n.
inline constexpr int kFirstRecentFile = 25001;
inline constexpr int kLastRecentFile = 25100;
inline constexpr int kFirstRecentDirectory = 26001;
inline constexpr int kLastRecentDirectory = 26100;

}  // namespace command
