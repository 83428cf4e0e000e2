// The three argument readers of the script commands.
#include "script/interpreter_local.h"
#include "script/script_file.h"

namespace {

// The next byte of an argument, or -1 (with the scene reported and ended) when the
// argument runs past the end of the script before its ";".
int NextArgumentByte(int start) {
    InterpreterState& s = interpreter;
    if (s.scriptPosition >= s.scriptLength) {
        EndSceneWithError("arg_end_error", start);
        return -1;
    }
    return ScriptByte(s.scriptPosition++);
}

} // namespace

bool ReadIntArgument() {
    const int start = interpreter.scriptPosition;
    // Unsigned arithmetic: a run of digits too long for an int wraps instead of overflowing.
    unsigned value = 0;
    bool negative = false;
    for (;;) {
        const int c = NextArgumentByte(start);
        if (c < 0)
            return false;
        if (c == ';')
            break;
        if (c == '-')
            negative = true;
        else
            value = value * 10u + static_cast<unsigned>(c - '0');
    }
    interpreter.argumentValue = static_cast<int>(negative ? 0u - value : value);
    return true;
}

bool ReadDecimalArgument() {
    const int start = interpreter.scriptPosition;
    double whole = 0;
    double fraction = 0;
    double divisor = 1;
    bool negative = false;
    bool afterPoint = false;
    for (;;) {
        const int c = NextArgumentByte(start);
        if (c < 0)
            return false;
        if (c == ';')
            break;
        if (afterPoint) {
            divisor *= 10;
            fraction += (c - '0') / divisor;
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == '-') {
            negative = true;
        } else {
            whole = whole * 10 + (c - '0');
        }
    }
    interpreter.argumentDecimal = negative ? -(whole + fraction) : whole + fraction;
    return true;
}

bool ReadNameArgument(int fieldSize) {
    InterpreterState& s = interpreter;
    const int start = s.scriptPosition;
    const int limit = fieldSize < static_cast<int>(sizeof s.workText)
                          ? fieldSize - 1
                          : static_cast<int>(sizeof s.workText) - 1;
    int length = 0;
    for (;;) {
        const int c = NextArgumentByte(start);
        if (c < 0)
            return false;
        if (c == ';')
            break;
        if (length < limit)
            s.workText[length] = static_cast<char>(c);
        length++;
    }
    if (length > limit) {
        s.workText[limit] = 0;
        ReportScriptError("name_length_error", start);
        return false;
    }
    s.workText[length] = 0;
    return true;
}
