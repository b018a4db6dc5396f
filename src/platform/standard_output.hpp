#pragma once

#include <string_view>

// Standard output of the companion commands, whose data goes there (their
// messages go to standard error through the run's one error path).

// Writes the bytes to standard output. A failure (a full disk behind a
// redirection, say) stops the run with the disk write error, so that a
// truncated result never ends with status 0.
void WriteStandardOutput(std::string_view text);

// Flushes standard output; a failure stops the run as above.
void FlushStandardOutput();
