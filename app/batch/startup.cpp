/*
 * Brings the program up to the point where statements can run, and carries out batch runs on top
 * of that. StartUp answers help and unknown switches first, then loads the settings, hands them to
 * the parts that need them, builds the units and the interpreter, and last lays the command line's
 * own choices over the settings. It returns a status only when the run is to end there. RunBatch
 * calls it once, then runs the files one after another, remembering whose output was written and
 * folding the results into one exit status.
 */
#include "app/batch/startup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/batch/batch_run.h"
#include "app/batch/command_definitions.h"
#include "app/batch/command_line.h"
#include "app/batch/graph_plot_unit.h"
#include "app/batch/settings.h"
#include "app/batch/standard_units.h"
#include "core/app/eapplication.h"
#include "core/app/start_up_code.h"
#include "core/io/runtime_file.h"
#include "core/messages/message_file.h"
#include "core/text/disk_file.h"
#include "dataio/data_factories.h"
#include "dataio/formats/citibase_read.h"
#include "dataio/sources/url_device.h"
#include "dataio/sources/web_service_settings.h"
#include "dataio/vendor/vendor_settings.h"
#include "graphics/printing/application_printers.h"
#include "graphics/printing/graph_print_controller.h"
#include "graphics/window/graph_content.h"
#include "instructions/choice/choice_instructions.h"
#include "instructions/control/control_instructions.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/equations/equation_instructions.h"
#include "instructions/graphics/graphics_instructions.h"
#include "instructions/matrices/matrix_instructions.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "instructions/panel/panel_instructions.h"
#include "instructions/regression/regression_instructions.h"
#include "instructions/spectral/spectral_instructions.h"
#include "instructions/statistics/statistics_instructions.h"
#include "instructions/systems/system_instructions.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "instructions/transforms/transform_instructions.h"
#include "instructions/var/var_instructions.h"
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/statements/declare_instructions.h"
#include "language/values/series_table.h"
#include "numerics/random/rng.h"
#include "platform/painter/raster_module_loader.h"

namespace {

const char* const kProgramName = "zoltv9_pro";

// Reports a program that did not run to its end, naming the file its
// messages went to; true when it did.
bool ReportBatchResult(const std::string& file, BatchResult result, const std::string& messages) {
  switch (result) {
    case BatchResult::kCompleted:
      return true;
    case BatchResult::kStoppedOnError:
      std::fprintf(stderr, "%s: %s stopped on an error (see %s)\n", kProgramName, file.c_str(), messages.c_str());
      return false;
    case BatchResult::kNotOpened:
      // The reason comes from the error number kept by the file code, so it has to be read before
      // another file operation can replace it.
      std::fprintf(stderr, "%s: cannot open program file %s: %s\n", kProgramName, file.c_str(),
                   std::strerror(FileErrorNumber()));
      return false;
    case BatchResult::kOutputFailed:
      std::fprintf(stderr, "%s: cannot write the output file %s\n", kProgramName,
                   BatchOutputPath(file).c_str());
      return false;
    case BatchResult::kRefused:
      std::fprintf(stderr, "%s: %s not run: its output file would be the program itself\n", kProgramName,
                   file.c_str());
      return false;
  }
  // Reached only by a value outside the enumerators, which then counts as a failure.
  return false;
}

// The help folder as the workbench finds it (beside the program, else
// the installed one), for the usage text.
std::string HelpPagesLine() {
  const std::string index = HelpPagePath("index.html");
  if (index.empty()) return "Help pages: not installed (no help/index.html beside the program or in ../share/zolt)\n";
  // Dropping the last component turns a path such as /opt/help/index.html into /opt/help, and the
  // slash is added back by the text.
  return "Help pages: " + std::filesystem::path(index).parent_path().string() + "/ (start with index.html)\n";
}

bool AsksForBatch(const std::vector<CommandLineArgument>& args) {
  return FindRunSwitch(args) || FindMinimizedSwitch(args);
}

}  // namespace

// StartUp calls this after BuildUnitTable, so the PLOT unit that the graph writer looks up already
// exists. The interpreter is initialised before the value kind and the instruction handlers are
// registered with it.
ZOLT_START_UP_CODE void InstallInterpreter() {
  InstallReportWriterMaker();
  InstallGraphPlotWriter();
  SetUnfinishedGraphHook(ReleaseCurrentGraphWindow);
  InitInterpreter();
  InstallSeriesValueKind();
  RegisterInterpreterInstructions();
  RegisterSeriesInstructions();
  RegisterDataioInstructions();
  RegisterTransformInstructions();
  RegisterStatisticsInstructions();
  RegisterControlInstructions();
  RegisterMatrixInstructions();
  RegisterEquationInstructions();
  RegisterRegressionInstructions();
  RegisterTimeseriesInstructions();
  RegisterNonlinearInstructions();
  RegisterSystemInstructions();
  RegisterChoiceInstructions();
  RegisterPanelInstructions();
  RegisterVarInstructions();
  RegisterSpectralInstructions();
  RegisterGraphicsInstructions();
  RegisterDeclarationInstructions();
  RegisterProcedureInstructions();
}

