#include "media_check.h"

#include <map>

#include "kit/files.h"

namespace {

// Path to whether it exists, as ContentFileExists answered.
std::map<std::string, bool> contentLookups;
// Paths already decoded or skipped; only the keys matter.
std::map<std::string, bool> filesDecoded;

const char RoomFolder[] = "PAMU\\ch\\";
const char CommandFolder[] = "PAMU\\ch\\convert\\";

} // namespace

void ForgetContentLookups() {
    contentLookups.clear();
    filesDecoded.clear();
}

namespace {

// Decodes an existing file once, whatever names it, and reports what fails at the file.
void CheckDecodes(Findings& findings, const std::string& path, MediaKind kind) {
    // The path is marked before the existence test, so a missing file is not tried again either.
    if (!filesDecoded.emplace(path, true).second || !ContentExists(path))
        return;
    const std::string problem = MediaProblem(path.c_str(), kind);
    if (!problem.empty())
        Report(findings, path, 0, problem);
}

} // namespace

bool ContentExists(const std::string& path) {
    const auto found = contentLookups.find(path);
    if (found != contentLookups.end())
        return found->second;
    const bool exists = ContentFileExists(path.c_str());
    contentLookups[path] = exists;
    return exists;
}

void CheckNamedFile(Findings& findings, const std::string& path, const std::string& where, int line,
                    const char* what, MediaKind kind) {
    // For a missing file the report goes to where, and CheckDecodes below then returns at once.
    if (!ContentExists(path))
        Report(findings, where, line, std::string(what) + " " + Quoted(path) + " does not exist");
    CheckDecodes(findings, path, kind);
}

void CheckPictureExists(Findings& findings, const std::string& name, const std::string& where,
                        int line) {
    // Each copy that exists is decoded, in either folder, even when the picture is found in the
    // other.
    CheckDecodes(findings, RoomFolder + name, MediaKind::Picture);
    CheckDecodes(findings, CommandFolder + name, MediaKind::Picture);
    // Reported only when neither folder has it.
    if (!ContentExists(RoomFolder + name) && !ContentExists(CommandFolder + name))
        Report(findings, where, line,
               "picture " + Quoted(name) + " is in neither " + Quoted(RoomFolder) + " nor " +
                   Quoted(CommandFolder));
}

void CheckPictureInBothViews(Findings& findings, const std::string& name, const std::string& where,
                             int line) {
    const bool room = ContentExists(RoomFolder + name);
    // Reported when exactly one folder has it; a picture in neither is left to CheckPictureExists.
    if (room != ContentExists(CommandFolder + name))
        Report(findings, where, line,
               "picture " + Quoted(name) + " is only in " +
                   Quoted(room ? RoomFolder : CommandFolder) +
                   ": it can be up when the view changes, and the other view draws nothing");
}

void CheckPictureInCommandView(Findings& findings, const std::string& name,
                               const std::string& where, int line) {
    // Nothing is reported when neither folder has it or when the command view's folder does.
    if (!ContentExists(CommandFolder + name) && ContentExists(RoomFolder + name))
        Report(findings, where, line,
               "picture " + Quoted(name) + " is loaded in the command view, which reads " +
                   Quoted(CommandFolder) + ", but it is only in " + Quoted(RoomFolder) +
                   ": the layer shows nothing; put a command-view picture of it in " +
                   Quoted(CommandFolder));
}
