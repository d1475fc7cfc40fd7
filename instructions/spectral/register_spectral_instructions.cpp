#include "instructions/spectral/spectral_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {

struct Entry {
  int code;
  InstructionHandler handler;
};

constexpr Entry kHandlers[] = {
    {181, ExecuteFRE}, {182, ExecuteFFT}, {183, ExecuteIFT}, {184, ExecuteCAC}, {185, ExecuteCEX},
    {186, ExecuteCLN}, {187, ExecuteCMV}, {188, ExecuteCSQ}, {189, ExecuteCON}, {190, ExecuteCSC},
    {191, ExecuteCSA}, {192, ExecuteFOL}, {193, ExecuteWIN}, {194, ExecuteTAP}, {195, ExecutePOL},
    {196, ExecuteCXT}, {197, ExecuteCUN}, {198, ExecuteCZE}, {199, ExecuteCMA}, {200, ExecuteTRFUNC},
    {201, ExecuteCAD}, {202, ExecuteCSU}, {203, ExecuteCMU}, {204, ExecuteCDI}, {205, ExecuteRTO},
    {206, ExecuteCTO}, {207, ExecuteCCL}, {208, ExecuteCPR},
};

}  // namespace

void RegisterSpectralInstructions() {
  for (const Entry& e : kHandlers) SetInstructionHandler(e.code, e.handler);
}
