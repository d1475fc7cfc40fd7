/*
 * Shows one graph in a document window, scaled to the client area, and runs the graph's commands
 * on it. A graph comes in through TakeGraph, either from LoadFile or from whoever built it, and
 * replaces the one held before; Redraw then plays its picture. The commands reach the graph
 * through Content and do nothing to it when that is null. Changes of colour or proportions update
 * the toolbar's state buttons and ask for a repaint.
 */
#include "gui/graph/graph_document.h"

#include <cstdio>

#include "core/text/disk_file.h"
#include "graphics/devices/wmf_player.h"
#include "graphics/window/graph_content.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/file_dialogs.h"
#include "core/messages/numbered_alert.h"
#include "gui/framework/popup_menu.h"
#include "gui/framework/toolbar.h"
#include "gui/twod/document_menus.h"
#include "gui/window_dialogs/properties_dialog.h"
#include "platform/window_system.h"

namespace {

constexpr int kZgfType = 201;
constexpr int kOpenTypes[] = {kZgfType, 0};
// A graph file that cannot be read or written.
constexpr int kGraphFileMessage = 1803;
constexpr int kPrintFailedMessage = 1228;
// Pictures by id (gui/framework/toolbar_pictures.cpp): the state buttons show what
// a press does, their alternates the other way back.
constexpr int kSavePicture = 121, kPrintPicture = 131, kCopyPicture = 104;
constexpr int kFreezePicture = 4002, kFreePicture = 4001, kPatternsPicture = 4003, kColourPicture = 4004;

// Shared by the graph windows and handed out by GetWindowKind as a bare pointer without a count,
// so the entry with button -1 has to stay last.
ToolbarButton graphToolbar[] = {
    {kSavePicture, 0, EGraphWindow::kSaveButton},
    {kPrintPicture, 0, EGraphWindow::kPrintButton},
    {kCopyPicture, 0, EGraphWindow::kCopyButton},
    {0, 0, 0},
    {kFreezePicture, kFreePicture, EGraphWindow::kProportionsButton},
    {kPatternsPicture, kColourPicture, EGraphWindow::kColourButton},
    {0, 0, -1},
};

constexpr const char* kWindowKindName = "Graph";
constexpr const char* kHelpTopic = "graphwindows";
constexpr int kGraphWindowHelpContext = 1400;
constexpr const char* kShowColourText = "Show As Color";
constexpr const char* kShowPatternsText = "Show As B+W";
// The refresh mode that pushes only the buttons that changed.
constexpr int kRefreshChanged = 2;

// Also false without a graph or picture, so an empty window's menu reads "Show As Color".
bool InColour(GraphContent* graph) { return graph && graph->Picture() && graph->Picture()->Colour() != 0; }

}  // namespace

EGraphWindow::EGraphWindow(WindowHost& host, const std::string& title, double width, double height)
    : EGraphWindow(host) {
  // The delegated constructor has already made the window, so it can be titled and sized here. If
  // either size is zero, it keeps the size it was made with.
  SetTitleFromPathAndMarkMenus(title);
  if (width != 0 && height != 0) SizeClientInInches(width, height);
}

EGraphWindow::EGraphWindow(WindowHost& host) : EWindow(host), EDocument(host) {
  // The graph is scaled to the client area: nothing scrolls.
  if (platform::WindowSystem* system = host.System()) {
    system->ShowScrollBar(GetFrameWindow(), platform::ScrollBar::kHorizontal, false);
    system->ShowScrollBar(GetFrameWindow(), platform::ScrollBar::kVertical, false);
  }
}

// One value for all graph windows, returned by reference so that a setting can be written into it.
int& EGraphWindow::RememberedSaveFormat() {
  static int format = kZgfType;
  return format;
}

// The window holds its graph by the general content type; the cast gives null for an empty window
// and for content that is not a GraphContent.
GraphContent* EGraphWindow::Content() const { return dynamic_cast<GraphContent*>(graph_.get()); }

void EGraphWindow::TakeGraph(std::unique_ptr<GraphWindowContent> graph) {
  // The move frees the previous graph. Given none, the state buttons keep their last look, because
  // RefreshContent returns early without a picture.
  graph_ = std::move(graph);
  RefreshToolbarState();
  InvalidateAll();
}

GraphArea EGraphWindow::DrawnArea() {
  const ZoneRect client = GetZoneRect();
  return {client.right - client.left, client.bottom - client.top};
}

