// Archives made in tests: folder trees packed in memory, and a fixture that runs each test
// in a fresh game folder with the game's archive settings.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_writer/pack.h"
#include "kit/archive/format.h"
#include "support/game_folder.h"

// The game's own key, so that what the tests pack, the game and the packer read as theirs.
inline const char* const kTestKey = GameArchiveKey();

using Bytes = std::vector<unsigned char>;

Bytes ToBytes(const std::string& text);

// Items of a tree to pack; a file's bytes travel in its source field.
PackItem Folder(const std::string& name, std::vector<PackItem> children);
PackItem File(const std::string& name, const Bytes& bytes);
PackItem File(const std::string& name, const std::string& text);

// The archive file of a folder holding these items.
Bytes PackBytes(const std::vector<PackItem>& items, int version = 3, bool store = false,
                const std::string& key = kTestKey);

// The same bytes scrambled (or unscrambled) from offset 0.
Bytes Scrambled(Bytes bytes, const ArchiveKey& key);

// A content file read whole through the kit (OpenDataFile and ReadDataChar); false when
// it cannot be opened.
bool ReadThroughKit(const char* path, Bytes* bytes);

// A compressed block of size bytes of one letter: the letter, then references of the
// longest length at distance 1, about 2,000 times smaller than what it expands to.
Bytes BombBlock(uint32_t size);

// Gives file entry `entry` (counted in the order the writer places entries: the root's,
// then each folder's, breadth first) of an unscrambled archive this compressed block and
// its size, the block appended at the end.
void PutBlock(Bytes* archive, int entry, const Bytes& block);

// Runs funyamo-pack, built beside the test programs, in the working folder; its exit code,
// with standard output and error in *output when given.
int RunPackTool(const std::string& arguments, std::string* output = nullptr);

// Each test in a fresh working folder, with the settings start-up gives the kit.
class ArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    TempGameFolder folder;
};
