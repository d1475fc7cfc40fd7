/*
 * Connects the spectral instructions to the interpreter by pairing each declaration with the
 * function that executes it. The pairs sit in one constant table, and a start-up function walks it
 * and registers them one by one. A new instruction needs its declaration and handler in the shared
 * header and a row in the table.
 */
#include "core/app/start_up_code.h"
#include "instructions/spectral/spectral_instructions.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_declaration.h"

namespace {

struct Entry {
  const InstructionDeclaration* declaration;
  InstructionHandler handler;
};

// The rows hold addresses of declarations, so those objects must outlive registration; they are
// namespace-scope constants.
constexpr Entry kHandlers[] = {
    {&kFreDeclaration, ExecuteFRE}, {&kFftDeclaration, ExecuteFFT}, {&kIftDeclaration, ExecuteIFT},
    {&kCacDeclaration, ExecuteCAC}, {&kCexDeclaration, ExecuteCEX}, {&kClnDeclaration, ExecuteCLN},
    {&kCmvDeclaration, ExecuteCMV}, {&kCsqDeclaration, ExecuteCSQ}, {&kConDeclaration, ExecuteCON},
    {&kCscDeclaration, ExecuteCSC}, {&kCsaDeclaration, ExecuteCSA}, {&kFolDeclaration, ExecuteFOL},
    {&kWinDeclaration, ExecuteWIN}, {&kTapDeclaration, ExecuteTAP}, {&kPolDeclaration, ExecutePOL},
    {&kCxtDeclaration, ExecuteCXT}, {&kCunDeclaration, ExecuteCUN}, {&kCzeDeclaration, ExecuteCZE},
    {&kCmaDeclaration, ExecuteCMA}, {&kTrfuncDeclaration, ExecuteTRFUNC}, {&kCadDeclaration, ExecuteCAD},
    {&kCsuDeclaration, ExecuteCSU}, {&kCmuDeclaration, ExecuteCMU}, {&kCdiDeclaration, ExecuteCDI},
    {&kRtoDeclaration, ExecuteRTO}, {&kCtoDeclaration, ExecuteCTO}, {&kCclDeclaration, ExecuteCCL},
    {&kCprDeclaration, ExecuteCPR},
};

}  // namespace

ZOLT_START_UP_CODE void RegisterSpectralInstructions() {
  for (const Entry& e : kHandlers) RegisterInstruction(*e.declaration, e.handler);
}
