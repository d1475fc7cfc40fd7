#pragma once
// A test list document: the items' values shown as "value\tvalue*7\t
// value^2" in three tab-stop columns (the first left-aligned, the others
// right-aligned), with a title line when asked; value 1 has a second line
// "second line". Its view is the client area; its paint asks only for the
// rows that meet the update rectangle.
#include <string>

#include "gui/framework/document.h"
#include "gui/framework/select_list.h"

class ListDocument : public EDocument, public ESelectList {
 public:
  ListDocument(WindowHost& host, EList* list, int flags, int titled)
      : EWindow(host), EDocument(host), ESelectList(flags, list), titled_(titled) {
    AddTabStop(10, 0, 'M');
    AddTabStop(8, 1, '0');
    AddTabStop(12, 1, '0');
    SetTitleFromPath("List");
  }
  void OnResize() override {
    const ZoneRect r = GetZoneRect();
    SetListRect(r.top, r.left, r.bottom, r.right);
  }
  void OnVScroll(int code, int position) override { VViewScroll::OnScrollCode(code, position); }
  void Redraw() override { ESelectList::Redraw(); }
  int GetTitleHeight() override { return titled_ ? LineHeight() : 0; }
  void GetTitleText(std::string& text) override { text = "Name\tValue\tSquare"; }
  int FormatItem(EList::Value value, std::string& text) override {
    text = std::to_string(value) + "\t" + std::to_string(value * 7) + "\t" + std::to_string(value * value);
    if (value == 1) text += "\nsecond line";
    return 1;
  }

 private:
  int titled_;
};
