// Members too large for the memory the game may use: under a limit on its address space,
// the game opens neither a member that claims 1.5 GB (past the cap, refused before any
// memory is taken) nor one of 200 MB (within the cap, but more than the memory left), and
// plays the rest of the scene.
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "archive_fixture.h"

namespace {

class MemoryLimitTest : public ArchiveTest {};

// Runs a scene of the game folder under a limit on the address space; exits with the
// game's exit code.
void RunSceneWithin(rlim_t megabytes) {
    rlimit limit;
    limit.rlim_cur = limit.rlim_max = megabytes << 20;
    setrlimit(RLIMIT_AS, &limit);
    std::exit(RunReplay("--dir game --scene 1 --frames 60 --trace trace.jsonl"));
}

TEST_F(MemoryLimitTest, AMemberTooLargeFailsItsOpenAndTheGamePlaysOn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
    // Entries: bg, se, then bg\big.png, bg\bomb.png, then se\se_1.wav.
    Bytes archive =
        Scrambled(PackBytes({Folder("bg", {File("big.png", "x"), File("bomb.png", "x")}),
                             Folder("se", {File("se_1.wav", MakeWav(100))})}),
                  DeriveArchiveKey(kTestKey));
    PutBlock(&archive, 2, BombBlock(200u << 20));
    PutBlock(&archive, 3, BombBlock(1536u << 20));
    WriteFile("game/PAMU.PKX", Scrambled(archive, DeriveArchiveKey(kTestKey)));
    WriteRuleTables("game/");
    WriteTextFile("game/KEMU/event_pafu/ev_1.txt",
                  "@@bg_load bomb.png;@@bg_load big.png;@@se_b 1;@@wa 10;@@ee");
    WriteTextFile("game/save/.keep", "");
    // 2 GB holds the 200 MB member twice over; 400 MB holds it once, not the copy made
    // of it as it is read.
    for (const rlim_t megabytes : {2048, 400}) {
        EXPECT_EXIT(RunSceneWithin(megabytes), ::testing::ExitedWithCode(0), "")
            << megabytes << " MB";
        const std::string trace = ReadFileText("trace.jsonl");
        EXPECT_NE(trace.find("\"event\":\"scene_end\""), std::string::npos) << trace;
        EXPECT_NE(trace.find("se_1.wav"), std::string::npos) << trace;
    }
}

} // namespace
