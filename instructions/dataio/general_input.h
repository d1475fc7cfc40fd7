#pragma once
// Reading values into variables item by item through a table reader's
// item interface: INPUT and READ. Scalars take one item each; arrays take
// their elements in the order the reading mode lays them out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ETableRead;
class MATRIX;

// A variable named by a parameter: its type and its storage.
struct InputVariable {
  std::string name;
  int typeId = 0;
  void* object = nullptr;
};

class GeneralInput {
 public:
  enum Mode : int {
    kBinary = 0,    // array elements in storage order
    kFreeText = 1,  // elements run on across lines
    kLines = 2,     // each matrix row starts a new line
    // Each variable is the file's matrix of its own name (a sheet of the
    // reader): an array is dimensioned from it, a scalar takes a 1 by 1.
    kNamedMatrices = 3,
  };
  // Variable-length reading: off, every value left, the values of one line.
  enum Varying : int { kFixed = 0, kAllValues = 1, kOneLine = 2 };

  GeneralInput(ETableRead& reader, int mode, const char* instruction)
      : reader_(reader), mode_(mode), instruction_(instruction) {}

  // Reads every variable in turn, then moves to the next line. A value
  // that cannot be read is error 1839 with its position (from 0), or,
  // failing quietly, the result 0.
  int ReadAll(const std::vector<InputVariable>& variables, bool quiet, int varying);
  // One value of the type into its storage: 0 read, -1 the end of the line
  // (only when stopping there), -2 the end of the data. Error 1847 for a
  // type that cannot be read.
  int ReadValue(void* destination, int typeId, bool stopAtLineEnd);
  // Every element of the dimensioned array in the mode's order: 0 when all
  // were read, else the code of the item that failed.
  int ReadArrayValues(MATRIX& array);

 private:
  // Named matrices: selects and loads the matrix of the name (error 1851
  // when the file has none); its rows and columns.
  void SelectMatrixNamed(const std::string& name, int& rows, int& cols);
  // The same for an array, which is dimensioned to the matrix.
  void SelectNamedMatrix(MATRIX& array);
  // Named matrices: a SYMMETRIC array keeps the lower triangle of the
  // file's matrix; an upper triangle that differs from it is told (3360,
  // its first difference) rather than lost unsaid.
  void WarnAboutUpperTriangle(MATRIX& array, std::int32_t rows);

  // The one vector, dimensioned to the number of values read.
  void ReadVariable(const std::vector<InputVariable>& variables, int varying);

  ETableRead& reader_;
  int mode_;
  const char* instruction_;
};

// The variable a parameter (from 1) names, made as a REAL when the name is
// new; error 111 for a text that names no variable.
InputVariable InputVariableOfParameter(int k);
// A LABEL value of the text's first 16 characters, blank-padded.
void StoreLabelValue(void* destination, const char* text, std::size_t length);
// The variables of the parameters given, in order.
std::vector<InputVariable> ParameterVariables();
