#pragma once
/// \file The framework's arithmetic expression evaluator: numbers ("." as decimal
/// separator), + - * / ^ with parentheses, unary minus, and the functions ABS, ATN,
/// COS, EXP, FIX, INT, LOG, RND, ROUND, SGN, SIN, SQR (square root) and TAN, written
/// in upper case with their argument in parentheses.
///
/// Precedence, from the strongest: "^" (right to left), unary minus, "* /", "+ -".
/// INT floors, FIX truncates, ROUND rounds halves away from zero, LOG is the natural
/// logarithm, angles are radians; RND answers numbers in [0, 1) from a fixed seed, the
/// same row for every evaluator. The result is always a double (VT_R8). A syntax error,
/// an unbalanced parenthesis, an unknown name or a non-finite result (1/0, LOG(0),
/// SQR(-1) ...) is a failure.
#include <cstdint>

#include "kvbase/export.h"
#include "kvcom/comdef.h"

class KV_EXPORT QelExprEvaluator {
public:
    QelExprEvaluator();
    /// Evaluates `text` into `result` (cleared first; VT_R8 on success, VT_EMPTY on
    /// failure). False on failure or for a null text or variant.
    bool evaluate(const wchar_t* text, VARIANT* result);

private:
    uint64_t mSeed;
};
