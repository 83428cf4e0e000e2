/*
 * Builds JSON text: quoted strings with quotes, backslashes and control bytes escaped, and numbers
 * printed without a fraction when whole.
 */
#include "json.h"

#include <cmath>
#include <cstdio>

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double value) {
    // JSON has no NaN or infinity, so these become null.
    if (!std::isfinite(value))
        return "null";
    char text[40];
    // A whole value under 1e15 prints with no point, for example 3.0 as 3. Other values use 17
    // significant digits, for example 0.1 as 0.10000000000000001.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}
