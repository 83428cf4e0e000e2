/*
 * Tests the slot files save/save_N.dat. WriteCurrentSlot stamps the current slot with the clock
 * and writes it as 64 bytes (sixteen little-endian ints) through a temporary file renamed into
 * place. ReadAllSlots reads every slot back into slotRecords and slotDates. Before each test
 * SlotTest starts the headless clock at a fixed moment, empties every slot, creates the save
 * folder and locks the game folder. Failures are checked through the recorded message boxes,
 * frameState.endRequested and standard error, while DiskFaults injects faults for as long as its
 * scope lasts.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "frame/frame_state.h"
#include "kit/base/little_endian.h"
#include "save/slots.h"
#include "support/kit_fixture.h"

namespace {

// The int stored little-endian at byte offset at.
int Le32(const std::string& bytes, size_t at) {
    return static_cast<int>(ReadLe32(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
}

bool Exists(const char* path) {
    return access(path, F_OK) == 0;
}

class SlotTest : public KitTest {
  protected:
    void SetUp() override {
        HeadlessConfig config;
        // A fixed start moment, so the stamp each write gives is known in advance.
        config.start = DateTime{2026, 5, 6, 7, 8, 9};
        StartKit(config);
        for (int i = 0; i < SlotCount; i++) {
            slotRecords[i] = CharacterRecord{};
            slotDates[i] = DateTime{};
        }
        // No slot is current and no end is requested until a test sets them.
        currentSlot = -1;
        frameState.endRequested = 0;
        mkdir("save", 0755);
        // As the game does at start.
        ASSERT_EQ(LockGameFolder(), 1);
    }
    void TearDown() override {
        currentSlot = -1;
        frameState.endRequested = 0;
        KitTest::TearDown();
    }
    // Only the message boxes among the kit's records, in order.
    std::vector<HeadlessRecord> Boxes() {
        std::vector<HeadlessRecord> boxes;
        for (const HeadlessRecord& r : HeadlessRecords())
            if (r.type == HeadlessRecordType::MessageBox)
                boxes.push_back(r);
        return boxes;
    }
};

// The members are in record order, with the level first (3) and the kind eighth (2).
const CharacterRecord Sample = {3, 1234, 56, 78, 90, -12, 9000, 2, 1, 1};

} // namespace

TEST_F(SlotTest, WrittenFileHasTheKindFirstAndReadsBackIdentically) {
    slotRecords[4] = Sample;
    currentSlot = 4;
    WriteCurrentSlot();
    const std::string bytes = ReadFileText("save/save_4.dat");
    ASSERT_EQ(bytes.size(), 64u);
    // Field 0 is the kind, fields 1 to 6 are the write stamp, and then come the record's other
    // nine members in order, so level 3 sits at field 7, byte 28.
    const int expected[16] = {2, 2026, 5, 6, 7, 8, 9, 3, 1234, 56, 78, 90, -12, 9000, 1, 1};
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(Le32(bytes, 4 * i), expected[i]) << "field " << i;
    EXPECT_FALSE(Exists("save/save_4.dat.tmp"));

    slotRecords[4] = CharacterRecord{};
    slotDates[4] = DateTime{};
    ReadAllSlots();
    const CharacterRecord& r = slotRecords[4];
    EXPECT_EQ(std::memcmp(&r, &Sample, sizeof r), 0);
    EXPECT_EQ(slotDates[4].year, 2026);
    EXPECT_EQ(slotDates[4].second, 9);
    for (int other : {0, 1, 2, 3, 5})
        EXPECT_EQ(slotRecords[other].kind, -1) << "no file: empty slot " << other;
}

TEST_F(SlotTest, DateIsOfTheLastWrite) {
    slotRecords[0] = Sample;
    currentSlot = 0;
    WriteCurrentSlot();
    // 61 s later the stamp moves from minute 8, second 9 to minute 9, second 10, and the read
    // returns the later stamp.
    WaitMs(61000);
    WriteCurrentSlot();
    EXPECT_EQ(slotDates[0].minute, 9);
    EXPECT_EQ(slotDates[0].second, 10);
    ReadAllSlots();
    EXPECT_EQ(slotDates[0].minute, 9);
}

// Deleting writes kind -1 and leaves the other fields in the file as they were.
TEST_F(SlotTest, DeletedSlotKeepsItsFileWithKindMinusOne) {
    slotRecords[1] = Sample;
    slotRecords[1].kind = -1;
    currentSlot = 1;
    WriteCurrentSlot();
    ASSERT_TRUE(Exists("save/save_1.dat"));
    slotRecords[1] = CharacterRecord{};
    ReadAllSlots();
    EXPECT_EQ(slotRecords[1].kind, -1);
    EXPECT_EQ(slotRecords[1].hp, 1234) << "the old stats stay in the file";
}

TEST_F(SlotTest, ShortFilesLeaveTheRestAsItWas) {
    struct Case {
        size_t length;
        int kind, year, month, level;
    };
    // In memory before the read: kind 9, year 1999, month 12, level 4. A file too short to
    // hold the kind holds nobody.
    const Case cases[] = {
        {0, -1, 1999, 12, 4}, {3, -1, 1999, 12, 4}, {4, 1, 1999, 12, 4},
        {10, 1, 2025, 12, 4}, {32, 1, 2025, 3, 5},  {64, 1, 2025, 3, 5},
    };
    // A whole file with kind 1 at byte 0, year 2025 at 4, month 3 at 8 and level 5 at 28, cut to
    // each case's length.
    std::string full(64, '\0');
    auto put = [&](size_t at, int v) {
        for (int b = 0; b < 4; b++)
            full[at + b] = static_cast<char>(v >> (8 * b));
    };
    put(0, 1);
    put(4, 2025);
    put(8, 3);
    put(28, 5);
    // Only whole fields are read. Ten bytes hold the year (bytes 4 to 7) but not the month (bytes
    // 8 to 11), so the month keeps 12, and the level needs 32 bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        WriteFile("save/save_2.dat",
                  std::vector<unsigned char>(full.begin(), full.begin() + c.length));
        // Kind 9 and level 4 are set before each read, so untouched fields show.
        slotRecords[2] = CharacterRecord{4, 0, 0, 0, 0, 0, 0, 9, 0, 0};
        slotDates[2] = DateTime{1999, 12, 0, 0, 0, 0};
        ReadAllSlots();
        EXPECT_EQ(slotRecords[2].kind, c.kind);
        EXPECT_EQ(slotDates[2].year, c.year);
        EXPECT_EQ(slotDates[2].month, c.month);
        EXPECT_EQ(slotRecords[2].level, c.level);
    }
}

// With currentSlot -1 the write only shows a "save error" box, and the game is not asked to end.
TEST_F(SlotTest, WithoutACurrentSlotNothingIsWritten) {
    WriteCurrentSlot();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "save error");
    EXPECT_EQ(boxes[0].caption, "エラー");
    EXPECT_EQ(frameState.endRequested, 0);
}

// Without a save folder every slot reads empty, and a write shows a box, asks the game to end and
// does not create the folder.
TEST_F(SlotTest, MissingSaveFolderIsReportedAndNeverCreated) {
    rmdir("save");
    ReadAllSlots();
    for (const CharacterRecord& r : slotRecords)
        EXPECT_EQ(r.kind, -1);
    slotRecords[0] = Sample;
    currentSlot = 0;
    testing::internal::CaptureStderr();
    WriteCurrentSlot();
    const std::string told = testing::internal::GetCapturedStderr();
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "saveフォルダがありません");
    EXPECT_EQ(frameState.endRequested, 1);
    EXPECT_FALSE(Exists("save"));
    // The box keeps its words; standard error tells the file and the system's reason.
    EXPECT_NE(told.find(folder_.path() + "/save/save_0.dat"), std::string::npos) << told;
    EXPECT_NE(told.find("No such file or directory"), std::string::npos) << told;
    EXPECT_EQ(slotDates[0].year, 2026) << "the date in memory stays stamped";
}

TEST_F(SlotTest, ALeftoverOfAnInterruptedWriteIsIgnoredThenReplaced) {
    slotRecords[3] = Sample;
    currentSlot = 3;
    WriteCurrentSlot();
    // The program stopped half way through the next write: the temporary names of this
    // version and of earlier ones. Another slot's leftover is that slot's to remove.
    WriteFile("save/save_3.dat.tmp", {1, 2, 3});
    WriteFile("save/save_3.dat.Ab12Cd.tmp", {1, 2, 3});
    WriteFile("save/save_4.dat.Ab12Cd.tmp", {1, 2, 3});
    // The read goes by save_3.dat and its hp, not by the leftovers.
    ReadAllSlots();
    EXPECT_EQ(slotRecords[3].hp, 1234);

    slotRecords[3].hp = 77;
    WriteCurrentSlot();
    // The write removes both of slot 3's leftovers and keeps slot 4's.
    EXPECT_EQ(FolderNames("save"),
              (std::vector<std::string>{"save_3.dat", "save_4.dat.Ab12Cd.tmp"}));
    ReadAllSlots();
    EXPECT_EQ(slotRecords[3].hp, 77);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SlotTest, ASaveThatCannotReachTheDiskIsReportedAndTheOldFileStays) {
    struct Case {
        const char* name;
        int slot;
        bool hadFile;
        // Sets the fault up; the disk's own calls come back after the case.
        void (*provoke)(const char* slotPath, DiskFaults* disk);
        const char* reason; // on standard error
    };
    const Case cases[] = {
        // The slot's name taken by a folder: the rename over it fails.
        {"folder", 2, false,
         [](const char* slotPath, DiskFaults*) { ASSERT_EQ(mkdir(slotPath, 0755), 0); },
         "Is a directory"},
        // A full disk: the writes to the temporary file fail.
        {"full disk", 3, true, [](const char*, DiskFaults* disk) { disk->FullDisk(); },
         "No space left on device"},
        // A folder whose flush fails for real: the new file may not last a power cut.
        {"folder flush", 5, true,
         [](const char*, DiskFaults* disk) { disk->FolderFlushFails(EIO); }, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "save/save_" + std::to_string(c.slot) + ".dat";
        currentSlot = c.slot;
        slotRecords[c.slot] = Sample;
        if (c.hadFile)
            WriteCurrentSlot();
        const std::string before = ReadFileText(path);
        // Boxes pile up across cases, so each case counts from what was there before it.
        const size_t boxesBefore = Boxes().size();
        // Cleared so each case shows only its own end request.
        frameState.endRequested = 0;
        slotRecords[c.slot].hp = 1;
        std::string told;
        {
            DiskFaults disk;
            // provoke runs inside the DiskFaults scope, before the write it is meant to break.
            c.provoke(path.c_str(), &disk);
            testing::internal::CaptureStderr();
            WriteCurrentSlot();
            told = testing::internal::GetCapturedStderr();
        }

        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), boxesBefore + 1);
        EXPECT_EQ(boxes.back().text, "saveフォルダがありません");
        EXPECT_EQ(frameState.endRequested, 1);
        EXPECT_NE(told.find(folder_.path() + "/" + path), std::string::npos) << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << told;
        // No failure leaves a temporary file behind.
        for (const std::string& name : FolderNames("save"))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        ReadAllSlots();
        // A failed folder flush comes after the rename, so the new hp of 1 is already in the file.
        if (std::string(c.name) == "folder flush") {
            EXPECT_EQ(slotRecords[c.slot].hp, 1) << "the rename was made before the flush";
            continue;
        }
        // Otherwise the file keeps its earlier bytes, or stays a folder where there was no file.
        EXPECT_EQ(ReadFileText(path), before);
        if (c.hadFile)
            EXPECT_EQ(slotRecords[c.slot].hp, Sample.hp);
        else
            EXPECT_EQ(slotRecords[c.slot].kind, -1) << "a folder holds nobody";
    }
}

// EINVAL and ENOTSUP from a folder flush are taken as success: no box, no end, and the file read
// back carries the error number as its hp.
TEST_F(SlotTest, AFolderThatCannotBeFlushedStillSaves) {
    // Shared and FUSE folders answer that they cannot flush a folder at all; the file is in
    // place by then, and the game plays on.
    for (int error : {EINVAL, ENOTSUP}) {
        SCOPED_TRACE(error);
        DiskFaults disk;
        disk.FolderFlushFails(error);
        slotRecords[1] = Sample;
        slotRecords[1].hp = error;
        currentSlot = 1;
        WriteCurrentSlot();
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(frameState.endRequested, 0);
        ReadAllSlots();
        EXPECT_EQ(slotRecords[1].hp, error);
    }
}

TEST_F(SlotTest, ALinkPlantedInTheSaveFolderIsNeverWrittenThrough) {
    // Links where a temporary file went, pointing at a file of the player's elsewhere.
    WriteFile("elsewhere.txt", {'m', 'i', 'n', 'e'});
    const std::string target = folder_.path() + "/elsewhere.txt";
    ASSERT_EQ(symlink(target.c_str(), "save/save_0.dat.tmp"), 0);
    slotRecords[0] = Sample;
    currentSlot = 0;
    WriteCurrentSlot();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ReadFileText("elsewhere.txt"), "mine");
    struct stat st;
    ASSERT_EQ(lstat("save/save_0.dat", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 64);
}

TEST_F(SlotTest, ASlotThatIsNoFileHoldsNobodyAndTheOthersAreRead) {
    // A pipe would wait for a writer for good; a folder cannot be read.
    ASSERT_EQ(mkfifo("save/save_2.dat", 0644), 0);
    ASSERT_EQ(mkdir("save/save_4.dat", 0755), 0);
    slotRecords[5] = Sample;
    currentSlot = 5;
    WriteCurrentSlot();
    // Set to 7 first, so a -1 shows that the read reset them.
    slotRecords[2].kind = slotRecords[4].kind = slotRecords[5].kind = 7;
    ReadAllSlots();
    EXPECT_EQ(slotRecords[2].kind, -1);
    EXPECT_EQ(slotRecords[4].kind, -1);
    EXPECT_EQ(slotRecords[5].kind, Sample.kind);
}

TEST_F(SlotTest, FilesOfOtherLetterCaseAreThePlayers) {
    // The player's own folder "Save" with a file "SAVE_1.DAT" in it.
    rmdir("save");
    std::string file(64, '\0');
    file[0] = 1;  // kind
    file[28] = 4; // level
    WriteFile("Save/SAVE_1.DAT", std::vector<unsigned char>(file.begin(), file.end()));
    // Save/SAVE_1.DAT is found for slot 1, with byte 0 as the kind and byte 28 as the level.
    ReadAllSlots();
    EXPECT_EQ(slotRecords[1].kind, 1);
    EXPECT_EQ(slotRecords[1].level, 4);
    EXPECT_EQ(slotRecords[0].kind, -1);

    // Saving rewrites that file under its own name and makes new ones with the game's names.
    currentSlot = 1;
    slotRecords[1].level = 5;
    // Slot 1 is rewritten as Save/SAVE_1.DAT, and the new slot 0 goes into the same Save folder
    // under the game's own name, with no lowercase save folder made.
    WriteCurrentSlot();
    EXPECT_EQ(ReadFileText("Save/SAVE_1.DAT")[28], 5);
    slotRecords[0] = Sample;
    currentSlot = 0;
    WriteCurrentSlot();
    EXPECT_TRUE(Exists("Save/save_0.dat"));
    EXPECT_FALSE(Exists("save"));
    EXPECT_FALSE(Exists("Save/save_1.dat"));
    EXPECT_TRUE(Boxes().empty());
}
