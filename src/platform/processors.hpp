#pragma once

// The processors this process may run on (its affinity mask, so that
// `taskset -c 0,1` gives 2), at least 1.
int AvailableProcessors();
