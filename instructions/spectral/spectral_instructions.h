#pragma once
// Handlers of the frequency-domain instructions on complex series; they
// take no arguments and read the current option and parameter arrays.

// FRE: makes the complex series, all over one block that %Z views.
void ExecuteFRE();
// FFT and IFT: forward and inverse Fourier transforms.
void ExecuteFFT();
void ExecuteIFT();
// RTO and CTO: copies between real and complex series; CCL clears.
void ExecuteRTO();
void ExecuteCTO();
void ExecuteCCL();
// CPR: prints complex series side by side.
void ExecuteCPR();
// Element by element: CAC running sums, CEX, CLN, CMV, CSQ, CON functions,
// CSC scaling, CSA sampling, FOL folding, CUN and CZE constants.
void ExecuteCAC();
void ExecuteCEX();
void ExecuteCLN();
void ExecuteCMV();
void ExecuteCSQ();
void ExecuteCON();
void ExecuteCSC();
void ExecuteCSA();
void ExecuteFOL();
void ExecuteCUN();
void ExecuteCZE();
// Two series: CAD, CSU, CMU, CDI.
void ExecuteCAD();
void ExecuteCSU();
void ExecuteCMU();
void ExecuteCDI();
// WIN spectral window, TAP data taper, POL polar form, CXT extremes, CMA
// seasonal mask, TRF transfer function of an equation.
void ExecuteWIN();
void ExecuteTAP();
void ExecutePOL();
void ExecuteCXT();
void ExecuteCMA();
void ExecuteTRFUNC();
// Installs these handlers.
void RegisterSpectralInstructions();
