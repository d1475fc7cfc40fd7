#pragma once
// The graph window: the document a graph is shown in. It is made, titled
// and sized when a graphics instruction's graph begins (or by Open Graph)
// and takes the graph (GraphContent) when the graph is finished; it paints
// the picture over its client area and offers the graph's commands: Save
// and Export in the graph formats, Print, Copy, keeping the proportions
// and colour or black and white.
#include <memory>
#include <string>

#include "core/app/window_requests.h"
#include "graphics/devices/graph_export.h"
#include "gui/framework/document.h"

class GraphContent;

class EGraphWindow : public virtual EDocument {
 public:
  // The toolbar's buttons.
  enum Button { kSaveButton = 1, kPrintButton = 2, kCopyButton = 3, kProportionsButton = 4, kColourButton = 5 };
  // The notice that closes every graph window.
  static constexpr int kCloseGraphsNotice = 1024;
  // The file types of Save, Save As and Export, in the dialog's order.
  static constexpr int kSaveTypes[] = {201, 203, 202, 209, 210, 206, 211, 0};

  // Titled; with both sizes nonzero its client area is width by height
  // inches.
  EGraphWindow(WindowHost& host, const std::string& title, double width, double height);
  // Empty, for Open Graph.
  explicit EGraphWindow(WindowHost& host);

  // The finished graph; the window keeps it from now on (none: the window
  // shows nothing until its next graph).
  void TakeGraph(std::unique_ptr<GraphWindowContent> graph);
  const GraphWindowContent* Graph() const { return graph_.get(); }
  GraphContent* Content() const;
  // The client area the graph is drawn over.
  GraphArea DrawnArea();

  // The format Save preselects and remembers: the GRAPHFORMAT setting,
  // 201 until the program sets it.
  static int& RememberedSaveFormat();

  void Redraw() override;
  void OnResize() override;
  int DoToolbarCommand(int button) override;
  void OnAppNotify(int code, int argument) override;
  int ShowContextMenu(int x, int y) override;
  // "Open Graph" on ZGF files; 1 when a graph file was loaded.
  int OpenWithDialog() override;
  // The window shows the ZGF file; 0 (after an alert) when it cannot be
  // read or is not a graph file.
  int LoadFile(const std::string& path);
  int Save() override { return SaveWithDialog(); }
  int SaveAs() override { return SaveWithDialog(); }
  int Export() override { return SaveWithDialog(); }
  void Print() override;
  void ShowProperties() override;
  void Copy() override;
  int ChangeLayout() override;
  int GetHelpTopic(int* context, const char** topic) override;
  void OnActivate() override;
  void UpdateDocumentMenus() override;
  int GetWindowKind(ToolbarButton** buttons, const char** name) override;
  void RefreshContent() override;
  // Graph windows stay usable while instructions run.
  int IsBusy() override { return 0; }

 private:
  // "Save Graph As" on the Save types; 1 when the file was written.
  int SaveWithDialog();
  // The toolbar's two state buttons follow the picture; pushed at once
  // when this window is the active one.
  void RefreshToolbarState();

  std::unique_ptr<GraphWindowContent> graph_;
};

// A graph window on a ZGF file chosen in "Open Graph"; null (no window)
// when cancelled or not a graph file.
EGraphWindow* OpenGraphWithDialog(WindowHost& host);
// A graph window on the ZGF file, active; null when it cannot be shown.
EGraphWindow* OpenGraphFileWindow(WindowHost& host, const std::string& path);
