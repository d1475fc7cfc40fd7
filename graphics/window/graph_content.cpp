/*
 * Carries a graph from its first record to its window, its files and the printer. OpenGraphWindow
 * makes or reuses the current graph and starts a builder; FinishGraph closes the stream, turns it
 * into a picture, prints and saves it as the settings ask, and hands the graph to its window.
 * LoadPictureFile fills a graph from an existing file instead. SaveToPath chooses how a format is
 * written and ExportAs does the writing for all but PDF. The current graph, title counter and
 * installed callbacks are shared through State().
 */
#include "graphics/window/graph_content.h"
#include "core/app/start_up_code.h"

#include <cstdlib>

#include "core/app/window_requests.h"
#include "core/io/replacing_write.h"
#include "core/io/unit_settings.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/paths.h"
#include "graphics/devices/graph_export.h"
#include "graphics/settings/graph_save_settings.h"
#include "graphics/settings/graph_settings.h"

namespace {

constexpr int kZgfFormat = 201;
constexpr int kMetafileFormat = 206;
constexpr int kPngFormat = 211;

// Owns the graph under construction; current is null when there is none. The two callbacks may be
// null, and are tested before use.
struct WindowState {
  std::unique_ptr<GraphContent> current;
  std::string titleBase = "Graph";
  int titleCounter = 1;
  GraphPlotWriter plotWriter = nullptr;
  GraphPrintFunction print = nullptr;
};

WindowState& State() {
  static WindowState state;
  return state;
}

// The colour mode new pictures take from the graph settings.
int PictureColour() { return TheGraphSettings()[GraphSettings::kColor] ? 1 : 0; }

std::string NumberedPath(int number) {
  char digits[16];
  FormatToBuffer(digits, sizeof digits, "%ld", static_cast<long>(number));
  const std::string name = ExpandGraphFilePattern(GraphSaveSettings().savePattern, digits);
  const std::string& folder = CurrentUnitSettings().defaultFolder;
  // An absolute name, or the lack of a default folder, leaves the name as the pattern gave it.
  if (folder.empty() || (!name.empty() && name[0] == '/')) return name;
  return BuildPath(name, folder, -1);
}

// The template with * before its extension: "fig.png" gives "fig*.png".
std::string StarredPattern(const std::string& pattern) {
  // Looks for a slash as well as a dot, so that a dot in a folder name is not taken for an
  // extension: "out.d/fig" gives "out.d/fig*".
  const std::size_t dot = pattern.find_last_of("./");
  if (dot == std::string::npos || pattern[dot] != '.') return pattern + "*";
  return pattern.substr(0, dot) + "*" + pattern.substr(dot);
}

// PDF goes through GhostScript rather than an open file.
bool IsPdfFormat(int format) { return format == 209 || format == 210; }

}  // namespace

void GraphContent::StartBuilder(double width, double height) {
  builder_ = std::make_unique<GraphBuilder>(width, height);
  builder_->WriteHeader(width, height);
}

// The closing opcodes must go in before the copy, so that the plot unit gets a complete stream.
// This must also run before AttachBuiltPicture, which takes the bytes and drops the builder.
void GraphContent::FinishStream() {
  builder_->AppendOpcode(graphop::kBuildEnd);
  builder_->AppendOpcode(graphop::kMarker1);
  CopyBuiltToPlotUnit();
}

void GraphContent::CopyBuiltToPlotUnit() {
  if (builder_ && State().plotWriter) State().plotWriter(builder_->Bytes().data(), builder_->Bytes().size());
}

void GraphContent::AttachBuiltPicture() {
  picture_ = std::make_unique<PictureMem>(builder_->TakeBytes(), PictureColour());
  builder_.reset();
  // The header gives the picture its proportions.
  long position = 0;
  picture_->ReadHeader(position);
  // Marks the graph as finished, which keeps DiscardUnfinished from releasing it.
  loaded_ = true;
}

