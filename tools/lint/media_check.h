// Pictures, sounds and tunes: whether the files that scenes and the program name exist.
#pragma once

#include <string>

#include "findings.h"
#include "kit/media_probe.h"

// Forgets what ContentExists and the decoders have found, before a folder is checked.
void ForgetContentLookups();
// Whether a content file exists, plain or packed (each path is looked up once).
bool ContentExists(const std::string& path);

// Reports the file at path (a game path) where it is missing; where names it, what it is.
// A file that exists is decoded as kind with the game's own decoders, and one they cannot
// use is reported at the file itself, once.
void CheckNamedFile(Findings& findings, const std::string& path, const std::string& where, int line,
                    const char* what, MediaKind kind);

// A picture put on a layer by its name below "PAMU\ch\" must be in "PAMU\ch\" or in
// "PAMU\ch\convert\", the folders of the room view and of the command view.
void CheckPictureExists(Findings& findings, const std::string& name, const std::string& where,
                        int line);
// One that is still up when the view changes must be in both: the change reloads every
// layer by its name from the other folder. Reports one that is in one only.
void CheckPictureInBothViews(Findings& findings, const std::string& name, const std::string& where,
                             int line);

// A scene of the command view loads its pictures from "PAMU\ch\convert\": reports one that
// is only in "PAMU\ch\" (one in neither is reported by CheckPictureExists).
void CheckPictureInCommandView(Findings& findings, const std::string& name,
                               const std::string& where, int line);

// The pictures, sounds and tunes that the program itself loads.
void CheckProgramMedia(Findings& findings);

// The canvas sizes of the interface pictures, backgrounds and wings, where they exist.
void CheckCanvasSizes(Findings& findings);
