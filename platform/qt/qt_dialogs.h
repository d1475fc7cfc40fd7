#pragma once
// Template dialogs on Qt: a QDialog holding absolutely placed widgets, the
// custom controls as surfaces. The dialogs and their surfaces take window
// ids from the window system's table.
#include <QWidget>
#include <map>

#include "platform/dialogs.h"
#include "platform/qt/qt_surface_widget.h"

namespace platform {

// What the dialogs need of the window system that holds them, their
// surfaces' host among it.
class QtWindowTable : public SurfaceHost {
 public:
  virtual WindowId AddWindow(QWidget* widget) = 0;
  virtual void RemoveWindow(WindowId id) = 0;
  virtual QWidget* FindWindow(WindowId id) const = 0;
  virtual PendingWork* Work() const = 0;
  virtual TextMeasurer& Measurer() = 0;
};

class QtDialogWindow;

class QtDialogs : public DialogSystem {
 public:
  explicit QtDialogs(QtWindowTable& table) : table_(table) {}

  int RunModal(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler) override;
  WindowId CreateModeless(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler) override;
  void EndDialog(WindowId dialog, int result) override;
  Rect DialogRect(WindowId dialog) const override;
  void MoveDialog(WindowId dialog, int x, int y) override;
  void ResizeDialog(WindowId dialog, int width, int height) override;
  DialogBaseUnits BaseUnits(WindowId dialog) const override;
  Rect ControlRect(WindowId dialog, int id) const override;
  void MoveControl(WindowId dialog, int id, const Rect& pixels) override;
  int TextWidth(WindowId dialog, const std::string& text) const override;
  void SetText(WindowId dialog, int id, const std::string& text) override;
  std::string Text(WindowId dialog, int id) const override;
  void SetCheck(WindowId dialog, int id, bool checked) override;
  bool IsChecked(WindowId dialog, int id) const override;
  void EnableControl(WindowId dialog, int id, bool enabled) override;
  void ShowControl(WindowId dialog, int id, bool shown) override;
  void FocusControl(WindowId dialog, int id) override;
  void SelectText(WindowId dialog, int id, int start, int end) override;
  void AddItem(WindowId dialog, int id, const std::string& text) override;
  void AddItems(WindowId dialog, int id, const std::vector<std::string>& texts) override;
  void ClearItems(WindowId dialog, int id) override;
  int ItemCount(WindowId dialog, int id) const override;
  std::string ItemText(WindowId dialog, int id, int index) const override;
  void SelectItem(WindowId dialog, int id, int index) override;
  int Selection(WindowId dialog, int id) const override;
  void SetRange(WindowId dialog, int id, int minimum, int maximum) override;
  void SetPosition(WindowId dialog, int id, int position) override;
  int Position(WindowId dialog, int id) const override;
  void SetTimer(WindowId dialog, int timerId, int milliseconds) override;
  void KillTimer(WindowId dialog, int timerId) override;
  WindowId ControlWindow(WindowId dialog, int id) const override;
  void BindSurface(WindowId control, WindowHandler* handler) override;
  WindowId PaintControlItself(WindowId dialog, int id) override;
  void FocusNextControl(WindowId dialog, bool previous) override;

  // The window system's DestroyWindow of a window: for a dialog the
  // handler hears it; true when the window is a modal dialog, which its
  // run ends (cancelled) and deletes.
  static bool Destroy(QWidget* widget);

 private:
  QtDialogWindow* Make(WindowId owner, const DialogTemplate& dialog, DialogHandler* handler, bool modal);
  QtDialogWindow* Find(WindowId dialog) const;
  QWidget* Control(WindowId dialog, int id) const;
  QtWindowTable& table_;
};

}  // namespace platform
