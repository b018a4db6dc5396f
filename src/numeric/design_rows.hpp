#pragma once

#include "platform/extended.hpp"
#include "platform/indexed_array.hpp"

// Work space of the least-squares solvers. A design row holds the
// coefficients of one equation in columns 1 ... n and its right-hand side in
// column n + 1; with 8 columns, n <= 7.

inline constexpr long kDesignColumns = 8;
inline constexpr long kSingleDesignRows = 2000;
inline constexpr long kExtendedDesignRows = 1500;
inline constexpr long kNormalUnknowns = 10;

// Rows of single-precision reals, 32 bytes each, in one block of 64,000 bytes
// (the Thiele-Innes fit keeps one block per coordinate).
using SingleDesignRow = OneBased<float, kDesignColumns>;
using SingleDesignBlock = OneBased<SingleDesignRow, kSingleDesignRows>;
static_assert(sizeof(SingleDesignBlock) == 64000);

// Rows of extended reals (the orbit search's equations for e, T and P).
using ExtendedDesignRow = OneBased<Extended, kDesignColumns>;
using ExtendedRowList = OneBased<ExtendedDesignRow, kExtendedDesignRows>;

// The augmented normal matrix N[i][j], rows 1 ... 10, columns 1 ... 11; the
// first n rows and n + 1 columns are used.
using NormalMatrix = OneBased<OneBased<Extended, kNormalUnknowns + 1>, kNormalUnknowns>;
// Solution: indices 1 ... n.
using SolutionVector = OneBased<Extended, kNormalUnknowns>;
// Errors: 1 ... n of the unknowns, n + 1 the unit-weight error.
using ErrorVector = OneBased<Extended, kNormalUnknowns + 1>;
