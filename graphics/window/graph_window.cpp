#include "graphics/window/graph_window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/app/framework_hooks.h"
#include "core/io/durable_file.h"
#include "core/io/unit_settings.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/paths.h"
#include "graphics/devices/graph_export.h"
#include "graphics/settings/graph_settings.h"
#include "graphics/window/graph_save_settings.h"

namespace {

constexpr int kZgfFormat = 201;
constexpr int kMetafileFormat = 206;
constexpr int kPngFormat = 211;

struct WindowState {
  std::unique_ptr<EGraphDoc> current;
  std::string titleBase = "Graph";
  int titleCounter = 1;
  GraphPlotWriter plotWriter = nullptr;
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
  if (folder.empty() || (!name.empty() && name[0] == '/')) return name;
  return BuildPath(name, folder, -1);
}

// Writes the picture into a new file beside `path` and renames it over
// the path once it is complete and synced, so a crash leaves the old file
// or the new one, never part of one. Empty on success, else the reason.
std::string WriteReplacing(EGraphDoc& window, const std::string& path, int format) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return SystemReason(errno);
  // The permissions a file made anew would have.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::FILE* file = fdopen(fd, IsBinaryFileCode(format) ? "wb" : "w");
  if (!file) {
    const int error = errno;
    close(fd);
    RemoveFile(temporary);
    return SystemReason(error);
  }
  // A writer that fails without a reason of its own must not report an
  // earlier call's.
  errno = 0;
  bool ok = window.ExportAs(file, format) && std::fflush(file) == 0 && SyncFile(fd);
  int error = ok ? 0 : (errno ? errno : EIO);
  if (std::fclose(file) != 0 && ok) ok = false, error = errno;
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false, error = errno;
  if (!ok) {
    RemoveFile(temporary);
    return SystemReason(error);
  }
  SyncFolderOf(path);
  return {};
}

}  // namespace

void EGraphDoc::StartBuilder(double width, double height) {
  builder_ = std::make_unique<GraphBuilder>(width, height);
  builder_->WriteHeader(width, height);
}

void EGraphDoc::FinishStream() {
  builder_->AppendOpcode(25);
  builder_->AppendOpcode(1);
  CopyBuiltToPlotUnit();
}

void EGraphDoc::CopyBuiltToPlotUnit() {
  if (builder_ && State().plotWriter) State().plotWriter(builder_->Bytes().data(), builder_->Bytes().size());
}

void EGraphDoc::AttachBuiltPicture() {
  picture_ = std::make_unique<PictureMem>(builder_->TakeBytes(), PictureColour());
  builder_.reset();
  // The header gives the picture its proportions.
  long position = 0;
  picture_->ReadHeader(position);
  loaded_ = true;
}

void EGraphDoc::FinishGraph() {
  FinishStream();
  AttachBuiltPicture();
  GraphSaving& saving = GraphSaveSettings();
  if (saving.print) Print();
  if (saving.fileFormat != 0) SaveGraphToNumberedFile(*this);
  // Without a screen nothing shows a finished window: once the PLOT unit,
  // the printer and the numbered file have it, it goes.
  if (State().current.get() == this) State().current.reset();
}

int EGraphDoc::LoadPictureFile(std::FILE* file, const std::string& path) {
  picture_ = std::make_unique<PictureFile>(file, PictureColour());
  long position = 0;
  if (!picture_->ReadHeader(position)) {
    AlertHook("File is not ZGF format");
    return 0;
  }
  std::string name;
  SplitPath(nullptr, path, &name, 1);
  title_ = name;
  loaded_ = true;
  return 1;
}

bool EGraphDoc::ExportAs(std::FILE* file, int format) {
  if (!picture_ || !IsExportFormatBuilt(format)) return false;
  if (format == kZgfFormat) return picture_->SaveToFile(file);
  const GraphSaving& saving = GraphSaveSettings();
  const GraphArea area = ExportArea(*picture_);
  std::string reason;
  const bool ok = format == kPngFormat
                      ? ExportPng(*picture_, area, file, saving.colourMode, saving.suppress, reason)
                      : ExportMetafile(*picture_, area, file, saving.colourMode, saving.suppress, reason);
  if (!ok) errno = EIO;
  return ok;
}

bool EGraphDoc::IsExportFormatBuilt(int format) {
  return format == kZgfFormat || format == kMetafileFormat || format == kPngFormat;
}

void EGraphDoc::Print() { ReportWarning(1228, title_); }

void EGraphDoc::DiscardUnfinished() {
  if (State().current && !State().current->loaded_) State().current.reset();
}

EGraphDoc* OpenGraphWindow(int rotated, const char* title, double width, double height) {
  WindowState& state = State();
  if (!state.current) state.current = std::make_unique<EGraphDoc>();
  EGraphDoc& window = *state.current;
  window.picture_.reset();
  window.loaded_ = false;
  if (title) {
    window.title_ = title;
  } else {
    char text[300];
    FormatToBuffer(text, sizeof text, "%s.%02ld", state.titleBase, static_cast<long>(state.titleCounter++));
    window.title_ = text;
  }
  window.StartBuilder(width, height);
  if (width != 0 && height != 0) window.sized_ = true;
  window.builder_->AppendOpcode(5);
  window.builder_->AppendShort(rotated);
  return &window;
}

EGraphDoc* CurrentGraphWindow() { return State().current.get(); }

void ReleaseCurrentGraphWindow() { State().current.reset(); }

void SaveGraphToNumberedFile(EGraphDoc& window) {
  GraphSaving& saving = GraphSaveSettings();
  const int format = saving.fileFormat;
  // A format without its writer is refused before any file is made.
  if (!EGraphDoc::IsExportFormatBuilt(format)) RaiseError(1227, static_cast<long>(format));
  const std::string path = NumberedPath(saving.nextNumber++);
  const std::string failure = WriteReplacing(window, path, format);
  if (!failure.empty()) ReportWarning(1803, path, failure);
}

int IsBinaryFileCode(int code) {
  switch (code) {
    case 2: case 3: case 4: case 121: case 122: case 123: case 124: case 129: case 130:
    case 202: case 203: case 204: case 205: case 304: case 306:
      return 0;
    default:
      return 1;
  }
}

void SetGraphPlotWriter(GraphPlotWriter writer) { State().plotWriter = writer; }
