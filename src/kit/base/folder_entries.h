// Finding a folder's entries by name in any letter case, in Shift-JIS or UTF-8: the file
// layer and the archive lookup both find content on disk through it.
#pragma once

#include <string>

// Whether anything exists at a real path.
bool PathExists(const std::string& path);

// The name of the entry of folder dir ("" for the working folder) named name, in Shift-JIS
// or UTF-8, in any letter case; empty when there is none. Folder listings are kept and read
// again when their folder changes.
std::string FindFolderEntry(const std::string& dir, const std::string& name);

// Drops every kept folder listing.
void ForgetFolderListings();
