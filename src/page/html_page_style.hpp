#pragma once

// The style sheet of the report page: one column on a phone, the figures
// side by side on a wide screen, and A4 paper in print.
extern const char* const kPairPageStyle;
