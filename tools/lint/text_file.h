// Mistakes that spoil a whole text file at once (its encoding, tabs for commas, "1-5" for a
// range): each is reported once for the file, at its first line, with what to write instead,
// rather than at every line it spoils.
#pragma once

#include <string>
#include <vector>

#include "findings.h"

struct FileWideProblem {
    int line; // where it first shows
    std::string message;
};

// The encoding problems of a scene script or table: UTF-8, with or without a byte-order mark.
std::vector<FileWideProblem> EncodingProblems(const std::string& bytes);
// Those of a table: its encoding, and tabs or "1-5" ranges where values are separated.
std::vector<FileWideProblem> TableFileProblems(const std::string& bytes, bool tildeSeparates);

// Reports each problem at path; true when there was any.
bool ReportFileWide(Findings& findings, const std::string& path,
                    const std::vector<FileWideProblem>& problems);
