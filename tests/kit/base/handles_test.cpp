/*
 * Checks the handles the kit hands out for pictures, sounds, fonts, text inputs and data files. A
 * handle of -1, 0 or one already released makes each call tried fail with -1 and draw nothing.
 * Handles handed out are positive and are not handed out again after release. At most 39 fonts can
 * be made beside the default one.
 */
#include <set>

#include "support/kit_fixture.h"

using HandleTest = KitTest;

TEST_F(HandleTest, InvalidHandlesDoNothingAndFail) {
    WriteFile("PAMU/a.bmp", MakeBmp(2, 2, [](int, int) { return 0xFF102030u; }));
    const int freed = LoadImageFile("PAMU\\a.bmp");
    ASSERT_GT(freed, 0);
    ASSERT_EQ(FreeImage(freed), 0);
    const int missingSound = LoadSound("PAMU\\none.wav", 3);
    EXPECT_EQ(missingSound, -1);
    const int deletedField = CreateTextInput(100, 0, 0, 0);
    ASSERT_EQ(DeleteTextInput(deletedField), 0);
    char buffer[101];

    // The freed picture's handle is also tried as a sound, font and data-file handle, and each of
    // these calls must fail with -1.
    for (int handle : {-1, 0, freed}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(DrawImage(0, 0, handle, 1), -1);
        EXPECT_EQ(DrawImageRotated(0, 0, 0, 0, 1.0, 0.0, handle, 1, 0), -1);
        EXPECT_EQ(FreeImage(handle), -1);
        EXPECT_EQ(PlaySound(handle, 1, 1), -1);
        EXPECT_EQ(IsSoundPlaying(handle), -1);
        EXPECT_EQ(StopSound(handle), -1);
        EXPECT_EQ(SetSoundVolume(255, handle), -1);
        EXPECT_EQ(DrawTextWithFont(0, 0, "A", 0, handle, 0, 0), -1);
        EXPECT_EQ(MeasureTextWidthWithFont("A", 1, handle), -1);
        EXPECT_EQ(CloseDataFile(handle), -1);
        EXPECT_EQ(ReadDataChar(handle), -1);
    }
    for (int field : {-1, 0, deletedField}) {
        EXPECT_EQ(PollTextInput(field), -1);
        EXPECT_EQ(GetTextInputString(buffer, field), -1);
        EXPECT_EQ(DrawTextInput(0, 0, field), -1);
        EXPECT_EQ(DeleteTextInput(field), -1);
    }
    // Every draw above failed, so row 0 of the presented frame stays black; it is sampled at every
    // seventh pixel.
    PresentFrame();
    for (int x = 0; x < 640; x += 7)
        EXPECT_EQ(PresentedPixel(x, 0), 0u);
}

TEST_F(HandleTest, HandlesAreNeverZeroOrMinusOneAndNotReusedAfterRelease) {
    WriteFile("PAMU/a.bmp", MakeBmp(1, 1, [](int, int) { return 0xFFFFFFFFu; }));
    std::set<int> seen;
    // Each picture is freed before the next load, so a handle seen twice would be one reused after
    // its release.
    for (int i = 0; i < 50; i++) {
        const int image = LoadImageFile("PAMU\\a.bmp");
        ASSERT_GT(image, 0);
        EXPECT_TRUE(seen.insert(image).second) << "handle handed out twice: " << image;
        FreeImage(image);
    }
    const int font = CreateFontToHandle(nullptr, 16, 1, 2, -1, 1, 0, -1, -1);
    EXPECT_GT(font, 0);
    const int field = CreateTextInput(10, 0, 0, 0);
    EXPECT_GT(field, 0);
}

TEST_F(HandleTest, FortyFontsAtMostIncludingTheDefault) {
    int made = 0;
    for (int i = 0; i < 45; i++)
        made += CreateFontToHandle(nullptr, 12, 1, 2, -1, 1, 0, -1, -1) > 0;
    // Of 45 tries, 39 succeed, which with the default makes forty fonts.
    EXPECT_EQ(made, 39);
    // Deleting all fonts makes room to create one again.
    DeleteAllFonts();
    EXPECT_GT(CreateFontToHandle(nullptr, 12, 1, 2, -1, 1, 0, -1, -1), 0);
}
