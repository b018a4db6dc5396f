#pragma once

// The whole run, from the preparation of input.txt to the end of the report.
// Stops through StopRun on an error; returns after a complete run.
void RunProgram();
