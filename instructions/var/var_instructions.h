#pragma once
// The instructions of VAR systems: the SYSTEM ... END(SYSTEM) block that
// defines a system, ESTIMATE and KALMAN.

void ExecuteSYSTEM();
void ExecuteVARIABLES();
void ExecuteLAGS();
void ExecuteDET();
void ExecuteSPECIFY();
void ExecuteKFSET();
void ExecuteTVARYING();
void ExecuteENDSYSTEM();
void ExecuteECT();
void ExecuteESTIMATE();
void ExecuteKALMAN();

void RegisterVarInstructions();
