#pragma once
// The formats the Import and Export menus move series in: each menu item
// with its format code, and each code with the name of the unit that
// carries the file and the mode it is opened in.
#include <span>

enum class TransferDirection { kImport, kExport };

struct TransferMenuItem {
  int id;
  const char* text;  // the menu text with its access key
  int code;          // the reader's or writer's format code
  TransferDirection direction;
  int otherCode = 0;  // a second format its file dialog offers, chosen by its type; 0 none
};

struct TransferFormat {
  int code;
  const char* name;        // for messages
  const char* importUnit;  // null: nothing imports the format
  int importMode;
  const char* exportUnit;  // null: the format is not exported through a unit
  int exportMode;
};

// Both menus' items, Import first, each menu in its order.
std::span<const TransferMenuItem> TransferMenuItems();
// The item of a command id; null when the id is no Import or Export item.
const TransferMenuItem* FindTransferMenuItem(int id);
// The format of a code; null for a code neither menu uses.
const TransferFormat* FindTransferFormat(int code);
