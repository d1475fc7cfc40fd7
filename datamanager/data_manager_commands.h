#pragma once
// The data manager's own menu commands: its Import, Export, Series and
// Graphics menus. The File, Edit, View, Window and Help commands are the
// framework's (gui/framework/command_ids.h); these numbers mean other things in the
// workbench's menus.
namespace datacommand {

// The current data window's Reset List (no menu item).
inline constexpr int kCurrentWindowLayout = 10101;

// Import, first and last: every item reads into the current data window.
inline constexpr int kImportZolt = 10201;
inline constexpr int kImportExcel = 10202;
inline constexpr int kImportExcel2007 = 10203;
inline constexpr int kImportLotus = 10204;
inline constexpr int kImportAscii = 10205;
inline constexpr int kImportPortable = 10206;
inline constexpr int kImportEViews = 10207;
inline constexpr int kImportStata = 10208;
inline constexpr int kImportDBase = 10209;
inline constexpr int kImportMicroTsp = 10210;
inline constexpr int kImportDif = 10211;

// Export: the selected series of the current data window.
inline constexpr int kExportZolt = 10301;
inline constexpr int kExportLotus = 10302;
inline constexpr int kExportExcel = 10303;
inline constexpr int kExportAscii = 10304;
inline constexpr int kExportPortable = 10305;
inline constexpr int kExportDBase = 10306;
inline constexpr int kExportMicroTsp = 10307;
inline constexpr int kExportDif = 10308;
inline constexpr int kExportZoltOld = 10309;

// Series.
inline constexpr int kRename = 10401;
inline constexpr int kChangeStartDate = 10402;
inline constexpr int kEditSeries = 10403;
inline constexpr int kCreateSeries = 10404;
inline constexpr int kPrintSeries = 10405;
inline constexpr int kCompactExpand = 10406;
inline constexpr int kFormPanel = 10407;
inline constexpr int kRedateFourDigits = 10408;
inline constexpr int kBasicStatistics = 10409;
inline constexpr int kTransformations = 10410;

// Graphics.
inline constexpr int kTimeSeriesGraph = 10501;
inline constexpr int kScatter = 10502;
inline constexpr int kSetScatterX = 10503;
inline constexpr int kFrequencyPlot = 10504;
inline constexpr int kBoxPlot = 10505;
inline constexpr int kSetLabels = 10506;
inline constexpr int kSetTypes = 10507;

}  // namespace datacommand
