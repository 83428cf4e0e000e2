// The host's sprite set, its room background and the blackboard, on the headless twin.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chara/sprite_sets.h"
#include "frame/media.h"
#include "frame/overlays.h"
#include "save/slots.h"
#include "script/stage.h"
#include "support/kit_fixture.h"

namespace {

// Each background a solid colour of its own: bgNN.jpg is drawn in 0x0000NN.
uint32_t BackgroundColour(int n) {
    // The expectations compare the first frame pixel with this value, so bg03.jpg must read back
    // as exactly 3; the 0xFF000000 alpha added in SetUp is not part of what is compared.
    return static_cast<uint32_t>(n);
}

class SpriteSetsTest : public KitTest {
  protected:
    // Writes bg01 to bg06 each in its own colour, every character picture as one red 4x4 PNG, and
    // the two sound files the blackboard plays, all before LoadSoundEffects is called; the stage
    // and boardOut are then reset so no test sees an earlier one's layers.
    void SetUp() override {
        KitTest::SetUp();
        for (int n = 1; n <= 6; n++)
            WriteFile("PAMU/bg/bg0" + std::to_string(n) + ".jpg",
                      MakeBmp(4, 4, [n](int, int) { return 0xFF000000u | BackgroundColour(n); }));
        const auto picture = MakePng(4, 4, [](int, int) { return 0xFFFF0000u; });
        for (const char* name :
             {"pafu/pafu_defo_wing01.png", "pafu/pafu_defo_wing02.png", "pafu/pafu_defo_01.png",
              "pafu/pafu_defo_02.png", "popuru/popuru_defo_01.png", "nuiru/nuiru_defo_01.png",
              "common/black_borad1.png", "common/black_borad2.png", "other.png"})
            WriteFile(std::string("PAMU/ch/") + name, picture);
        WriteFile("PAMU/se/se_4.wav", MakeWav(50));
        WriteFile("PAMU/se/se_13.wav", MakeWav(50));
        LoadSoundEffects();
        stage = StageState{};
        boardOut = 0;
    }
    void TearDown() override {
        // Play sets currentSlot to 0, so it goes back to -1 here and no later test starts with a
        // slot in play.
        currentSlot = -1;
        boardOut = 0;
        KitTest::TearDown();
    }
    static void Play(int kind, int level, int outdoors) {
        // Only kind, level and outdoors change between cases; every other field of the record
        // stays fixed.
        slotRecords[0] = CharacterRecord{level, 100, 0, 100, 100, 0, 5000, kind, outdoors, 0};
        currentSlot = 0;
    }
    // Every layer holding some picture and name, as after a scene.
    static void FillLayers() {
        // Every layer gets other.png, so a test can tell the layers LoadHostSpriteSet empties
        // (name "", image 0) from those it replaces or leaves alone.
        for (StageLayer& layer : stage.layers) {
            layer.image = LoadImageFile("PAMU\\ch\\other.png");
            std::strcpy(layer.imageName, "other.png");
        }
    }
    // The colour the background picture shows.
    static uint32_t DrawnBackground() {
        // The background is drawn alone at the origin on a cleared frame; it is a solid 4x4
        // picture, so pixel 0 shows its colour.
        ClearFrame();
        DrawImage(0, 0, stage.bgImage, 0);
        PresentFrame();
        return HeadlessFramePixels()[0];
    }
    static std::vector<std::string> SoundsPlayed() {
        // Paths of Sound records only, kept in the order they were recorded, so the blackboard
        // test checks both count and order.
        std::vector<std::string> paths;
        for (const HeadlessRecord& r : HeadlessRecords())
            if (r.type == HeadlessRecordType::Sound)
                paths.push_back(r.path);
        return paths;
    }
};

} // namespace