// Splits the words itself, so it can be asked before StartUp and needs no settings.
ZOLT_START_UP_CODE bool IsBatchCommandLine(const std::vector<std::string>& words) { return AsksForBatch(SplitCommandLine(words)); }

ZOLT_START_UP_CODE std::optional<int> StartUp(const std::vector<std::string>& words) {
  const std::vector<CommandLineArgument> args = SplitCommandLine(words);
  // Help asked for is no error: the usage and where the help pages are.
  if (FindHelpSwitch(args)) {
    std::fputs(CommandLineUsage(), stdout);
    std::fputs(HelpPagesLine().c_str(), stdout);
    return 0;
  }
  const std::string unknown = FindUnknownSwitch(words);
  if (!unknown.empty()) {
    std::fprintf(stderr, "%s: unknown switch %s\n%s%s", kProgramName, unknown.c_str(), CommandLineUsage(),
                 HelpPagesLine().c_str());
    return kExitBadCommandLine;
  }
  RngSeed(0);
  OpenMessageFile();
  // Everything below that takes a value from Settings() depends on this having run; moved later,
  // those parts would be given the values from before the file was read.
  ReadSettings(SettingsFilePath());
  SetCitibaseFolder(Settings().citibase);
  // The values are matched by position, here and for the web services below, so their order must
  // follow the order of the fields being filled.
  CurrentVendorSettings() = {Settings().libFame, Settings().libHaver, Settings().libCrsp, Settings().haver};
  CurrentWebServiceSettings() = {Settings().fred, Settings().urlFred, Settings().urlOecd, Settings().oecdDirectory,
                                 Settings().urlTimeout};
  InstallUrlOpener();
  InstallPrinters();
  InstallGraphPrinting();
  BuildUnitTable();
  InstallInterpreter();

  const bool batch = AsksForBatch(args);
  std::string proc;
  // The switch has to come after ReadSettings, which could otherwise overwrite it, and before
  // startupFile is taken from the same setting. With -PROC=my.src both end up as my.src; without
  // the switch the value from the settings stays.
  if (ReadProcSwitch(args, proc)) Settings().proc = proc;
  // The definitions are only stored here. The run state gets the function that applies them, to be
  // called later.
  SetCommandLineDefinitions(CollectCommandLineDefinitions(args));
  InterpreterRunState& run = RunState();
  run.startupFile = Settings().proc;
  run.applyDefinitions = ApplyCommandLineDefinitions;
  // RunSessions reads this flag to choose between an interpreter session and plain batch mode, so
  // it must be set before the sessions start.
  run.interactiveFlag = batch ? 0 : 1;
  // Batch runs show nothing: raster exports draw offscreen.
  SetRasterHeadless(batch);
  // No status means that the caller goes on with its run.
  return std::nullopt;
}

int RunBatch(const std::vector<std::string>& words) {
  EApplication application;
  if (const std::optional<int> status = StartUp(words)) return *status;
  // StartUp passes back only a status, so the words are split a second time to get the files.
  const std::vector<std::string> files = CommandLineFiles(SplitCommandLine(words));
  if (files.empty()) {
    std::fprintf(stderr, "%s: batch mode (-RUN or -MINIMIZED) needs at least one program file\n", kProgramName);
    return kExitBadCommandLine;
  }
  // The status can only go from completed to failed: one bad program does not stop those after it,
  // and a later good one does not hide the failure.
  int status = kExitCompleted;
  BatchOutputs outputs;
  for (const std::string& file : files) {
    // Two programs that differ only in extension share an output path. With a BATCH setting of
    // out, a.src and a.txt both give a.out, so the second is skipped and the exit status becomes
    // 1.
    const std::string earlier = outputs.EarlierProgram(file);
    if (!earlier.empty()) {
      // Running it would replace the earlier program's output unseen.
      std::fprintf(stderr, "%s: %s not run: its output file %s would replace that of %s\n", kProgramName,
                   file.c_str(), BatchOutputPath(file).c_str(), earlier.c_str());
      status = kExitProgramFailed;
      continue;
    }
    std::string messages;
    const BatchResult result = RunBatchFile(file, &messages);
    // A program that was not opened or was refused has written no output, so a later program may
    // still use that path. One that stopped on an error or failed in writing is recorded, as its
    // file may hold something.
    if (result != BatchResult::kNotOpened && result != BatchResult::kRefused) outputs.Record(file);
    if (!ReportBatchResult(file, result, messages)) status = kExitProgramFailed;
  }
  return status;
}
