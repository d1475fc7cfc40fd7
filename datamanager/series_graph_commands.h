#pragma once
// The Series and Graphics menus: each item with what it does to the
// current data window.
#include <span>

class WindowHost;
class ZOLTFileDocument;

struct SeriesGraphItem {
  int id;
  const char* text;  // the menu text with its access key
  // The command on the data window; null for a setting and for
  // Compact/Expand.
  void (*run)(ZOLTFileDocument& window);
  bool graphics;  // in the Graphics menu, else in Series
  // A setting of the quick graphs, run with or without a data window
  // (instead of `run`); 1 when the person chose OK.
  int (*setting)(WindowHost& host) = nullptr;
};

std::span<const SeriesGraphItem> SeriesGraphItems();
// Null when the id is no Series or Graphics item.
const SeriesGraphItem* FindSeriesGraphItem(int id);

// Runs the item on the window (a setting on the host). Compact/Expand
// has no command (it is always greyed).
void RunSeriesGraphItem(const SeriesGraphItem& item, ZOLTFileDocument* window, WindowHost& host);
