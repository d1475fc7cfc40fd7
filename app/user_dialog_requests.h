#pragma once
// DBO's dialogs in the workbench: shown over the application's frame
// after the output printed so far.
class EWindowedApplication;

void InstallUserDialogs(EWindowedApplication& application);
