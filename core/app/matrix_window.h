#pragma once
// What a matrix window shows and where its result goes. The matrix-edit
// instruction makes the request on the interpreter's thread after its
// checks; the windows and a run without windows both turn a window's picks
// into the target vector's entries by the rules here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace matrixwindow {
// Array kinds as the type table gives them.
inline constexpr int kVector = 1;
inline constexpr int kRectangular = 2;
inline constexpr int kSymmetric = 3;
inline constexpr int kPacked = 4;
inline constexpr int kMatrix = 5;
// A display window, or how a picking window picks.
enum PickStyle : int { kDisplay = 0, kRows = 1, kOnePerRow = 2, kOnePerColumn = 3, kOneCell = 4 };
// The cell format of a new window and of a bad picture.
inline constexpr const char* kDefaultCellFormat = "%14.7lf";
}  // namespace matrixwindow

// The arrays behind a window: the one shown, which Save writes, and a
// picking window's INTEGER target. A write answers false, writing
// nothing, when its array is gone.
class MatrixWindowArrays {
 public:
  virtual ~MatrixWindowArrays() = default;
  // The shown array dimensioned rows x columns and given the values (at
  // most as many as it holds).
  virtual bool StoreValues(std::int32_t rows, std::int32_t columns, const std::vector<double>& values) = 0;
  // The target dimensioned to entries x 1; an entry of 0 keeps what the
  // dimensioned vector holds there.
  virtual bool StorePicks(const std::vector<std::int32_t>& entries) = 0;
};

struct MatrixWindowRequest {
  std::string title;
  std::string caption;  // lines separated by newlines
  int captionLines = 0;
  std::string cellFormat = matrixwindow::kDefaultCellFormat;
  int kind = matrixwindow::kVector;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  // The array's storage in its own order (column-major, or the lower
  // triangle by rows).
  std::vector<double> values;
  // One per column (row), or empty: numbers are shown.
  std::vector<std::string> columnLabels;
  std::vector<std::string> rowLabels;
  bool editable = true;
  bool waits = false;
  int pickStyle = matrixwindow::kDisplay;
  // The target's entries that preselect cells (INI), else empty.
  std::vector<std::int32_t> initialPicks;
  std::shared_ptr<MatrixWindowArrays> arrays;
};

// The cell format of a PIC picture; the default for a malformed one.
std::string MatrixPictureFormat(std::string picture);
// The cell format of a window over the values: the fixed (or general)
// format chosen for them, with the decimals and width of `format`.
std::string MatrixCellFormatFor(const std::vector<double>& values, const std::string& format);

// The cells (row, column), 0-based, that the initial picks select in a
// rows x columns table; entries outside the table select nothing.
std::vector<std::pair<int, int>> InitialPickCells(int pickStyle, int rows, int columns,
                                                  const std::vector<std::int32_t>& picks);
// The target's entries for the cells selected when the window closes.
std::vector<std::int32_t> PickEntries(int pickStyle, int rows, int columns,
                                      const std::function<bool(int row, int column)>& selected);
// What a picking window closed at once writes: the entries of its initial
// picks.
std::vector<std::int32_t> PickEntriesClosedAtOnce(const MatrixWindowRequest& request);
