#pragma once
// Handlers of the frequency-domain instructions on complex series; they
// take no arguments and read the current option and parameter arrays.
#include "language/statements/instruction_declaration.h"

// FRE: makes the complex series, all over one block that %Z views.
void ExecuteFRE();
extern const InstructionDeclaration kFreDeclaration;
// FFT and IFT: forward and inverse Fourier transforms.
void ExecuteFFT();
extern const InstructionDeclaration kFftDeclaration;
void ExecuteIFT();
extern const InstructionDeclaration kIftDeclaration;
// RTO and CTO: copies between real and complex series; CCL clears.
void ExecuteRTO();
extern const InstructionDeclaration kRtoDeclaration;
void ExecuteCTO();
extern const InstructionDeclaration kCtoDeclaration;
void ExecuteCCL();
extern const InstructionDeclaration kCclDeclaration;
// CPR: prints complex series side by side.
void ExecuteCPR();
extern const InstructionDeclaration kCprDeclaration;
// Element by element: CAC running sums, CEX, CLN, CMV, CSQ, CON functions,
// CSC scaling, CSA sampling, FOL folding, CUN and CZE constants.
void ExecuteCAC();
extern const InstructionDeclaration kCacDeclaration;
void ExecuteCEX();
extern const InstructionDeclaration kCexDeclaration;
void ExecuteCLN();
extern const InstructionDeclaration kClnDeclaration;
void ExecuteCMV();
extern const InstructionDeclaration kCmvDeclaration;
void ExecuteCSQ();
extern const InstructionDeclaration kCsqDeclaration;
void ExecuteCON();
extern const InstructionDeclaration kConDeclaration;
void ExecuteCSC();
extern const InstructionDeclaration kCscDeclaration;
void ExecuteCSA();
extern const InstructionDeclaration kCsaDeclaration;
void ExecuteFOL();
extern const InstructionDeclaration kFolDeclaration;
void ExecuteCUN();
extern const InstructionDeclaration kCunDeclaration;
void ExecuteCZE();
extern const InstructionDeclaration kCzeDeclaration;
// Two series: CAD, CSU, CMU, CDI.
void ExecuteCAD();
extern const InstructionDeclaration kCadDeclaration;
void ExecuteCSU();
extern const InstructionDeclaration kCsuDeclaration;
void ExecuteCMU();
extern const InstructionDeclaration kCmuDeclaration;
void ExecuteCDI();
extern const InstructionDeclaration kCdiDeclaration;
// WIN spectral window, TAP data taper, POL polar form, CXT extremes, CMA
// seasonal mask, TRF transfer function of an equation.
void ExecuteWIN();
extern const InstructionDeclaration kWinDeclaration;
void ExecuteTAP();
extern const InstructionDeclaration kTapDeclaration;
void ExecutePOL();
extern const InstructionDeclaration kPolDeclaration;
void ExecuteCXT();
extern const InstructionDeclaration kCxtDeclaration;
void ExecuteCMA();
extern const InstructionDeclaration kCmaDeclaration;
void ExecuteTRFUNC();
extern const InstructionDeclaration kTrfuncDeclaration;
// Installs these handlers.
void RegisterSpectralInstructions();
