#pragma once
// Edit boxes and push buttons on Qt: a QLineEdit or QPushButton child of a
// document's surface (or of a dialog's control surface), with a window id
// from the window system's table.
#include "platform/edit_boxes.h"
#include "platform/qt/qt_dialogs.h"

namespace platform {

class QtEditBoxes : public EditBoxes {
 public:
  explicit QtEditBoxes(QtWindowTable& table) : table_(table) {}

  WindowId CreateEditBox(WindowId parent, const Rect& rect, bool bordered, int maxLength,
                         EditBoxHandler* handler) override;
  WindowId CreatePushButton(WindowId parent, const Rect& rect, const std::string& caption,
                            EditBoxHandler* handler) override;
  void DestroyControl(WindowId control) override;
  void PlaceControl(WindowId control, const Rect& rect) override;
  void ShowControl(WindowId control, bool show) override;
  void FocusControl(WindowId control) override;
  void SetControlFont(WindowId control, const PainterFont& font) override;
  void SetEditText(WindowId box, const std::string& text) override;
  std::string EditText(WindowId box) const override;
  bool IsEditModified(WindowId box) const override;
  void SetEditModified(WindowId box, bool modified) override;
  void SelectEditText(WindowId box, int start, int end) override;
  void ReplaceEditSelection(WindowId box, const std::string& text) override;

 private:
  QWidget* ParentWidget(WindowId parent) const;
  QtWindowTable& table_;
};

}  // namespace platform