void GraphContent::FinishGraph() {
  FinishStream();
  AttachBuiltPicture();
  GraphSaving& saving = GraphSaveSettings();
  if (saving.print) Print();
  // The file GSAVE could not write, and why.
  std::string unsaved, reason;
  if (saving.fileFormat != 0) {
    std::string path;
    // A failure is remembered only when it comes with a reason; one without a reason does not
    // raise the error below.
    if (!SaveGraphToNumberedFile(*this, path, reason) && !reason.empty()) unsaved = path;
  }
  // Once the PLOT unit, the printer and the numbered file have it, the
  // graph belongs to its window (a batch run lets it go).
  if (State().current.get() == this) Requests().FinishGraphWindow(window_, std::move(State().current));
  // A graph GSAVE could not write stops the run, as any file that cannot
  // be opened does, once its window has it.
  if (!unsaved.empty()) RaiseError(1803, unsaved, reason);
}

int GraphContent::LoadPictureFile(std::FILE* file, const std::string& path) {
  picture_ = std::make_unique<PictureFile>(file, PictureColour());
  long position = 0;
  if (!picture_->ReadHeader(position)) {
    Requests().Alert("File is not ZGF format");
    return 0;
  }
  std::string name;
  SplitPath(nullptr, path, &name, 1);
  title_ = name;
  loaded_ = true;
  return 1;
}

WriteOutcome GraphContent::ExportAs(std::FILE* file, int format, std::string& reason) {
  // PDF is refused here although it counts as built, because SaveToPath sends it to ExportPdf with
  // a path.
  if (!IsExportFormatBuilt(format) || IsPdfFormat(format)) RaiseError(1227, static_cast<long>(format));
  if (!picture_) return WriteOutcome::kFailed;
  const GraphSaving& saving = GraphSaveSettings();
  bool written = false;
  switch (format) {
    case kZgfFormat: written = picture_->SaveToFile(file); break;
    case 202:
    // PostScript reports its own outcome, which is passed on unchanged; the other writers give
    // only success or failure.
    case 203: return picture_->ExportPostScript(file, format == 203, saving.colourMode, saving.suppress);
    case 204:
    case 205: written = picture_->ExportHPGL(file, format == 205 ? 1 : 0); break;
    case 207: written = picture_->ExportPIC(file); break;
    // Only PNG and the metafile format reach this branch. A code added to IsExportFormatBuilt
    // without a case here would be written as a metafile.
    default: {
      const GraphArea area = ExportArea(*picture_);
      written = format == kPngFormat
                    ? ExportPng(*picture_, area, file, saving.colourMode, saving.suppress, reason)
                    : ExportMetafile(*picture_, area, file, saving.colourMode, saving.suppress, reason);
      break;
    }
  }
  return written ? WriteOutcome::kWritten : WriteOutcome::kFailed;
}

bool GraphContent::IsExportFormatBuilt(int format) {
  switch (format) {
    case kZgfFormat: case 202: case 203: case 204: case 205: case kMetafileFormat: case 207: case 209: case 210:
    case kPngFormat:
      return true;
    default:
      return false;
  }
}

// Returns false with an empty reason when there is no picture, and Print stays silent on that; a
// missing print function does give a reason, which Print reports as a warning.
bool GraphContent::PrintGraph(std::string& reason) {
  reason.clear();
  if (!picture_) return false;
  if (!State().print) {
    reason = "there is no printer to print on";
    return false;
  }
  return State().print(*this, reason);
}

void GraphContent::Print() {
  std::string reason;
  if (!PrintGraph(reason) && !reason.empty()) ReportWarning(1228, title_, reason);
}

void GraphContent::ToggleColour() {
  if (picture_) picture_->SetColour(picture_->Colour() ? 0 : 1);
}

// A picture that has a size loses it; one without takes the proportions of the given area.
void GraphContent::ToggleProportions(const GraphArea& area) {
  if (!picture_) return;
  if (picture_->HasSize()) {
    picture_->ClearSize();
    return;
  }
  // Sizes are kept in hundredths of an inch, as exports and printing read them.
  constexpr double kScreenPixelsPerInch = 96;
  // An area 480 pixels wide gives 480 * 100 / 96 = 500, that is 5 inches.
  picture_->SetSize(area.width * 100 / kScreenPixelsPerInch, area.height * 100 / kScreenPixelsPerInch);
}

// A current graph whose picture is already attached is left alone.
void GraphContent::DiscardUnfinished() {
  if (State().current && !State().current->loaded_) ReleaseCurrentGraphWindow();
}

