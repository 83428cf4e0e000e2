/*
 * Holds the reference text for every script command as one constant table, plus a lookup that
 * finds an entry by its command name. Each entry gives a group heading, the command name, a usage
 * line, a plain-English explanation and a short scene fragment that shows the command at work.
 * Entries are listed in the order the reference shows them, so entries sharing a group heading sit
 * next to each other. KeywordHelpCount is derived from the array's size, so it follows the table
 * when entries are added or removed. The table is fixed at compile time and only read, so the
 * pointers the lookup returns stay valid for the whole run.
 */
#include "script/keyword_help.h"

// One entry per keyword, grouped as the reference shows them. Examples are scene fragments
// in UTF-8 (the game folder holds them in Shift-JIS) that play in the sample game's room
// view; text in them is full-width, two bytes a character.
// clang-format off
const KeywordHelp keywordHelp[] = {
    // Text and pacing.
    {"Text and pacing", "nl", "@@nl",
     R"(Starts a new line in the description box (the box at the bottom of the screen): the next character goes to the start of the next row. The box has 5 rows of 25 full-width characters.)",
     R"(@@de_flag
@@ba_we
@@np
みるふぇは　あくびを　した。
@@nl
ねむそうだ。
@@wa 60;
@@de_flag)"},
    {"Text and pacing", "np", "@@np",
     R"(Starts a new page in the description box: its text is cleared, and the text style goes back to the default (font 1, black).)",
     R"(@@de_flag
@@ba_we
@@np
いちまいめ。
@@wa 30;
@@np
にまいめ。
@@wa 30;
@@de_flag)"},
    {"Text and pacing", "pl", "@@pl",
     R"(Waits for the player's click. While it waits the click marker shows (it is drawn only while the side panel is shown, see `de_flag`); the click moves the scene on, and what follows runs from the next frame.)",
     R"(@@de_flag
@@ba_we
@@np
クリックしてね。
@@pl
@@np
ありがとう。
@@wa 30;
@@de_flag)"},
    {"Text and pacing", "ee", "@@ee",
     R"(Ends the scene. Every scene must end with it: a scene without `ee` reads on into whatever follows it. When the scene ends in the command view during play, the scene's row of the parameter table is added to the creature's values; a scene that can end there needs such a row (see [the tables](tables.md)). At every scene end the background's position, scale and angle, the text style and the fade speed go back to their defaults; the layers stay as the scene left them.)",
     R"(@@ba_ws
@@ba_load ba_small.png;
@@ba_flag
@@ba_np
またね。
@@wa 60;
@@ba_flag
@@ee)"},
    {"Text and pacing", "wa", "@@wa FRAMES;",
     R"(Waits FRAMES frames before anything else runs; the stage keeps moving meanwhile. A frame is 16 ms, so `@@wa 60;` is about a second. `@@wa 0;` only ends the current frame's run of commands.)",
     R"(@@ch_vx_10 2;
@@wa 30;
@@ch_vx_10 0;
@@ch_def)"},
    {"Text and pacing", "ec", "@@ec SCENE;",
     R"(Chains to scene SCENE: it is loaded in the next frame and runs in place of this one. The stage, the text style and the last answer carry over; random results and loops start afresh. Nothing after `ec` in this scene runs.)",
     R"(@@ba_ws
@@ba_load ba_small.png;
@@ba_flag
@@ba_np
つづきは　あとで。
@@wa 40;
@@ba_flag
@@ec 3001;)"},
    {"Text and pacing", "fcolor", "@@fcolor R;G;B;",
     R"(Colours the characters that follow, red, green and blue from 0 to 255 (a component outside that range counts as 0). `np` and `fdef` go back to black, and so does every scene end.)",
     R"(@@ba_ws
@@ba_load ba_small.png;
@@ba_flag
@@ba_np
@@fcolor 255;0;0;
あか
@@fdef
と　くろ。
@@wa 60;
@@ba_flag)"},
    {"Text and pacing", "fsize", "@@fsize FONT;",
     R"(Sets the font of the characters that follow: 0 is 14 pixels, 1 (the default) 16, 2 28, 3 40 and 4 52. Any other number gives font 1. Bigger fonts do not make the rows hold fewer characters, so keep big text short.)",
     R"(@@ba_ws
@@ba_load ba_normal.png;
@@ba_flag
@@ba_np
@@fsize 3;
わっ！
@@fdef
@@wa 60;
@@ba_flag)"},
    {"Text and pacing", "fdef", "@@fdef",
     R"(Puts the text style back to the default: font 1, black.)",
     R"(@@ba_ws
@@ba_load ba_small.png;
@@ba_flag
@@ba_np
@@fsize 2;@@fcolor 0;0;255;
あお
@@fdef
ふつう
@@wa 60;
@@ba_flag)"},
    {"Text and pacing", "ba_ws", "@@ba_ws",
     R"(Sends the text that follows to the speech balloon. The balloon shows only while it is switched on (`ba_flag` or `g_ba_flag`) and has a picture (`ba_load`).)",
     R"(@@ba_ws
@@ba_load ba_normal.png;
@@ba_flag
@@ba_np
ふにゃも～。
@@wa 60;
@@ba_flag)"},
    {"Text and pacing", "ba_we", "@@ba_we",
     R"(Sends the text that follows to the description box at the bottom of the screen (where text goes when a scene starts). The box shows only while the side panel is shown (`de_flag`), and typing in it sounds the typing sound.)",
     R"(@@de_flag
@@ba_we
@@np
せつめいの　ぶんしょう。
@@wa 60;
@@de_flag)"},
    {"Text and pacing", "ba_nl", "@@ba_nl",
     R"(Starts a new line in the balloon. The balloon has 5 rows of 25 full-width characters; text past them ends the scene with an error.)",
     R"(@@ba_ws
@@ba_load ba_normal.png;
@@ba_flag
@@ba_np
いちぎょうめ
@@ba_nl
にぎょうめ
@@wa 60;
@@ba_flag)"},
    {"Text and pacing", "ba_np", "@@ba_np",
     R"(Starts a new page in the balloon: its text is cleared. Start every speech with it, since the balloon keeps the last scene's words otherwise.)",
     R"(@@ba_ws
@@ba_load ba_small.png;
@@ba_flag
@@ba_np
ひとこと。
@@wa 30;
@@ba_np
ふたこと。
@@wa 30;
@@ba_flag)"},

    // Branches, loops and questions.
    {"Branches, loops and questions", "loop_s", "@@loop_s",
     R"(Opens a loop: what follows, up to the matching `loop_e`, is repeated. Loops nest up to 15 deep.)",
     R"(@@loop_s
@@ch_py_10 210;@@wa 4;
@@ch_py_10 220;@@wa 4;
@@loop_e 3;)"},
    {"Branches, loops and questions", "loop_e", "@@loop_e COUNT;",
     R"(Closes the innermost loop: its body runs COUNT times in all (a count of 1, 0 or less runs it once). A `loop_e` with no open loop ends the game with the message `l_stack_error`.)",
     R"(@@loop_s
@@ch_tu_10
@@wa 8;
@@loop_e 4;)"},
    {"Branches, loops and questions", "rand", "@@rand PERCENT;",
     R"(Draws a number from 0 to 99; the condition is true when it is below PERCENT. `@@rand 0;` is never true, `@@rand 100;` always. The condition is read by `true_s` and `false_s`, and starts false in every scene.)",
     R"(@@rand 30;
@@true_s
@@se_b 0;
@@true_e
@@false_s
@@se_b 1;
@@false_e
@@wa 30;)"},
    {"Branches, loops and questions", "true_s", "@@true_s",
     R"(When the last `rand` was false, skips to the next `@@true_e`. Blocks of one kind cannot be nested: the skip stops at the first `@@true_e`.)",
     R"(@@rand 50;
@@true_s
@@ch_load_10 pafu\pafu_happy_01.png;
@@wa 40;
@@true_e
@@ch_load_10 pafu\pafu_defo_01.png;)"},
    {"Branches, loops and questions", "false_s", "@@false_s",
     R"(When the last `rand` was true, skips to the next `@@false_e`.)",
     R"(@@rand 50;
@@false_s
@@ch_load_10 pafu\pafu_sad_01.png;
@@wa 40;
@@false_e
@@ch_load_10 pafu\pafu_defo_01.png;)"},
    {"Branches, loops and questions", "true_e", "@@true_e",
     R"(Marks the end of a `true_s` block. It does nothing itself.)",
     R"(@@rand 50;
@@true_s
@@se_b 0;
@@true_e
@@wa 20;)"},
    {"Branches, loops and questions", "false_e", "@@false_e",
     R"(Marks the end of a `false_s` block. It does nothing itself.)",
     R"(@@rand 50;
@@false_s
@@se_b 1;
@@false_e
@@wa 20;)"},
    {"Branches, loops and questions", "if_female", "@@if_female",
     R"(When the creature is not female, skips the text up to the next command (the next `@@`). It covers text only: put one sentence per test.)",
     R"(@@ba_ws
@@ba_load ba_small.png;
@@ba_flag
@@ba_np
@@if_female
わたし
@@if_male
ぼく
@@ba_nl
ふにゃもです。
@@wa 60;
@@ba_flag)"},
    {"Branches, loops and questions", "if_male", "@@if_male",
     R"(When the creature is not male, skips the text up to the next command.)",
     R"(@@ba_ws
@@ba_load ba_small.png;
@@ba_flag
@@ba_np
@@if_male
かっこいい？
@@if_female
かわいい？
@@wa 60;
@@ba_flag)"},
    {"Branches, loops and questions", "question", "@@question QUESTION;LEFT;RIGHT;",
     R"(Asks the player a question with two answers and waits until one is clicked. The question holds at most 30 bytes (15 full-width characters), each answer at most 14 (7 characters). The blocks `ans_l_s` and `ans_r_s` that follow run by the answer, which is kept until the next question, also in a chained scene.)",
     R"(@@question おさんぽ　いく？;いく;いかない;
@@ans_l_s
@@ch_load_10 pafu\pafu_happy_01.png;
@@ans_l_e
@@ans_r_s
@@ch_load_10 pafu\pafu_sad_01.png;
@@ans_r_e
@@wa 40;
@@ch_load_10 pafu\pafu_defo_01.png;)"},
    {"Branches, loops and questions", "ans_l_s", "@@ans_l_s",
     R"(When the last answer was not the left one, skips to the next `@@ans_l_e`.)",
     R"(@@question ごはんに　する？;する;あとで;
@@ans_l_s
@@se_b 0;
@@ans_l_e
@@wa 20;)"},
    {"Branches, loops and questions", "ans_r_s", "@@ans_r_s",
     R"(When the last answer was not the right one, skips to the next `@@ans_r_e`.)",
     R"(@@question ごはんに　する？;する;あとで;
@@ans_r_s
@@se_b 1;
@@ans_r_e
@@wa 20;)"},
    {"Branches, loops and questions", "ans_l_e", "@@ans_l_e",
     R"(Marks the end of an `ans_l_s` block. It does nothing itself.)",
     R"(@@question はい　か　いいえ;はい;いいえ;
@@ans_l_s
@@se_b 0;
@@ans_l_e)"},
    {"Branches, loops and questions", "ans_r_e", "@@ans_r_e",
     R"(Marks the end of an `ans_r_s` block. It does nothing itself.)",
     R"(@@question はい　か　いいえ;はい;いいえ;
@@ans_r_s
@@se_b 1;
@@ans_r_e)"},

    // Layers.
    {"Layers", "ch_load_", "@@ch_load_NN NAME;", R"(Loads the picture NAME into layer NN (00 to 21), in place of the one it held. NAME is below `PAMU\ch\` in the room view and below `PAMU\ch\convert\` in the command view, at most 99 bytes; a picture that is on a layer when the view changes must exist in both folders. An empty name (`@@ch_load_20 ;`) clears the layer.)",
     R"(@@ch_load_20 common\mark_heart.png;
@@ch_px_20 400;@@ch_py_20 140;
@@wa 40;
@@ch_load_20 ;)"},
    {"Layers", "ch_px_", "@@ch_px_NN X;",
     R"(Places layer NN's centre point at screen column X (the screen is 640 by 480, 0 at the left).)",
     R"(@@ch_px_10 200;
@@wa 30;
@@ch_def)"},
    {"Layers", "ch_pxa", "@@ch_pxa X;",
     R"(Places the centre point of all 22 layers at screen column X.)",
     R"(@@ch_pxa 250;
@@wa 30;
@@ch_def)"},
    {"Layers", "ch_py_", "@@ch_py_NN Y;",
     R"(Places layer NN's centre point at screen row Y (0 at the top).)",
     R"(@@ch_py_20 100;
@@ch_load_20 common\mark_note.png;
@@wa 30;
@@ch_load_20 ;)"},
    {"Layers", "ch_pya", "@@ch_pya Y;",
     R"(Places the centre point of all 22 layers at screen row Y.)",
     R"(@@ch_pya 200;
@@wa 30;
@@ch_def)"},
    {"Layers", "ch_vx_", "@@ch_vx_NN DX;",
     R"(Moves layer NN by DX pixels to the right in every frame while the scene runs (negative: to the left). Set it back to 0 to stop.)",
     R"(@@ch_vx_10 -3;
@@wa 20;
@@ch_vx_10 0;
@@ch_def)"},
    {"Layers", "ch_vxa", "@@ch_vxa DX;", R"(Gives all 22 layers the velocity DX across.)",
     R"(@@ch_vxa 2;
@@wa 20;
@@ch_vxa 0;
@@ch_def)"},
    {"Layers", "ch_vy_", "@@ch_vy_NN DY;",
     R"(Moves layer NN by DY pixels down in every frame while the scene runs (negative: up).)",
     R"(@@ch_vy_10 -5;
@@wa 4;
@@ch_vy_10 5;
@@wa 4;
@@ch_vy_10 0;)"},
    {"Layers", "ch_vya", "@@ch_vya DY;", R"(Gives all 22 layers the velocity DY down.)",
     R"(@@ch_vya -4;
@@wa 5;
@@ch_vya 4;
@@wa 5;
@@ch_vya 0;)"},
    {"Layers", "ch_ex_", "@@ch_ex_NN SCALE;",
     R"(Scales layer NN about its centre point: 1.0 is natural size. The number needs its point: `1.0;` and `0.5;`, never `1;`.)",
     R"(@@ch_ex_10 1.2;
@@wa 20;
@@ch_ex_10 1.0;)"},
    {"Layers", "ch_exa", "@@ch_exa SCALE;",
     R"(Scales all 22 layers, each about its own centre point.)",
     R"(@@ch_exa 0.8;
@@wa 20;
@@ch_exa 1.0;)"},
    {"Layers", "ch_an_", "@@ch_an_NN DEGREES;",
     R"(Turns layer NN about its centre point, clockwise, by DEGREES (a number with its point, such as `90.0;`). The angle is set, not added: `0.0;` puts it straight again.)",
     R"(@@ch_an_10 15.0;
@@wa 10;
@@ch_an_10 -15.0;
@@wa 10;
@@ch_an_10 0.0;)"},
    {"Layers", "ch_ana", "@@ch_ana DEGREES;",
     R"(Turns all 22 layers, each about its own centre point.)",
     R"(@@ch_ana 10.0;
@@wa 10;
@@ch_ana 0.0;)"},
    {"Layers", "ch_tu_", "@@ch_tu_NN",
     R"(Mirrors layer NN left to right, or back when it was mirrored. It takes no argument.)",
     R"(@@ch_tu_10
@@wa 20;
@@ch_tu_10)"},
    {"Layers", "ch_tua", "@@ch_tua", R"(Mirrors every layer, or mirrors it back.)",
     R"(@@ch_tua
@@wa 20;
@@ch_tua)"},
    {"Layers", "ch_def", "@@ch_def",
     R"(Puts every layer back in the default layout of the current view and creature: positions, centre points, velocity 0, scale 1.0, angle 0, not mirrored, fully opaque. Pictures are left as they are. A scene that moved the creature should end with it, since layers keep their places after the scene.)",
     R"(@@ch_px_10 100;@@ch_ex_10 0.7;
@@wa 20;
@@ch_def)"},
    {"Layers", "fade_out_ch_", "@@fade_out_ch_NN",
     R"(Fades layer NN out: its opacity falls by 255 / fade speed in every frame (25 at the default speed 10, so 11 frames) until it is invisible. The scene goes on meanwhile.)",
     R"(@@fade_out_ch_10
@@wa 15;
@@fade_in_ch_10
@@wa 15;)"},
    {"Layers", "fade_in_ch_", "@@fade_in_ch_NN",
     R"(Fades layer NN in, up to fully opaque.)",
     R"(@@ch_load_20 common\mark_sparkle.png;
@@ch_px_20 400;@@ch_py_20 140;
@@fade_out_ch_20
@@wa 12;
@@fade_in_ch_20
@@wa 12;
@@ch_load_20 ;)"},
    {"Layers", "fade_stop_ch_", "@@fade_stop_ch_NN",
     R"(Stops layer NN's fade where it is: the layer stays half seen.)",
     R"(@@fade_out_ch_10
@@wa 5;
@@fade_stop_ch_10
@@wa 20;
@@fade_in_ch_10
@@wa 12;)"},

    // Background.
    {"Background", "bg_px", "@@bg_px X;",
     R"(Places the background's centre point at screen column X (default 320). Like every background setting but the picture, it goes back to its default when the scene ends.)",
     R"(@@bg_px 300;
@@wa 20;
@@bg_def)"},
    {"Background", "bg_py", "@@bg_py Y;",
     R"(Places the background's centre point at screen row Y (default 240).)",
     R"(@@bg_py 250;
@@wa 20;
@@bg_def)"},
    {"Background", "bg_vx", "@@bg_vx DX;",
     R"(Moves the background by DX pixels across in every frame while the scene runs.)",
     R"(@@bg_vx 1;
@@wa 20;
@@bg_vx 0;
@@bg_def)"},
    {"Background", "bg_vy", "@@bg_vy DY;",
     R"(Moves the background by DY pixels down in every frame while the scene runs; a quick up and down shakes the room.)",
     R"(@@loop_s
@@bg_vy 3;@@wa 2;
@@bg_vy -3;@@wa 2;
@@loop_e 5;
@@bg_vy 0;
@@bg_def)"},
    {"Background", "bg_ex", "@@bg_ex SCALE;",
     R"(Scales the background about its centre point; 1.0 is its size in the room view, the command view shows it at 4/3. Write the point: `1.5;`.)",
     R"(@@bg_ex 1.5;
@@wa 20;
@@bg_def)"},
    {"Background", "bg_an", "@@bg_an RADIANS;",
     R"(Turns the background clockwise about its centre point. Unlike the layers' angles, this one is in radians: `0.1;` is about 6 degrees.)",
     R"(@@bg_an 0.1;
@@wa 20;
@@bg_def)"},
    {"Background", "bg_tu", "@@bg_tu", R"(Mirrors the background left to right, or back.)",
     R"(@@bg_tu
@@wa 20;
@@bg_tu)"},
    {"Background", "bg_load", "@@bg_load NAME;",
     R"(Loads the picture NAME from `PAMU\bg\` as the background, in place of the one shown. The picture stays after the scene ends.)",
     R"(@@bg_load bg02.jpg;
@@wa 30;
@@bg_load bg01.jpg;)"},
    {"Background", "bg_def", "@@bg_def",
     R"(Puts the background's position, centre point, velocity, scale, angle and mirroring back to their defaults. The picture stays.)",
     R"(@@bg_ex 2.0;@@bg_px 200;
@@wa 20;
@@bg_def)"},

    // The balloon.
    {"The balloon", "ba_load", "@@ba_load NAME;",
     R"(Loads the balloon picture NAME from `PAMU\ba\`. The sample game has `ba_small.png`, `ba_normal.png` and `ba_think.png`.)",
     R"(@@ba_ws
@@ba_load ba_think.png;
@@ba_flag
@@ba_np
うーん……
@@wa 60;
@@ba_flag)"},
    {"The balloon", "ba_flag", "@@ba_flag",
     R"(Shows the balloon at the creature (beside layer 10), with the balloon's sound, or hides it again. It starts hidden; a scene that shows it should hide it before it ends.)",
     R"(@@ba_ws
@@ba_load ba_normal.png;
@@ba_flag
@@ba_np
こんにちは。
@@wa 60;
@@ba_flag)"},
    {"The balloon", "g_ba_flag", "@@g_ba_flag",
     R"(Shows or hides the guest's balloon, at the anchor layer of the guest chosen by `ge_speak`. Both balloons show the same text.)",
     R"(@@ge_speak 2;
@@ba_ws
@@ba_load ba_normal.png;
@@g_ba_flag
@@ba_np
やあ。
@@wa 60;
@@g_ba_flag
@@ge_speak 0;)"},

    // Screen fades.
    {"Screen fades", "black_out", "@@black_out",
     R"(Darkens the whole screen step by step to black; the scene waits until it is black (13 frames at the default speed). The screen stays black, also after the scene, until a `black_in`.)",
     R"(@@black_out
@@wa 20;
@@black_in)"},
    {"Screen fades", "black_in", "@@black_in",
     R"(Brightens the screen step by step back to normal; the scene waits until it is done.)",
     R"(@@black_out
@@ch_load_10 pafu\pafu_sleep_01.png;
@@black_in
@@wa 40;
@@ch_load_10 pafu\pafu_defo_01.png;)"},
    {"Screen fades", "white_out", "@@white_out",
     R"(Covers the screen step by step with white (the picture `PAMU\others\white_back.png`); the scene waits until it is white. It stays white until a `white_in`.)",
     R"(@@white_out
@@wa 10;
@@white_in)"},
    {"Screen fades", "white_in", "@@white_in",
     R"(Uncovers the screen step by step from white; the scene waits until it is done.)",
     R"(@@se_b 0;
@@white_out
@@white_in)"},
    {"Screen fades", "fade_speed", "@@fade_speed SPEED;",
     R"(Sets how fast the screen fades and the layer fades go: a step of 255 / SPEED per frame. 10 is the default, and every scene end sets it back; 1 fades at once, bigger numbers are slower. SPEED must be 1 or more, and above 255 nothing fades at all.)",
     R"(@@fade_speed 30;
@@black_out
@@black_in)"},

    // Show toggles.
    {"What is shown", "bg_flag", "@@bg_flag", R"(Hides the background, or shows it again.)",
     R"(@@bg_flag
@@wa 20;
@@bg_flag)"},
    {"What is shown", "ch_flag", "@@ch_flag",
     R"(Hides all 22 layers (the creature, the guests and everything a scene loaded), or shows them again. The front screens start with them hidden; play has them shown.)",
     R"(@@ch_flag
@@wa 20;
@@ch_flag)"},
    {"What is shown", "co_flag", "@@co_flag",
     R"(Hides the player's controls (the round buttons in the room view, the command panel in the command view), or shows them again.)",
     R"(@@co_flag
@@wa 20;
@@co_flag)"},
    {"What is shown", "de_flag", "@@de_flag",
     R"(Shows the side panel, or hides it again. The description box and the click marker are drawn only while it shows.)",
     R"(@@de_flag
@@ba_we
@@np
パネルが　でた。
@@wa 40;
@@de_flag)"},

    // Sound and music.
    {"Sound and music", "bgm_ch", "@@bgm_ch NAME;",
     R"(Plays the tune NAME from `PAMU\bgm\` in a loop, in place of the one playing. The room's own tune is `bgm_3.mp3`.)",
     R"(@@bgm_ch bgm_5.mp3;
@@wa 60;
@@bgm_ch bgm_3.mp3;)"},
    {"Sound and music", "se_b", "@@se_b N;",
     R"(Plays sound effect N (0 to 29, `PAMU\se\se_N.wav`) once from its start; a number outside 0 to 29 plays effect 0.)",
     R"(@@se_b 0;
@@wa 30;)"},
    {"Sound and music", "se_l", "@@se_l N;",
     R"(Plays sound effect N in a loop until `se_s` stops it.)",
     R"(@@se_l 22;
@@wa 60;
@@se_s 22;)"},
    {"Sound and music", "se_s", "@@se_s N;", R"(Stops sound effect N.)",
     R"(@@se_l 0;
@@wa 20;
@@se_s 0;)"},

    // The creature and guests.
    {"The creature and guests", "mo_stop", "@@mo_stop LEVEL;",
     R"(Holds the creature still, in steps: 0 lets it run all its idle motions, 1 stops its walking, 2 also its floating or hopping, 3 also its flapping. Every scene end in the command view, or during a visit, sets 1 again; in the room view a scene that set it should set 0 before it ends.)",
     R"(@@mo_stop 3;
@@ch_load_10 pafu\pafu_surprise_01.png;
@@wa 40;
@@ch_load_10 pafu\pafu_defo_01.png;
@@mo_stop 0;)"},
    {"The creature and guests", "se_move", "@@se_move GUEST;",
     R"(Lets the figure of guest GUEST (1 to 3) bob although it is not the visiting guest; 0 stops it.)",
     R"(@@se_move 2;
@@wa 30;
@@se_move 0;)"},
    {"The creature and guests", "ge_speak", "@@ge_speak GUEST;",
     R"(Chooses where the guest's balloon shows: at layer 1 for guest 1, 4 for guest 2, 16 for guest 3, and at layer 0 for any other number.)",
     R"(@@ge_speak 3;
@@wa 10;
@@ge_speak 0;)"},
    {"The creature and guests", "ge_end", "@@ge_end",
     R"(Gives the visiting guest's anchor layer (1, 4 or 16) back the picture `ge_set` saved, and the guest's balloon back to that guest.)",
     R"(@@ge_come 2;
@@ge_ini
@@ch_load_04 guest\noppo\noppo_defo_01.png;
@@ge_set
@@ch_load_04 guest\noppo\noppo_laugh_01.png;
@@wa 30;
@@ge_end
@@ch_load_04 ;
@@ge_fin)"},
    {"The creature and guests", "ge_ini", "@@ge_ini",
     R"(Lays the stage out for a visit: the host's figure (layers 7 to 13) on the right, the guest's (layers 1 to 6 and 14 to 18) on the left.)",
     R"(@@ge_come 2;
@@ge_ini
@@ch_load_04 guest\noppo\noppo_defo_01.png;
@@wa 30;
@@ch_load_04 ;
@@ge_fin)"},
    {"The creature and guests", "ge_set", "@@ge_set",
     R"(Saves the name of the picture on the visiting guest's anchor layer (1, 4 or 16), so that `ge_end` can put it back after the scene has changed it.)",
     R"(@@ge_come 2;
@@ge_ini
@@ch_load_04 guest\noppo\noppo_defo_01.png;
@@ge_set
@@ch_load_04 guest\noppo\noppo_happy_01.png;
@@wa 30;
@@ge_end
@@ch_load_04 ;
@@ge_fin)"},
    {"The creature and guests", "ge_mo_stop", "@@ge_mo_stop LEVEL;",
     R"(Holds the guest still, in steps like `mo_stop`: 0 lets it bob, 1 and 2 switch its motions off.)",
     R"(@@ge_mo_stop 2;
@@wa 30;
@@ge_mo_stop 0;)"},
    {"The creature and guests", "ge_sit", "@@ge_sit SEATED;", R"(1 makes the guest sit (its lower layers 30 pixels lower after the next `only_ge_ini` or `ge_ini`, and its parts answer clicks as a seated guest), 0 makes it stand.)",
     R"(@@ge_sit 1;@@only_ge_ini
@@wa 30;
@@ge_sit 0;@@only_ge_ini)"},
    {"The creature and guests", "ge_come", "@@ge_come GUEST;",
     R"(Guest GUEST (1 to 3) arrives: the visit's tune `bgm_4.mp3` plays, the guest's balloon is given to it, and the host stays put. The arrival scene then loads the guest's pictures and lays the stage out (`ge_ini`).)",
     R"(@@ge_come 2;
@@ge_ini
@@ch_load_04 guest\noppo\noppo_defo_01.png;
@@ch_load_05 guest\noppo\noppo_scarf_01.png;
@@ch_load_06 guest\noppo\noppo_arms_01.png;
@@wa 40;
@@ch_load_04 ;@@ch_load_05 ;@@ch_load_06 ;
@@ge_fin)"},
    {"The creature and guests", "ge_fin", "@@ge_fin",
     R"(Sends the guest home once the scene has ended: the room's tune comes back, the host's pictures and layout are restored, and scene 980 plays.)",
     R"(@@ge_come 2;
@@ge_ini
@@ch_load_04 guest\noppo\noppo_defo_01.png;
@@wa 20;
@@ch_load_04 ;
@@ge_fin)"},
    {"The creature and guests", "ch_freq_ini", "@@ch_freq_ini",
     R"(Restarts the host's idle motions from their rest position (timers and offsets to 0) without switching any back on: the creature stands exactly where the layout puts it.)",
     R"(@@mo_stop 3;
@@ch_freq_ini
@@ch_def
@@wa 30;
@@mo_stop 0;)"},
    {"The creature and guests", "ge_freq_ini", "@@ge_freq_ini",
     R"(Restarts the guest's bobbing from its rest position.)",
     R"(@@ge_mo_stop 2;
@@ge_freq_ini
@@wa 20;
@@ge_mo_stop 0;)"},
    {"The creature and guests", "se_freq_ini", "@@se_freq_ini",
     R"(The same as `ge_freq_ini`.)",
     R"(@@se_freq_ini
@@wa 10;)"},
    {"The creature and guests", "only_ch_ini", "@@only_ch_ini",
     R"(Puts the host's figure (layers 7 to 13) in its place for a visit, on the right, and leaves the guest's layers alone.)",
     R"(@@only_ch_ini
@@wa 30;
@@ch_def)"},
    {"The creature and guests", "only_ge_ini", "@@only_ge_ini",
     R"(Puts the guest's figure (layers 1 to 6 and 14 to 18) in its place for a visit, on the left, and leaves the host's alone.)",
     R"(@@ge_come 2;
@@ch_load_04 guest\noppo\noppo_defo_01.png;
@@ch_px_04 -130;@@ch_vx_04 10;
@@wa 20;
@@ch_vx_04 0;
@@only_ge_ini
@@wa 20;
@@ch_load_04 ;
@@ge_fin)"},
};
// clang-format on
const int KeywordHelpCount = sizeof keywordHelp / sizeof keywordHelp[0];

// Maps a command name to its help entry. Names must match a whole entry name exactly, with no
// prefix matching. The numbered layer commands are stored under their stem, such as "ch_load_" or
// "fade_out_ch_". A caller holding "ch_load_10" must therefore strip the two digits first;
// otherwise no entry matches and it gets nullptr. The scan costs one comparison per entry, which
// is cheap for a table of this size.
const KeywordHelp* FindKeywordHelp(std::string_view keyword) {
    // Walks the entries in table order and stops at the first match. If two entries ever shared a
    // name, only the earlier one could be found.
    for (const KeywordHelp& entry : keywordHelp)
        if (entry.keyword == keyword)
            return &entry;
    // No entry has this name. Callers must check for nullptr before they read any field.
    return nullptr;
}
