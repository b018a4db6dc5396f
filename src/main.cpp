#include "platform/run_error.hpp"
#include "run/driver.hpp"

int main() { return RunGuarded(RunProgram); }
