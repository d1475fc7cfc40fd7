#pragma once
// The program's own menu commands: new windows, Open, Preferences, the
// variable lists, the data browsers, the Edit menu's line commands and the
// Window menu's input, output and closing commands, each row with its
// place, label, key, help page, grey rule and action.
class MenuCommands;

void RegisterProgramCommands(MenuCommands& commands);
// The program carries the command out (a row with an action).
bool ProgramCommandAvailable(int id);

// The ids from the first to the last program command are the program's
// alone; the framework's commands lie outside them, as do the few rows of
// the table below the first (Open, a new editor, the current window's).
inline constexpr int kFirstProgramCommand = 10100;
inline constexpr int kLastProgramCommand = 10999;

// The workbench's own command ids; an id never changes once given.
namespace command {
inline constexpr int kSelectToTop = 10036;  // text windows' pop-up: Select to Top
inline constexpr int kSelectToMarker = 10037;  // Edit/Select to Marker
inline constexpr int kNewDataWindow = 10102;  // File/New/ZOLTData Window
inline constexpr int kClearMemory = 10105;  // File/Clear Memory
inline constexpr int kPreferences = 10108;  // File/Preferences...
inline constexpr int kBatchMode = 10110;  // File/Batch Mode
inline constexpr int kShowLastError = 10201;  // Edit/Show Last Error
inline constexpr int kToLowerCase = 10202;  // Edit/To Lower Case
inline constexpr int kFormatComments = 10203;  // Edit/Format Comments
inline constexpr int kCommentOutLines = 10204;  // Edit/Comment-Out Lines
inline constexpr int kUncommentLines = 10205;  // Edit/Uncomment Lines
inline constexpr int kIndentLines = 10206;  // Edit/Indent Lines
inline constexpr int kUnindentLines = 10207;  // Edit/Unindent Lines
inline constexpr int kPrettify = 10208;  // Edit/Prettify
inline constexpr int kSeriesWindow = 10301;  // View/Series Window
inline constexpr int kAllSymbols = 10305;  // View/All Symbols
inline constexpr int kCreateSeriesWizard = 10404;  // Data/Graphics/Create Series (Data Editor)
inline constexpr int kFredOnline = 10414;  // Data Browsers/FRED(online)
inline constexpr int kFredOtherSources = 10415;  // Data Browsers/FRED(other sources)
inline constexpr int kHaverDatabase = 10416;  // Data Browsers/Haver DLX database...
inline constexpr int kFameDatabase = 10417;  // Data Browsers/Fame database...
inline constexpr int kOecdDownload = 10418;  // Data Browsers/OECD MEI download...
inline constexpr int kFindInFiles = 10698;  // Help/Find in Files...
inline constexpr int kUpdateProcedures = 10699;  // Help/Update Procedures...
inline constexpr int kCreateNewView = 10701;  // Window/Create New View
inline constexpr int kUseForInput = 10702;  // Window/Use for Input
inline constexpr int kUseForOutput = 10703;  // Window/Use for Output
inline constexpr int kCloseAllGraphs = 10705;  // Window/Close All Graphs
inline constexpr int kCloseAllReports = 10706;  // Window/Close All Reports
inline constexpr int kCreateScratchWindow = 10708;  // Window/Create Scratch Window
}  // namespace command
