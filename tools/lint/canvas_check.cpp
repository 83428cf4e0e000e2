// The canvas sizes of the interface pictures: each place on screen draws its picture from
// the top-left corner, or turns it about a centre, so the canvas must have the size the
// place needs.
#include "media_check.h"

#include <string>

#include "kit/media_probe.h"

namespace {

// Exact, or at least / at most a size where only the drawn part matters.
enum class Fit { Exact, AtLeast, AtMost };

struct SizeRule {
    const char* path;
    int width, height;
    Fit fit;
};

const SizeRule sizeRules[] = {
    {"PAMU\\others\\black_back.png", 640, 480, Fit::Exact},
    {"PAMU\\others\\white_back.png", 640, 480, Fit::Exact},
    {"PAMU\\co\\co_all.bmp", 160, 480, Fit::AtLeast},
    {"PAMU\\co\\50_30.png", 50, 30, Fit::Exact},
    {"PAMU\\co\\60_30.png", 60, 30, Fit::Exact},
    {"PAMU\\co\\120_30.png", 120, 30, Fit::Exact},
    {"PAMU\\co\\30_150.png", 30, 150, Fit::Exact},
    {"PAMU\\co\\30_120.png", 30, 120, Fit::Exact},
    {"PAMU\\co\\150_30.png", 150, 30, Fit::Exact},
    {"PAMU\\bu\\btn_cir_all.png", 287, 73, Fit::AtLeast},
    {"PAMU\\bu\\btn_cir_1.png", 60, 60, Fit::Exact},
    {"PAMU\\bu\\btn_cir_2.png", 60, 60, Fit::Exact},
    {"PAMU\\bu\\btn_cir_3.png", 60, 60, Fit::Exact},
    {"PAMU\\bu\\btn_cir_4.png", 60, 60, Fit::Exact},
    {"PAMU\\co\\de_all.bmp", 610, 470, Fit::AtLeast},
    {"PAMU\\co\\win_40_50_b.bmp", 40, 50, Fit::Exact},
    {"PAMU\\others\\ya.png", 20, 40, Fit::AtMost},
    {"PAMU\\others\\ic2.bmp", 10, 30, Fit::AtMost},
    {"PAMU\\others\\ic3.bmp", 10, 30, Fit::AtMost},
    {"PAMU\\others\\menu3.bmp", 400, 300, Fit::AtMost},
    {"PAMU\\others\\menu400_50.bmp", 400, 50, Fit::Exact},
    {"PAMU\\others\\wi_question.bmp", 432, 290, Fit::AtLeast},
    {"PAMU\\others\\wi110_30.bmp", 110, 30, Fit::Exact},
    {"PAMU\\others\\crsl_yubi.png", 16, 16, Fit::AtLeast},
    {"PAMU\\others\\crsl_ex.png", 16, 16, Fit::AtLeast},
    {"PAMU\\others\\title.png", 640, 480, Fit::Exact},
    {"PAMU\\others\\save.png", 640, 480, Fit::Exact},
    {"PAMU\\others\\save_640_80.png", 640, 80, Fit::Exact},
    {"PAMU\\others\\string_if.png", 620, 255, Fit::AtMost},
    // The wings turn about the body's anchor, so they share the body's canvas.
    {"PAMU\\ch\\pafu\\pafu_defo_wing01.png", 300, 150, Fit::Exact},
    {"PAMU\\ch\\pafu\\pafu_defo_wing02.png", 300, 150, Fit::Exact},
    {"PAMU\\ch\\convert\\pafu\\pafu_defo_wing01.png", 400, 200, Fit::Exact},
    {"PAMU\\ch\\convert\\pafu\\pafu_defo_wing02.png", 400, 200, Fit::Exact},
    {"PAMU\\bg\\bg01.jpg", 640, 480, Fit::Exact},
    {"PAMU\\bg\\bg02.jpg", 640, 480, Fit::Exact},
    {"PAMU\\bg\\bg03.jpg", 640, 480, Fit::Exact},
    {"PAMU\\bg\\bg04.jpg", 640, 480, Fit::Exact},
    {"PAMU\\bg\\bg05.jpg", 640, 480, Fit::Exact},
    {"PAMU\\bg\\bg06.jpg", 640, 480, Fit::Exact},
};

} // namespace

void CheckCanvasSizes(Findings& f) {
    for (const SizeRule& rule : sizeRules) {
        int width = 0, height = 0;
        // A missing or undecodable picture is reported where it is named.
        if (!PictureSize(rule.path, &width, &height))
            continue;
        const bool wide = width >= rule.width, tall = height >= rule.height;
        const bool narrow = width <= rule.width, low = height <= rule.height;
        const bool fits = rule.fit == Fit::Exact     ? wide && tall && narrow && low
                          : rule.fit == Fit::AtLeast ? wide && tall
                                                     : narrow && low;
        if (fits)
            continue;
        const char* how = rule.fit == Fit::Exact     ? ""
                          : rule.fit == Fit::AtLeast ? "at least "
                                                     : "at most ";
        Report(f, rule.path, 0,
               "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels; its place on screen needs " + how + std::to_string(rule.width) +
                   " x " + std::to_string(rule.height));
    }
}
