// Small JSON writing helpers for traces and state dumps.
#pragma once

#include <string>

// A JSON string literal of UTF-8 text, quotes included.
std::string JsonString(const std::string& utf8);

// A number as JSON: integers plainly, reals with enough digits to read back exactly.
std::string JsonNumber(double value);