TEST_F(SpriteSetsTest, BackgroundAndLayersByKindLevelAndPlace) {
    struct Case {
        int kind, level, outdoors, background;
        const char* names[3]; // layers 8, 9, 10
    };
    const char* pafu[3] = {"pafu\\pafu_defo_wing01.png", "pafu\\pafu_defo_wing02.png",
                           "pafu\\pafu_defo_01.png"};
    // Each row is kind, level, outdoors, the expected background number, and the names expected on
    // layers 8 to 10; for example {1, 1, 0, 2} expects bg02 and only popuru on layer 10, while
    // kind 2 at level 4 with outdoors 7 still expects bg04.
    const Case cases[] = {
        {1, 1, 0, 2, {"", "", "popuru\\popuru_defo_01.png"}},
        {1, 2, 0, 1, {"", "", "popuru\\popuru_defo_01.png"}},
        {1, 1, 1, 5, {"", "", "popuru\\popuru_defo_01.png"}},
        {0, 1, 1, 6, {pafu[0], pafu[1], pafu[2]}},
        {0, 0, 0, 3, {pafu[0], pafu[1], pafu[2]}},
        {0, 5, 0, 1, {pafu[0], pafu[1], pafu[2]}},
        {2, 4, 7, 4, {"", "", "nuiru\\nuiru_defo_01.png"}},
        {2, 1, 0, 2, {"", "", "nuiru\\nuiru_defo_01.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " level " << c.level << " outdoors " << c.outdoors);
        Play(c.kind, c.level, c.outdoors);
        FillLayers();
        LoadHostSpriteSet();
        EXPECT_EQ(DrawnBackground(), BackgroundColour(c.background));
        for (int i = 0; i < StageLayerCount; i++) {
            // Outside layers 8 to 10 every layer must end up empty, and a layer holds an image
            // handle above 0 exactly when it has a name.
            const char* name = i >= 8 && i <= 10 ? c.names[i - 8] : "";
            EXPECT_STREQ(stage.layers[i].imageName, name) << "layer " << i;
            EXPECT_EQ(stage.layers[i].image > 0, name[0] != 0) << "layer " << i;
        }
    }
}

TEST_F(SpriteSetsTest, AnUnknownKindLoadsNothing) {
    // Kind 3 is in no row of the first test; bg03 is loaded by hand beforehand, and both it and
    // layer 10's other.png must still be there afterwards, so the call changes nothing for this
    // kind.
    Play(3, 2, 0);
    FillLayers();
    stage.bgImage = LoadImageFile("PAMU\\bg\\bg03.jpg");
    LoadHostSpriteSet();
    EXPECT_EQ(DrawnBackground(), BackgroundColour(3));
    EXPECT_STREQ(stage.layers[10].imageName, "other.png");
    EXPECT_GT(stage.layers[10].image, 0);
}

TEST_F(SpriteSetsTest, BlackboardOutAndAwayByKind) {
    // Kinds 1 and 2 keep their picture on layer 10; the winged creature takes its board
    // pose and afterwards always stands in its first picture.
    struct Case {
        int kind;
        const char* board;
        const char* poseOut;
        const char* poseAway;
    };
    for (const Case& c : {Case{1, "common\\black_borad2.png", "other.png", "other.png"},
                          Case{2, "common\\black_borad2.png", "other.png", "other.png"},
                          Case{0, "common\\black_borad1.png", "pafu\\pafu_defo_02.png",
                               "pafu\\pafu_defo_01.png"}}) {
        SCOPED_TRACE(c.kind);
        Play(c.kind, 2, 0);
        // Layers are emptied so only layer 10 holds a picture, and bodyImage records its handle:
        // kinds 1 and 2 must keep that very handle through both calls, while kind 0 must get a new
        // one each time.
        ClearLayerImages();
        StageLayer& body = stage.layers[10];
        body.image = LoadImageFile("PAMU\\ch\\other.png");
        std::strcpy(body.imageName, "other.png");
        const int bodyImage = body.image;

        TakeOutBlackboard();
        EXPECT_EQ(boardOut, 1);
        // The board appears on layer 21, and putting it away clears both that layer's name and
        // image.
        EXPECT_STREQ(stage.layers[21].imageName, c.board);
        EXPECT_GT(stage.layers[21].image, 0);
        EXPECT_STREQ(body.imageName, c.poseOut);
        EXPECT_EQ(body.image == bodyImage, c.kind != 0);

        PutAwayBlackboard();
        EXPECT_EQ(boardOut, 0);
        EXPECT_STREQ(stage.layers[21].imageName, "");
        EXPECT_EQ(stage.layers[21].image, 0);
        EXPECT_STREQ(body.imageName, c.poseAway);
        EXPECT_EQ(body.image == bodyImage, c.kind != 0);
        EXPECT_GT(body.image, 0);
    }
    // The three cases run in turn and play into one record, and the test expects the pair se_13,
    // se_4 once per case, in that order.
    const std::vector<std::string> bySound = {"PAMU\\se\\se_13.wav", "PAMU\\se\\se_4.wav"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; i++)
        expected.insert(expected.end(), bySound.begin(), bySound.end());
    EXPECT_EQ(SoundsPlayed(), expected);
}