// An existing current graph is reused with its window: its old picture is dropped and recording
// starts again. The returned pointer is not owned by the caller and is good only until the graph
// is finished or released.
GraphContent* OpenGraphWindow(int rotated, const char* title, double width, double height) {
  WindowState& state = State();
  const bool made = !state.current;
  if (made) state.current = std::make_unique<GraphContent>();
  GraphContent& window = *state.current;
  window.picture_.reset();
  window.loaded_ = false;
  if (title) {
    window.title_ = title;
  } else {
    char text[300];
    // The counter advances only for graphs opened without a title.
    FormatToBuffer(text, sizeof text, "%s.%02ld", state.titleBase, static_cast<long>(state.titleCounter++));
    window.title_ = text;
  }
  if (made) window.window_ = Requests().OpenGraphWindow(window.title_, width, height);
  window.StartBuilder(width, height);
  if (width != 0 && height != 0) window.sized_ = true;
  // Written for every graph, also when rotated is 0, directly after the header that StartBuilder
  // wrote.
  window.builder_->AppendOpcode(graphop::kRotation);
  window.builder_->AppendShort(rotated);
  return &window;
}

GraphContent* CurrentGraphWindow() { return State().current.get(); }

void ReleaseCurrentGraphWindow() {
  // Moved out first, so State() already has no current graph when the window request runs. The
  // window gets null in place of a graph, and the unfinished one is destroyed on return.
  std::unique_ptr<GraphContent> unfinished = std::move(State().current);
  if (unfinished) Requests().FinishGraphWindow(unfinished->Window(), nullptr);
}

bool GraphContent::SaveToPath(const std::string& path, int format, std::string& reason) {
  reason.clear();
  // A format without its writer is refused before any file is made.
  if (!IsExportFormatBuilt(format)) RaiseError(1227, static_cast<long>(format));
  if (IsPdfFormat(format)) {
    // The PDF export replaces the file safely and tells its own failures.
    return picture_ && picture_->ExportPdf(path, format == 209, GraphSaveSettings().colourMode,
                                           GraphSaveSettings().suppress, reason);
  }
  std::string systemReason;
  // The format code also decides between text and binary mode. The lambda fills reason directly
  // when the drawing device explains its failure.
  const WriteOutcome outcome = WriteReplacing(
      path, IsBinaryFileCode(format) != 0,
      [&](std::FILE* file, const std::string&) {
        // A drawing device's own reason (no raster module, an image too
        // large) says more than the system's error code.
        std::string why;
        const WriteOutcome written = ExportAs(file, format, why);
        if (written == WriteOutcome::kFailed && !why.empty()) reason = ": " + why;
        return written;
      },
      systemReason);
  // The system's reason is used only when the device gave none.
  if (outcome == WriteOutcome::kFailed && reason.empty()) reason = systemReason;
  return outcome == WriteOutcome::kWritten;
}

bool SaveGraphToNumberedFile(GraphContent& window, std::string& path, std::string& reason) {
  GraphSaving& saving = GraphSaveSettings();
  const int format = saving.fileFormat;
  // Checked before the counter moves, so a refused format uses up no number.
  if (!GraphContent::IsExportFormatBuilt(format)) RaiseError(1227, static_cast<long>(format));
  // The number is taken before the write, so a failed save still uses it and the next graph gets
  // the following one.
  const int number = saving.nextNumber++;
  path = NumberedPath(number);
  // A template without * names one file: each graph replaces the last.
  if (++saving.savedUnderPattern == 2 && saving.savePattern.find('*') == std::string::npos)
    ReportWarning(3432, static_cast<long>(number), path, saving.savePattern, StarredPattern(saving.savePattern));
  return window.SaveToPath(path, format, reason);
}

// Lists the text codes; any code not listed, known or not, counts as binary. Of the export
// formats, 202 to 205 are text.
int IsBinaryFileCode(int code) {
  switch (code) {
    case 2: case 3: case 4: case 121: case 122: case 123: case 124: case 129: case 130:
    case 202: case 203: case 204: case 205: case 304: case 306:
      return 0;
    default:
      return 1;
  }
}

// Passing null turns off the copy to the plot unit.
void SetGraphPlotWriter(GraphPlotWriter writer) { State().plotWriter = writer; }

// State() is built on first use, so this can be called before any graph exists. With null,
// PrintGraph reports that there is no printer.
ZOLT_START_UP_CODE void SetGraphPrintFunction(GraphPrintFunction print) { State().print = print; }
