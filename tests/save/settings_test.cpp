/*
 * Tests how the settings file system.dat is written and read back. WriteSettings lays the board
 * notes, their dates and the two sound switches into 1334 bytes: a 4-byte marker and ten 133-byte
 * entries (4 + 10 × 133). ReadSettings fills the same globals back from the file. SettingsFile
 * builds such files by hand so reads can be checked against chosen bytes, and ClearValues zeros
 * the globals first so read values cannot be leftovers.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "save/settings.h"
#include "support/kit_fixture.h"

namespace {

bool Exists(const char* path) {
    return access(path, F_OK) == 0;
}

// A settings file: marker, then ten entries of note text, date and both switches.
struct SettingsFile {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(1334, 0);
    // Stores v little-endian, low byte first, so 1 becomes 01 00 00 00.
    void Put(size_t at, int v) {
        for (int b = 0; b < 4; b++)
            bytes[at + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    // Entry i starts after the marker at 4 + 133 × i, so entry 9 starts at byte 1201.
    size_t Entry(int i) const { return 4 + 133 * static_cast<size_t>(i); }
    // Within an entry the effects switch is at byte 125 and the music switch at byte 129, four
    // bytes each.
    void Switches(int i, int effectsOff, int musicOff) {
        Put(Entry(i) + 125, effectsOff);
        Put(Entry(i) + 129, musicOff);
    }
};

class SettingsTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        ClearValues();
    }
    static void ClearValues() {
        std::memset(boardNotes, 0, sizeof boardNotes);
        std::memset(boardNoteDates, 0, sizeof boardNoteDates);
        soundEffectsOff = 0;
        musicOff = 0;
    }
};

} // namespace

TEST_F(SettingsTest, WrittenFileReadsBackWithEveryNote) {
    std::strcpy(boardNotes[0], "first");
    std::strcpy(boardNotes[9], "last");
    boardNoteDates[9] = DateTime{2027, 2, 3, 0, 0, 0};
    soundEffectsOff = 1;
    WriteSettings();
    const std::string bytes = ReadFileText("system.dat");
    ASSERT_EQ(bytes.size(), 1334u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\1\0\0\0", 4));
    EXPECT_EQ(bytes.substr(4, 5), "first");
    // Every entry carries the switches, not only the entries that hold a note.
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(bytes[4 + 133 * i + 125], 1) << "effects switch in entry " << i;
    EXPECT_FALSE(Exists("system.dat.tmp"));

    std::memset(boardNotes, 0, sizeof boardNotes);
    soundEffectsOff = 0;
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_STREQ(boardNotes[9], "last");
    EXPECT_EQ(boardNoteDates[9].year, 2027);
    EXPECT_EQ(soundEffectsOff, 1);
}

// Entries 0 and 9 disagree, and the read keeps entry 9's values: effects 0 and music 1.
TEST_F(SettingsTest, TheLastEntrysSwitchesCount) {
    SettingsFile f;
    f.Switches(0, 1, 1);
    f.Switches(9, 0, 1);
    WriteFile("system.dat", f.bytes);
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(soundEffectsOff, 0);
    EXPECT_EQ(musicOff, 1);
}

TEST_F(SettingsTest, ShortOrDamagedFilesAreReadAsFarAsTheyGo) {
    SettingsFile f;
    f.Switches(0, 1, 1);
    // A note without its ending zero is cut at its last byte.
    std::memset(&f.bytes[f.Entry(1)], 'x', 101);
    struct Case {
        size_t length;
        int effectsOff, musicOff;
        size_t noteLength;
    };
    // Length 133 ends after entry 0's effects bytes but before its music bytes. Length 187 ends 50
    // bytes into entry 1's note, so entry 0's switches are whole but entry 1's are not. The full
    // file ends on entry 9, whose switches are zero. So the switches come from the last entry
    // whose switch bytes the file holds.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{2, 0, 0, 0}, Case{4 + 129, 1, 0, 0},
                          Case{4 + 133 + 50, 1, 1, 50}, Case{1334, 0, 0, 100}}) {
        SCOPED_TRACE(c.length);
        ClearValues();
        WriteFile("system.dat",
                  std::vector<unsigned char>(f.bytes.begin(), f.bytes.begin() + c.length));
        EXPECT_EQ(ReadSettings(), 1);
        EXPECT_EQ(soundEffectsOff, c.effectsOff);
        EXPECT_EQ(musicOff, c.musicOff);
        // The 101 'x' bytes run up to the date at entry byte 101; the read keeps 100 of them, or
        // as many as the file holds.
        EXPECT_EQ(std::strlen(boardNotes[1]), c.noteLength);
    }
}

TEST_F(SettingsTest, AFolderOfThatNameCountsAsAbsent) {
    // A folder named system.dat makes ReadSettings return 0, and WriteSettings gives up without
    // leaving a temporary file.
    ASSERT_EQ(mkdir("system.dat", 0755), 0);
    soundEffectsOff = 1;
    EXPECT_EQ(ReadSettings(), 0);
    EXPECT_EQ(soundEffectsOff, 1) << "nothing changes";
    WriteSettings();
    EXPECT_FALSE(Exists("system.dat.tmp"));
    struct stat st;
    ASSERT_EQ(stat("system.dat", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << "the folder is left alone";
}

TEST_F(SettingsTest, AFailedWriteIsSilentAndLeavesTheOldFile) {
    std::strcpy(boardNotes[0], "kept");
    WriteSettings();
    const std::string before = ReadFileText("system.dat");
    // A full disk: the writes to the temporary file fail.
    {
        DiskFaults disk;
        disk.FullDisk();
        std::strcpy(boardNotes[0], "lost");
        testing::internal::CaptureStderr();
        WriteSettings();
        const std::string told = testing::internal::GetCapturedStderr();
        // The failure goes to standard error with the file's full path and the system's reason,
        // and no message box appears.
        EXPECT_NE(told.find(folder_.path() + "/system.dat: writing"), std::string::npos) << told;
        EXPECT_NE(told.find("No space left on device"), std::string::npos) << told;
    }
    EXPECT_EQ(ReadFileText("system.dat"), before);
    EXPECT_EQ(FolderNames("."), std::vector<std::string>{"system.dat"}) << "no temporary file";
    for (const HeadlessRecord& r : HeadlessRecords())
        EXPECT_NE(r.type, HeadlessRecordType::MessageBox) << r.text;
}

// SYSTEM.DAT is read and rewritten under its own name; byte 4 + 133 × 9 + 129 = 1330 is entry 9's
// music switch.
TEST_F(SettingsTest, TheFileIsFoundWhateverItsLetterCase) {
    SettingsFile f;
    f.Switches(9, 0, 1);
    WriteFile("SYSTEM.DAT", f.bytes);
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(musicOff, 1);
    musicOff = 0;
    WriteSettings();
    EXPECT_EQ(ReadFileText("SYSTEM.DAT")[4 + 133 * 9 + 129], 0);
    EXPECT_FALSE(Exists("system.dat"));
}

// Each field of a note's date sits at its own place in the entry, whether written or read.
TEST_F(SettingsTest, EveryDateFieldHasItsOwnPlace) {
    struct Field {
        const char* name;
        int DateTime::*member;
        size_t offset; // from the start of the entry
    };
    const Field fields[] = {{"year", &DateTime::year, 101},     {"month", &DateTime::month, 105},
                            {"day", &DateTime::day, 109},       {"hour", &DateTime::hour, 113},
                            {"minute", &DateTime::minute, 117}, {"second", &DateTime::second, 121}};
    // Entry i gets 2000 + 10i for its year and one more for each later field, so entry 4 runs from
    // 2040 to 2045.
    for (int i : {0, 4, 9}) {
        int value = 2000 + 10 * i;
        for (const Field& fd : fields)
            boardNoteDates[i].*fd.member = value++;
    }
    musicOff = 1;
    WriteSettings();
    const std::string bytes = ReadFileText("system.dat");
    ASSERT_EQ(bytes.size(), 1334u);
    // Reads a little-endian int, starting from the high byte at offset + 3.
    auto at = [&](size_t offset) {
        int v = 0;
        for (int b = 3; b >= 0; b--)
            v = (v << 8) | static_cast<unsigned char>(bytes[offset + b]);
        return v;
    };
    for (int i : {0, 4, 9}) {
        int value = 2000 + 10 * i;
        for (const Field& fd : fields)
            EXPECT_EQ(at(4 + 133 * i + fd.offset), value++) << fd.name << " of note " << i;
    }
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(at(4 + 133 * i + 125), 0) << "effects switch in entry " << i;
        EXPECT_EQ(at(4 + 133 * i + 129), 1) << "music switch in entry " << i;
    }

    // A hand-built file with entry 6's fields numbered 1 to 6 checks the reading side on its own.
    SettingsFile f;
    int value = 1;
    for (const Field& fd : fields)
        f.Put(f.Entry(6) + fd.offset, value++);
    WriteFile("system.dat", f.bytes);
    ClearValues();
    ASSERT_EQ(ReadSettings(), 1);
    value = 1;
    for (const Field& fd : fields)
        EXPECT_EQ(boardNoteDates[6].*fd.member, value++) << fd.name << " read back";
}
