// Random folder trees packed and read back: in memory through the writer, and on disk
// through funyamo-pack, always read through the game's file layer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "archive_fixture.h"
#include "kit/archive/archive.h"
#include "kit/backend.h"
#include "kit/base/sjis.h"
#include "kit/images.h"
#include "kit/kit.h"

namespace {

struct TreeFile {
    std::vector<std::string> names; // Shift-JIS, folders then the file
    Bytes bytes;
};

// items is what gets packed; files lists every file in it with its full path, and AddFolder fills
// both together.
struct RandomTree {
    std::vector<PackItem> items;
    std::vector<TreeFile> files;
};

// Shift-JIS names, some with a trail byte that is '\' (0x5C) or an ASCII letter.
const char* const kNames[] = {
    "se",         "Bgm",
    "event_pafu", "\x83\x65\x83\x58\x83\x67", // テスト
    "\x95\x5C",   "\x83\x5C\x83\x41",
    "ev_",        "Mixed_Case",
};

// Kind 0 gives an empty file and the others 1 to 20000 bytes. In kind 3 the value rises by one
// every 1000 bytes, so byte 2500 is 2.
Bytes RandomBytes(std::mt19937& random, int kind) {
    const size_t size = kind == 0 ? 0 : random() % 20000 + 1;
    Bytes bytes(size);
    for (size_t i = 0; i < size; i++) {
        switch (kind) {
        case 1: // noise: stored
            bytes[i] = static_cast<unsigned char>(random());
            break;
        case 2: // short repeats with a little noise: text-like
            // Past byte 7, seven times in eight a byte repeats one from 1 to 7 places back; i > 7
            // keeps that index at 1 or more.
            bytes[i] = i > 7 && random() % 8 ? bytes[i - 1 - random() % 7] : 'a' + random() % 26;
            break;
        default: // long runs
            bytes[i] = static_cast<unsigned char>(i / 1000);
            break;
        }
    }
    return bytes;
}

// Adds 0 to 4 files and then, below depth 3, 0 to 2 folders. Each folder is filled by a recursive
// call before it is pushed, so folders nest at most three deep. Every file also goes into
// tree->files with its path.
void AddFolder(std::mt19937& random, int depth, std::vector<std::string> at,
               std::vector<PackItem>* items, RandomTree* tree) {
    const int fileCount = static_cast<int>(random() % 5);
    const int folderCount = depth < 3 ? static_cast<int>(random() % 3) : 0;
    for (int i = 0; i < fileCount + folderCount; i++) {
        // The number keeps names apart in upper case.
        const std::string name =
            kNames[random() % 8] + std::to_string(items->size()) + (i < fileCount ? ".dat" : "");
        std::vector<std::string> path = at;
        path.push_back(name);
        if (i < fileCount) {
            const Bytes bytes = RandomBytes(random, static_cast<int>(random() % 4));
            items->push_back(File(name, bytes));
            tree->files.push_back({path, bytes});
        } else {
            PackItem folder = Folder(name, {});
            AddFolder(random, depth + 1, path, &folder.children, tree);
            items->push_back(std::move(folder));
        }
    }
}

RandomTree MakeTree(unsigned seed) {
    std::mt19937 random(seed);
    RandomTree tree;
    AddFolder(random, 0, {}, &tree.items, &tree);
    // Pixel (x, y) is 0xFF000000 | x * 60 << 8 | y * 80; at (3, 2) that is 0xFF00B4A0, the value
    // checked after loading.
    const Bytes png =
        MakePng(4, 3, [](int x, int y) { return 0xFF000000u | (x * 60 << 8) | y * 80; });
    tree.items.push_back(Folder("others", {File("pic.png", png)}));
    tree.files.push_back({{"others", "pic.png"}, png});
    return tree;
}

// The game's path of a file: below PAMU, '\' between names, ASCII letters flipped in case
// where the seed says (never the bytes of a double-byte character).
std::string GamePath(const TreeFile& file, unsigned flip) {
    std::string path = "PAMU";
    for (const std::string& name : file.names) {
        path += "\\";
        for (size_t i = 0; i < name.size(); i++) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            // A lead byte and the byte after it are copied as they are, so a trail byte that is a
            // letter is never flipped.
            if (IsCp932LeadByte(c)) {
                path += name.substr(i, 2);
                i++;
            } else {
                // Bit i % 16 of flip decides byte i, and XOR with 0x20 swaps an ASCII letter's
                // case, so flip 1 turns "se" into "Se".
                path += (flip >> (i % 16) & 1) && std::isalpha(c) ? static_cast<char>(c ^ 0x20)
                                                                  : name[i];
            }
        }
    }
    return path;
}

