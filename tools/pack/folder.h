// The packer's view of the disk: a folder tree read into pack items, and archives unpacked
// back into folders.
#pragma once

#include <string>

#include "archive_writer/pack.h"

// Reads the folder at path into root. Names on disk in UTF-8 become Shift-JIS; names that
// are not UTF-8 are taken as Shift-JIS already. False with a message in *error when the
// folder cannot be read or a name has a character Shift-JIS cannot hold.
bool ReadFolderTree(const std::string& path, PackItem* root, std::string* error);

// Makes the folders of path (a '/' separated path); false when one cannot be made.
bool MakeFolders(const std::string& path);