void EGraphWindow::Redraw() {
  Painter* painter = AcquireDC();
  if (!painter) return;
  const GraphArea area = DrawnArea();
  // White goes down first, so an empty window is blank and nothing of an earlier picture remains.
  painter->SetBrush({0xFFFFFFFF});
  painter->FillRectangle(0, 0, area.width, area.height);
  GraphContent* graph = Content();
  if (graph && graph->Picture() && area.width > 0 && area.height > 0) {
    // The clip keeps the picture's drawing inside the client area. It is cleared again before the
    // painter is given back.
    painter->SetClipRectangle(0, 0, area.width, area.height);
    WMFScreen player(*painter);
    player.Attach(graph->Picture());
    player.SetupGraphics(0, 0, area.width, area.height);
    player.Play(0);
    player.Release();
    painter->ClearClip();
  }
  ReleaseDC();
}

void EGraphWindow::OnResize() {
  // The rectangle is in the zone's order, bottom before right: a client area 300 wide and 200 high
  // is passed as 0, 0, 200, 300.
  const GraphArea area = DrawnArea();
  HViewScroll::SetViewRect(0, 0, area.height, area.width);
  VViewScroll::SetViewRect(0, 0, area.height, area.width);
  RepaintIfCreated();
}

// Returns 1 for a button of this window, even when there was no graph to act on, and 0 for an
// unknown one.
int EGraphWindow::DoToolbarCommand(int button) {
  switch (button) {
    case kSaveButton:
      SaveAs();
      return 1;
    case kPrintButton:
      Print();
      return 1;
    case kCopyButton:
      Copy();
      return 1;
    case kProportionsButton:
      if (GraphContent* graph = Content()) graph->ToggleProportions(DrawnArea());
      RefreshToolbarState();
      InvalidateAll();
      return 1;
    case kColourButton:
      ChangeLayout();
      return 1;
    default:
      return 0;
  }
}

void EGraphWindow::OnAppNotify(int code, int argument) {
  // Handled entirely here; the notice is not passed on to EDocument once the window has been told
  // to close.
  if (code == kCloseGraphsNotice) {
    Close();
    return;
  }
  EDocument::OnAppNotify(code, argument);
}

int EGraphWindow::ShowContextMenu(int x, int y) {
  PopupMenu menu(Host());
  menu.Append("Copy", command::kCopy, true);
  menu.Append("Print", command::kPrint, true);
  menu.Append("Export", command::kExport, true);
  // The text names what the command will do next, not the present state.
  menu.Append(InColour(Content()) ? kShowPatternsText : kShowColourText, command::kChangeLayout, true);
  const ZonePoint p = ZonePointToClient(x, y);
  return menu.Show(p.x, p.y, GetFrameWindow());
}

int EGraphWindow::OpenWithDialog() {
  std::string path;
  // A negative result means no file was chosen, and the window is left as it was.
  if (ChooseFileName(path, "Open Graph", {std::begin(kOpenTypes), std::end(kOpenTypes)}, kZgfType, 0) < 0) return 0;
  return LoadFile(path);
}

int EGraphWindow::LoadFile(const std::string& path) {
  std::FILE* file = OpenDiskFile(path.c_str(), kFileBinary);
  if (!file) {
    ShowNumberedAlert(kGraphFileMessage, path, std::string(": ") + FileErrorText());
    return 0;
  }
  auto graph = std::make_unique<GraphContent>();
  // The picture owns the file from here on.
  if (!graph->LoadPictureFile(file, path)) return 0;
  // The title must be read before the move below, which leaves the local pointer null.
  SetTitleFromPathAndMarkMenus(graph->Title());
  TakeGraph(std::move(graph));
  return 1;
}

int EGraphWindow::SaveWithDialog() {
  GraphContent* graph = Content();
  if (!graph || !graph->Picture()) return 0;
  std::string path;
  if (ChooseFileName(path, "Save Graph As", {std::begin(kSaveTypes), std::end(kSaveTypes)}, RememberedSaveFormat(),
                     kFileWrite) < 0)
    return 0;
  const int format = GetLastFileType();
  // Remembered as soon as the dialog is accepted, even if the write below then fails.
  RememberedSaveFormat() = format;
  std::string reason;
  if (graph->SaveToPath(path, format, reason)) return 1;
  // An empty reason means failure without an alert; the caller still gets 0. Print treats its
  // reason the same way.
  if (!reason.empty()) ShowNumberedAlert(kGraphFileMessage, path, reason);
  return 0;
}

