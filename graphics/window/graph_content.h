#pragma once
// The graph of a graph window: it owns the builder while a graph is being
// built and the picture afterwards, hands finished graphs to the PLOT
// unit, the printer and numbered graph files, and opens ZGF files. The
// window that shows it is asked for through the window requests: made when
// the graph begins, handed the finished graph (a batch run has none).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/app/window_requests.h"
#include "core/io/replacing_write.h"
#include "graphics/builder/graph_builder.h"
#include "graphics/devices/graph_export.h"
#include "graphics/picture/zgf_picture.h"

namespace platform {
class Clipboard;
}

class GraphContent;
GraphContent* OpenGraphWindow(int rotated, const char* title, double width, double height);

class GraphContent : public GraphWindowContent {
 public:
  GraphContent() = default;
  GraphContent(const GraphContent&) = delete;
  GraphContent& operator=(const GraphContent&) = delete;

  // A new builder with the sizes; the header written.
  void StartBuilder(double width, double height);
  // Ends the stream and makes it the picture; then printing, the numbered
  // file, and the graph goes to its window (this object with it: the
  // caller uses it no more).
  void FinishGraph();
  // Records 25 and 1, and the bytes to the PLOT unit.
  void FinishStream();
  void AttachBuiltPicture();
  // The bytes built so far to the PLOT unit.
  void CopyBuiltToPlotUnit();
  // The window shows the ZGF file (owned from now); 0 and the alert "File
  // is not ZGF format" when its first bytes are not the magic.
  int LoadPictureFile(std::FILE* file, const std::string& path);
  // Writes the picture to an open file in a graph format; error 1227 for
  // a format whose writer is not built yet or that needs no open file
  // (PDF). kReported when a numbered warning told why nothing was written.
  // A device that fails for a reason of its own sets `reason`.
  WriteOutcome ExportAs(std::FILE* file, int format, std::string& reason);
  static bool IsExportFormatBuilt(int format);
  // Writes the picture to the file at `path` in a graph format, the file
  // replaced only once whole (error 1227 for a format without its
  // writer). False, with the reason for message 1803, when it was not
  // written; an empty reason when a warning told why already.
  bool SaveToPath(const std::string& path, int format, std::string& reason);
  // Printed by the graph printer the application installs: false, with
  // the reason (empty when the person cancelled), when it was not.
  bool PrintGraph(std::string& reason);
  // The same, a failure told by warning 1228 and the run goes on.
  void Print();
  // The graph on the clipboard: a PNG image of the graph area and the
  // metafile, both drawn in the export colour mode. 0, after the alert
  // "ClipBoard is opened by another application!", when the clipboard
  // cannot be had (it keeps what it held).
  int CopyToClipboard(platform::Clipboard& clipboard, const GraphArea& area);
  // Colour and black and white in turn.
  void ToggleColour();
  // Keeping the proportions in turn: when kept, the graph area of the
  // window (pixels at 96 an inch) becomes the picture's size.
  void ToggleProportions(const GraphArea& area);

  GraphBuilder* Builder() { return builder_.get(); }
  ZGFPicture* Picture() { return picture_.get(); }
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  bool Loaded() const { return loaded_; }
  bool Sized() const { return sized_; }
  void SetSized() { sized_ = true; }
  static void DiscardUnfinished();
  // The number the window requests gave the window showing this graph (0:
  // none).
  int Window() const { return window_; }

 private:
  friend GraphContent* OpenGraphWindow(int rotated, const char* title, double width, double height);

  std::unique_ptr<ZGFPicture> picture_;
  std::unique_ptr<GraphBuilder> builder_;
  std::string title_;
  bool loaded_ = false;
  bool sized_ = false;
  int window_ = 0;
};

// Makes the window a graph is built in (or takes the current one again)
// and starts its stream with the header and record 5. A null title numbers
// the window from the title base name.
GraphContent* OpenGraphWindow(int rotated, const char* title, double width, double height);
// The window being built, or null.
GraphContent* CurrentGraphWindow();
// Error recovery and END: the window being built is dropped unfinished
// (its window goes).
void ReleaseCurrentGraphWindow();
// Saves the window's picture under the next number of the template, its
// path in `path`; false when it was not written, with the reason for
// message 1803 (empty when a warning told why).
bool SaveGraphToNumberedFile(GraphContent& window, std::string& path, std::string& reason);
// 0 for the file codes written in text mode, 1 for the others.
int IsBinaryFileCode(int code);

// Finished graphs go to the PLOT unit through this writer, which the
// application installs at start-up.
using GraphPlotWriter = void (*)(const std::uint8_t* bytes, std::size_t count);
void SetGraphPlotWriter(GraphPlotWriter writer);

// Graphs are printed through this function, which the application
// installs with its graph printer: false, with the reason (empty when the
// person cancelled), when the graph was not printed.
using GraphPrintFunction = bool (*)(GraphContent& graph, std::string& reason);
void SetGraphPrintFunction(GraphPrintFunction print);