// Every file of the tree read back through OpenDataFile and the picture through
// LoadImageFile.
void ExpectTreeReadsBack(const RandomTree& tree, unsigned seed) {
    for (const TreeFile& file : tree.files) {
        // The product wraps modulo 2^32, which gives each seed its own case pattern.
        const std::string path = GamePath(file, seed * 2654435761u);
        Bytes bytes;
        ASSERT_TRUE(ReadThroughKit(path.c_str(), &bytes)) << Cp932ToUtf8(path.c_str());
        EXPECT_TRUE(bytes == file.bytes) << Cp932ToUtf8(path.c_str());
    }
    // The picture is loaded by an all-upper-case path though it was packed as others/pic.png.
    // Index 2 * 4 + 3 is row 2, column 3 of the 4-wide picture.
    const int image = LoadImageFile("PAMU\\OTHERS\\PIC.PNG");
    const Image* decoded = FindImage(image);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width, 4);
    EXPECT_EQ(decoded->pixels[2 * 4 + 3], 0xFF000000u | (3 * 60 << 8) | 2 * 80);
    FreeImage(image);
}

class RoundTripTest : public ArchiveTest {};

TEST_F(RoundTripTest, PackedTreesReadBackThroughTheFileLayer) {
    for (unsigned seed = 1; seed <= 12; seed++) {
        TempGameFolder here;
        ReleaseAllDataFiles();
        const RandomTree tree = MakeTree(seed);
        WriteFile("PAMU.PKX", PackBytes(tree.items, 2 + seed % 2, seed % 5 == 0));
        ExpectTreeReadsBack(tree, seed);
    }
}

// Each Shift-JIS name is converted to UTF-8 to name it on disk.
std::string DiskPath(const std::string& top, const TreeFile& file) {
    std::string path = top;
    for (const std::string& name : file.names)
        path += "/" + Cp932ToUtf8(name.c_str());
    return path;
}

Bytes ReadDiskFile(const std::string& path) {
    Bytes bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened reads as "(missing)", so it cannot pass for an expected empty
    // file.
    if (!f)
        return {ToBytes("(missing)")};
    for (int c; (c = std::fgetc(f)) != EOF;)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

TEST_F(RoundTripTest, PackToolPacksUnpacksAndLists) {
    struct stat st;
    for (unsigned seed = 20; seed <= 23; seed++) {
        TempGameFolder here;
        ReleaseAllDataFiles();
        const RandomTree tree = MakeTree(seed);
        size_t total = 0;
        for (const TreeFile& file : tree.files) {
            WriteFile(DiskPath("PAMU", file), file.bytes);
            total += file.bytes.size();
        }
        // Only seed 23 packs with --store. With it, the archive must outgrow the files' total;
        // without it, compression must bring the archive below that total.
        const bool store = seed == 23;
        ASSERT_EQ(
            RunPackTool("pack PAMU --key " + std::string(kTestKey) + (store ? " --store" : "")), 0);
        // With the folder renamed away, every read goes through the archive.
        ASSERT_EQ(rename("PAMU", "PLAIN"), 0);
        stat("PAMU.PKX", &st);
        EXPECT_EQ(static_cast<size_t>(st.st_size) > total, store);
        ExpectTreeReadsBack(tree, seed);

        ASSERT_EQ(RunPackTool("unpack PAMU.PKX -o OUT --key " + std::string(kTestKey)), 0);
        std::string listing;
        ASSERT_EQ(RunPackTool("list PAMU.PKX --key " + std::string(kTestKey), &listing), 0);
        for (const TreeFile& file : tree.files) {
            EXPECT_TRUE(ReadDiskFile(DiskPath("OUT", file)) == file.bytes);
            std::string listed;
            for (const std::string& name : file.names)
                listed += (listed.empty() ? "" : "\\") + name;
            EXPECT_NE(listing.find(std::to_string(file.bytes.size()) + " "), std::string::npos);
            EXPECT_NE(listing.find(Cp932ToUtf8(listed.c_str()) + "\n"), std::string::npos)
                << Cp932ToUtf8(listed.c_str());
        }
        // Another key cannot read it.
        EXPECT_EQ(RunPackTool("list PAMU.PKX --key other"), 1);
    }
}

TEST_F(RoundTripTest, PackToolRefusesNamesTheGameCannotTellApart) {
    WriteTextFile("PAMU/se/a.txt", "a");
    WriteTextFile("PAMU/se/A.TXT", "b");
    std::string message;
    // A pack refused for names differing only in letter case exits with 1 and writes no archive.
    EXPECT_EQ(RunPackTool("pack PAMU", &message), 1);
    EXPECT_NE(message.find("letter case"), std::string::npos) << message;
    struct stat st;
    EXPECT_NE(stat("PAMU.PKX", &st), 0);
    // Missing arguments exit with 2, which keeps them apart from the 1 of refused input.
    EXPECT_EQ(RunPackTool("pack"), 2);
    EXPECT_EQ(RunPackTool("unpack PAMU.PKX"), 2);
}

} // namespace