void EGraphWindow::Print() {
  GraphContent* graph = Content();
  if (!graph) return;
  std::string reason;
  if (!graph->PrintGraph(reason) && !reason.empty()) ShowNumberedAlert(kPrintFailedMessage, GetName(), reason);
}

void EGraphWindow::ShowProperties() { RunPropertiesDialog(Host(), GetName().c_str(), "Graph", nullptr); }

void EGraphWindow::Copy() {
  GraphContent* graph = Content();
  platform::WindowSystem* system = Host().System();
  // The present client size goes along, so the copy is made for the area the graph is drawn over
  // on screen.
  if (graph && system) graph->CopyToClipboard(system->SystemClipboard(), DrawnArea());
}

int EGraphWindow::ChangeLayout() {
  GraphContent* graph = Content();
  if (!graph || !graph->Picture()) return 0;
  graph->ToggleColour();
  RefreshToolbarState();
  // The menu command's label depends on the colour state, so UpdateDocumentMenus has to set it
  // again.
  SetMenusStale();
  InvalidateAll();
  return 1;
}

int EGraphWindow::GetHelpTopic(int* context, const char** topic) {
  *context = kGraphWindowHelpContext;
  *topic = kHelpTopic;
  return 1;
}

void EGraphWindow::OnActivate() {
  if (Content()) RefreshToolbarState();
}

void EGraphWindow::UpdateDocumentMenus() {
  WindowHost& host = Host();
  // File/Open stays as the program sets it: the Open command's dialog
  // offers graph files itself.
  for (int id : {command::kNewTextWindow, command::kClose, command::kSave, command::kSaveAs, command::kExport,
                 command::kPrint, command::kProperties, command::kCopy, command::kChangeLayout})
    EnableDocumentCommand(host, id, true);
  for (int id : {command::kCut, command::kCopySpecial, command::kDelete, command::kPaste, command::kSelectAll,
                 command::kFind, command::kFindNext, command::kReplace})
    EnableDocumentCommand(host, id, false);
  // Walks the ids as one run of numbers, so an id added between these two would be disabled here
  // as well.
  for (int id = command::kViewTimeSeriesGraph; id <= command::kViewDataTable; ++id) EnableDocumentCommand(host, id, false);
  RelabelDocumentCommand(host, command::kChangeLayout, InColour(Content()) ? kShowPatternsText : kShowColourText);
}

int EGraphWindow::GetWindowKind(ToolbarButton** buttons, const char** name) {
  *buttons = graphToolbar;
  *name = kWindowKindName;
  return 1;
}

// Sets the two state buttons from the picture. One in colour shows kPatternsPicture, since a press
// leads to black and white; one in black and white shows the alternate, kColourPicture.
void EGraphWindow::RefreshContent() {
  ToolbarButtonSet* set = ButtonSet();
  GraphContent* graph = Content();
  if (!set || !graph || !graph->Picture()) return;
  set->SetAlternate(kProportionsButton, graph->Picture()->HasSize());
  set->SetAlternate(kColourButton, !InColour(graph));
}

void EGraphWindow::RefreshToolbarState() {
  RefreshContent();
  // The window's own button set is updated above in either case, but the host's toolbar is
  // refreshed only for the active document.
  if (Host().Documents().GetActiveDocument() != this) return;
  if (DocumentToolbar* toolbar = Host().Toolbar()) toolbar->RefreshButtons(kRefreshChanged);
}

namespace {

// A new window filled by `load`; none when that fails.
template <class Load>
EGraphWindow* OpenGraphWindowBy(WindowHost& host, Load load) {
  // The window has to exist first because load fills it. When load fails it must be closed, or an
  // empty window would stay open.
  auto* window = new EGraphWindow(host);
  if (!load(*window)) {
    window->CloseWithoutPrompt();
    return nullptr;
  }
  window->Activate();
  return window;
}

}  // namespace

EGraphWindow* OpenGraphWithDialog(WindowHost& host) {
  return OpenGraphWindowBy(host, [](EGraphWindow& w) { return w.OpenWithDialog(); });
}

EGraphWindow* OpenGraphFileWindow(WindowHost& host, const std::string& path) {
  return OpenGraphWindowBy(host, [&](EGraphWindow& w) { return w.LoadFile(path); });
}
