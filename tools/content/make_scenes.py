#!/usr/bin/env python3
"""make_scenes: writes the sample game's scene scripts and tables from compact sources.

    make_scenes.py [--check] SOURCE_DIR KEMU_DIR

Every *.txt file of SOURCE_DIR (content/scenes) is read in name order. Each holds scene
blocks; one block becomes the file ev_N.txt of each creature it is written for, its event
table rows and its parameter row. The tables par/ev_*.csv and par/par_*.csv are written
whole; scene files of numbers not described here (the title and tutorial scenes) are left
alone. A table row for a scene that no source describes (one added by hand) stops the run
with its file and line before anything is written, rather than be erased. Output is UTF-8;
the build runs this program when a source changes and converts its output to Shift-JIS. With
--check nothing is written: the run fails when a file differs from what the sources give.

A block:

    == 2051 ほめる: うれしい            number, then a title for the comments
    view command                       command (default), room or guest G (1 to 3)
    kinds 0                            only for these creatures (default 012)
    on 105 205 305 w=40 lv=2~5 white=0~9999 kw=100
                                       event rows: command ids (c5 for 105, 205 and 305),
                                       ranges (lv, black, white, hidden, align), base
                                       weight w and coefficients kb, kw, kh, ka; region 3
                                       ids only reach creature 0
    par 0 5 0 8 1 0                    hp, points, black, white, hidden, alignment
    mood happy                         beats, one a line (below)
    say えへへ。/ ほめられた{e}。

Beats:

    say TEXT / think TEXT / shout TEXT  the creature speaks in its balloon (think and shout
                                        change the balloon's shape in the room)
    gsay TEXT                           the visiting guest speaks
    tell TEXT                           the description box (command view only)
    hide                                both balloons away
    mood M / gmood M                    the creature's or the guest's picture: defo, happy,
                                        laugh, angry, sad, cry, surprise, sleepy, sleep,
                                        blush, eat
    act A ...                           motions: hop, shake, shiver, sink, rise, back, near,
                                        grow, shrink, squash, tilt, tiltback, turn, spin,
                                        roll, flap, reset
    prop P / noprop                     a mark, food or toy beside the creature's head
    se N / bgm FILE / bg FILE           a sound effect, a tune, a background picture
    wait N / click                      frames to wait; a wait for the player's click
    ask QUESTION|LEFT|RIGHT             a two-way question; then L and R beats
    rand N                              a chance of N in 100; then T and F beats
    fade black out (in, white out, white in)
    arrive / leave                      a visit's guest comes in from the left or goes
    raw SCRIPT                          script commands as they are

A beat may start with a creature filter (@0, @12: only for those creatures) and a branch
mark: L or R (the answer of the last ask), T or F (the last rand). "say A || B" says A or B
by chance. Text: ASCII is widened, a space is a phrase break where a line may wrap, "/"
forces a new line, {token}s take the creature's words (TOKENS), {BOY|GIRL} follows the
creature's sex. At its end a scene puts back what it changed: balloons, prop, picture,
place.
"""

import os
import re
import sys

KINDS = (0, 1, 2)
# A creature's scene folder is event_NAME, its tables ev_NAME.csv and par_NAME.csv, its
# pictures NAME/NAME_MOOD_01.png.
FOLDER = {0: "pafu", 1: "popuru", 2: "nuiru"}

# The words that give each creature its voice.
TOKENS = {
    "name": ("みるふぇ", "ぽぷる", "ぬいる"),
    "e": ("ふわ", "ぽぷ", "ぬい"),
    "I": ("わたし", "ぼく", "ぬいる"),
    "you": ("あなた", "きみ", "きみ"),
    "wiggle": ("はねを ぱたぱた させた", "もみあげを ゆらゆら させた", "ぼうしを ふるふる させた"),
    "tuft": ("はね", "もみあげ", "ぼうし"),
}

# Host layers: the body on 10 and, for creature 0, the wings on 8 and 9.
HOST_LAYERS = {0: (8, 9, 10), 1: (10,), 2: (10,)}
PROP_LAYER = 20

# Guests: folder name, layers, anchor layer.
GUESTS = {
    1: ("kinako", ((1, "kinako_defo_01"), (2, "kinako_leaf_01"), (3, "kinako_paws_01")), 1),
    2: ("noppo", ((4, "noppo_defo_01"), (5, "noppo_scarf_01"), (6, "noppo_arms_01")), 4),
    3: ("hane", ((14, "hane_wing01"), (15, "hane_wing02"), (16, "hane_defo_01"), (17, "hane_halo_01"),
                 (18, "hane_ribbon_01")), 16),
}

MOODS = {"defo", "happy", "laugh", "angry", "sad", "cry", "surprise", "sleepy", "sleep", "blush", "eat"}
PROPS = {"heart", "sweat", "exclaim", "question", "note", "sparkle", "anger", "zzz",
         "onigiri", "nikuman", "cookie", "box", "mushroom", "ball"}

# Characters per row, by where the text goes: a row of full-width characters at 16 pixels
# must fit its balloon picture less 10 pixels each side (funyamo-lint measures it), and the
# description box's 370 pixels. The command view's balloon is the small one (230 pixels: it
# starts at the creature's centre and must end inside the window); the host's balloon in a
# visit is the visit balloon, narrower still (216 pixels: it starts 415 pixels in and must end
# inside the window); the guest's and the room's are the normal one (320 pixels).
WIDTH = {"small": 13, "visit": 12, "normal": 18, "think": 18, "shout": 18, "tell": 23}
ROWS = 5

# Where a prop's layer goes so that the prop shows at the creature's upper left:
# (view, kind) -> (x, y), the layout's centre point already added.
PROP_PLACE = {
    ("command", 0): (400, 140), ("command", 1): (410, 240), ("command", 2): (410, 230),
    ("room", 0): (350, 185), ("room", 1): (340, 290), ("room", 2): (340, 285),
    ("guest", 0): (470, 185), ("guest", 1): (460, 290), ("guest", 2): (460, 285),
}


def centre_answer(text):
    """Leading half-width spaces that put an answer in the middle of its 110-pixel button.

    The program writes the answer 2 pixels in from the button's left edge, 7 pixels a byte;
    the answer holds 14 bytes, so one of at most 12 bytes always keeps a space.
    """
    size = len(text.encode("cp932"))
    pad = max(1, min(14 - size, (108 - 7 * size) // 14))
    return " " * pad + text


# The mark a room scene puts after its text while it waits for the player's click.
CLICK_MARK = "▼"


class SourceError(Exception):
    pass


def widen(text):
    out = []
    for ch in text:
        if ch == " ":
            out.append("\u3000")
        elif "!" <= ch <= "~":
            out.append(chr(ord(ch) + 0xFEE0))
        else:
            out.append(ch)
    return "".join(out)


# A word that depends on the creature's sex, {BOY|GIRL}, stands in the text as a run of one
# private-use character as long as its longer form, so that wrapping counts it right; the
# rows then carry the script's sex test in its place.
SEX_WORDS = []


def expand(text, kind, where):
    def token(m):
        name = m.group(1)
        if name not in TOKENS:
            raise SourceError(f"{where}: unknown token {{{name}}}")
        return TOKENS[name][kind]

    def sex_word(m):
        boy, girl = widen(m.group(1)), widen(m.group(2))
        for ch in boy + girl:
            check_character(ch, where)
        SEX_WORDS.append((boy, girl))
        return chr(0xE000 + len(SEX_WORDS) - 1) * max(len(boy), len(girl))

    text = re.sub(r"\{(\w+)\}", token, text)
    return re.sub(r"\{([^{}|]+)\|([^{}|]+)\}", sex_word, text)


def check_character(ch, where):
    try:
        size = len(ch.encode("cp932"))
    except UnicodeEncodeError:
        raise SourceError(f"{where}: {ch!r} cannot be written in Shift-JIS")
    if size != 2:
        raise SourceError(f"{where}: {ch!r} is not a two-byte character")


def with_sex_tests(row, where):
    """A row with each sex-dependent word written as the script's two tests."""
    out = []
    for m in re.finditer(r"([\uE000-\uF8FF])\1*|[^\uE000-\uF8FF]+", row):
        if m.group(1):
            boy, girl = SEX_WORDS[ord(m.group(1)) - 0xE000]
            if len(m.group(0)) != max(len(boy), len(girl)):
                raise SourceError(f"{where}: a word for boy or girl is broken over two rows")
            # The tests cover the text up to the next command; a no-op command ends it.
            out.append(f"@@if_male{boy}@@if_female{girl}@@fdef")
        else:
            out.append(m.group(0))
    return "".join(out)


NO_LINE_START = set("、。！？」』）…ーっゃゅょぁぃぅぇぉ～♪")


def wrap(text, width, where):
    """Rows of at most width full-width characters; breaks at phrase spaces where it can."""
    rows = []
    for forced in text.split("/"):
        words = [w for w in forced.strip().split(" ") if w]
        row = ""
        for word in words:
            word = widen(word)
            candidate = row + ("\u3000" if row else "") + word
            if len(candidate) <= width:
                row = candidate
                continue
            if row:
                rows.append(row)
            row = word
            while len(row) > width:
                cut = width
                while cut > 1 and row[cut] in NO_LINE_START:
                    cut -= 1
                rows.append(row[:cut])
                row = row[cut:]
        if row:
            rows.append(row)
    for row in rows:
        for ch in row:
            if not "\ue000" <= ch <= "\uf8ff":
                check_character(ch, where)
    if len(rows) > ROWS:
        raise SourceError(f"{where}: {len(rows)} rows at {width} characters; at most {ROWS}")
    return rows


def rng(value, where):
    m = re.fullmatch(r"(-?\d+)~(-?\d+)", value)
    if not m:
        raise SourceError(f"{where}: range {value!r} is not LOW~HIGH")
    return int(m.group(1)), int(m.group(2))


class EventRow:
    def __init__(self, scene, command, fields, order):
        self.scene = scene
        self.command = command
        self.level = fields.get("lv", (1, 5))
        self.black = fields.get("black", (0, 9999))
        self.white = fields.get("white", (0, 9999))
        self.hidden = fields.get("hidden", (0, 9999))
        self.align = fields.get("align", (0, 9999))
        self.weight = fields.get("w", 0)
        self.coef = (fields.get("kb", 0), fields.get("kw", 0), fields.get("kh", 0), fields.get("ka", 0))
        self.order = order

    def catch_all(self):
        full = (0, 9999)
        return self.black == full and self.white == full and self.hidden == full and self.align == full

    def csv(self, title):
        values = [str(self.scene), str(self.command)]
        for lo, hi in (self.level, self.black, self.white, self.hidden, self.align):
            values.append(f"{lo}~{hi}")
        values.append(str(self.weight))
        values.extend(str(c) for c in self.coef)
        return ",".join(values) + "," + title


class Scene:
    def __init__(self, number, title, where):
        self.number = number
        self.title = title
        self.where = where
        self.view = "command"
        self.guest = 0
        self.kinds = set(KINDS)
        self.events = []
        self.par = None
        self.beats = []


def parse(path, order):
    scenes = []
    scene = None
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            where = f"{path}:{lineno}"
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line.startswith("=="):
                m = re.fullmatch(r"==\s*(\d+)\s*(.*)", line)
                if not m:
                    raise SourceError(f"{where}: a block starts with == NUMBER TITLE")
                scene = Scene(int(m.group(1)), m.group(2).strip(), where)
                scenes.append(scene)
                continue
            if scene is None:
                raise SourceError(f"{where}: text before the first block")
            word, _, rest = line.strip().partition(" ")
            rest = rest.strip()
            if word == "view":
                parts = rest.split()
                scene.view = parts[0]
                if scene.view == "guest":
                    scene.guest = int(parts[1])
                elif scene.view not in ("command", "room"):
                    raise SourceError(f"{where}: unknown view {rest!r}")
            elif word == "kinds":
                scene.kinds = {int(c) for c in rest}
            elif word == "on":
                ids, fields = [], {}
                for item in rest.split():
                    if "=" in item:
                        key, value = item.split("=", 1)
                        if key in ("lv", "black", "white", "hidden", "align"):
                            fields[key] = rng(value, where)
                        elif key in ("w", "kb", "kw", "kh", "ka"):
                            fields[key] = int(value)
                        else:
                            raise SourceError(f"{where}: unknown field {key}")
                    elif item.startswith("c"):
                        ids.extend(region * 100 + int(item[1:]) for region in (1, 2, 3))
                    else:
                        ids.append(int(item))
                if "w" not in fields:
                    raise SourceError(f"{where}: an event row needs a weight w=")
                for command in ids:
                    order[0] += 1
                    scene.events.append(EventRow(scene.number, command, fields, order[0]))
            elif word == "par":
                values = [int(v) for v in rest.split()]
                if len(values) != 6:
                    raise SourceError(f"{where}: par takes six values")
                scene.par = values
            else:
                scene.beats.append((where, line.strip()))
    return scenes


class Writer:
    """Turns one block's beats into the script of one creature."""

    def __init__(self, scene, kind):
        self.scene = scene
        self.kind = kind
        self.out = []
        self.host_balloon = False
        self.guest_balloon = False
        self.balloon_image = None
        self.text_to_balloon = None
        self.mark_room = False
        self.mood_changed = False
        self.guest_mood_changed = False
        self.moved = False
        self.prop = False
        self.last_text = None

    def emit(self, text):
        self.out.append(text)

    def load_balloon(self, image):
        if self.balloon_image != image:
            self.emit(f"@@ba_load ba_{image}.png;")
            self.balloon_image = image

    def route(self, to_balloon):
        if self.text_to_balloon != to_balloon:
            self.emit("@@ba_ws" if to_balloon else "@@ba_we")
            self.text_to_balloon = to_balloon

    def show_host(self, shown):
        if self.host_balloon != shown:
            self.emit("@@ba_flag")
            self.host_balloon = shown

    def show_guest(self, shown):
        if self.guest_balloon != shown:
            self.emit("@@g_ba_flag")
            self.guest_balloon = shown

    def text_rows(self, rows, newline, where):
        for i, row in enumerate(rows):
            if i:
                self.emit(newline)
            self.emit(with_sex_tests(row, where))

    def balloon(self, text, image, guest, where):
        width = WIDTH[image]
        rows = wrap(expand(text, self.kind, where), width, where)
        key = "".join(rows)
        if key == self.last_text:
            raise SourceError(f"{where}: the same line twice in a row")
        self.last_text = key
        self.route(True)
        self.load_balloon(image)
        if guest:
            self.show_host(False)
            self.show_guest(True)
        else:
            self.show_guest(False)
            self.show_host(True)
        self.emit("@@ba_np")
        self.text_rows(rows, "@@ba_nl", where)
        self.mark_room = len(rows[-1]) < width
        chars = sum(len(r) for r in rows)
        self.emit(f"@@wa {min(120, 30 + 3 * chars)};")

    def tell(self, text, where):
        if self.scene.view != "command":
            raise SourceError(f"{where}: the description box shows only in the command view")
        rows = wrap(expand(text, self.kind, where), WIDTH["tell"], where)
        key = "".join(rows)
        if key == self.last_text:
            raise SourceError(f"{where}: the same line twice in a row")
        self.last_text = key
        self.route(False)
        self.emit("@@np")
        self.text_rows(rows, "@@nl", where)
        chars = sum(len(r) for r in rows)
        self.emit(f"@@wa {min(130, 30 + 2 * chars)};")

    def host_picture(self, mood):
        if mood not in MOODS:
            raise SourceError(f"{self.scene.where}: unknown mood {mood}")
        name = FOLDER[self.kind]
        self.emit(f"@@ch_load_10 {name}\\{name}_{mood}_01.png;")
        self.mood_changed = mood != "defo"

    def guest_picture(self, mood, where):
        g = self.scene.guest
        if not g:
            raise SourceError(f"{where}: gmood outside a visit")
        name, _, anchor = GUESTS[g]
        if mood not in MOODS:
            raise SourceError(f"{where}: unknown mood {mood}")
        if not self.guest_mood_changed:
            self.emit("@@ge_set")
        self.emit(f"@@ch_load_{anchor:02d} guest\\{name}\\{name}_{mood}_01.png;")
        self.guest_mood_changed = True

    def host_layers(self):
        return HOST_LAYERS[self.kind]

    def velocity(self, axis, value):
        for layer in self.host_layers():
            self.emit(f"@@ch_v{axis}_{layer:02d} {value};")

    def act(self, name, where):
        self.moved = True
        if name == "hop":
            self.emit("@@se_b 20;" if self.kind else "@@se_b 22;")
            for _ in range(2):
                self.velocity("y", -5)
                self.emit("@@wa 4;")
                self.velocity("y", 5)
                self.emit("@@wa 4;")
            self.velocity("y", 0)
        elif name == "shake":
            self.emit("@@loop_s")
            self.velocity("x", 5)
            self.emit("@@wa 2;")
            self.velocity("x", -5)
            self.emit("@@wa 2;")
            self.emit("@@loop_e 4;")
            self.velocity("x", 0)
        elif name == "shiver":
            self.emit("@@loop_s")
            self.velocity("x", 2)
            self.emit("@@wa 1;")
            self.velocity("x", -2)
            self.emit("@@wa 1;")
            self.emit("@@loop_e 10;")
            self.velocity("x", 0)
        elif name == "sink":
            self.velocity("y", 2)
            self.emit("@@wa 9;")
            self.velocity("y", 0)
        elif name == "rise":
            self.velocity("y", -2)
            self.emit("@@wa 9;")
            self.velocity("y", 0)
        elif name == "back":
            self.velocity("x", 3)
            self.emit("@@wa 9;")
            self.velocity("x", 0)
        elif name == "near":
            self.velocity("x", -3)
            self.emit("@@wa 9;")
            self.velocity("x", 0)
        elif name in ("grow", "shrink", "squash"):
            scale = {"grow": "1.1", "shrink": "0.85", "squash": "0.92"}[name]
            for layer in self.host_layers():
                self.emit(f"@@ch_ex_{layer:02d} {scale};")
        elif name in ("tilt", "tiltback"):
            angle = "12.0" if name == "tilt" else "-12.0"
            for layer in self.host_layers():
                self.emit(f"@@ch_an_{layer:02d} {angle};")
        elif name == "turn":
            for layer in self.host_layers():
                self.emit(f"@@ch_tu_{layer:02d}")
        elif name == "spin":
            self.emit("@@loop_s")
            for layer in self.host_layers():
                self.emit(f"@@ch_tu_{layer:02d}")
            self.emit("@@wa 5;")
            self.emit("@@loop_e 6;")
        elif name == "roll":
            self.emit("@@loop_s")
            for angle in ("45.0", "90.0", "135.0", "180.0", "225.0", "270.0", "315.0", "0.0"):
                for layer in self.host_layers():
                    self.emit(f"@@ch_an_{layer:02d} {angle};")
                self.emit("@@wa 2;")
            self.emit("@@loop_e 2;")
        elif name == "flap":
            if self.kind == 0:
                self.emit("@@se_b 22;")
                self.emit("@@loop_s")
                self.emit("@@ch_an_08 -20.0;@@ch_an_09 20.0;@@wa 4;")
                self.emit("@@ch_an_08 0.0;@@ch_an_09 0.0;@@wa 4;")
                self.emit("@@loop_e 3;")
            else:
                self.act("hop", where)
        elif name == "reset":
            self.reset_layout()
        else:
            raise SourceError(f"{where}: unknown act {name}")

    def reset_layout(self):
        self.remove_prop()
        if self.scene.view == "guest":
            self.emit("@@only_ch_ini")
        else:
            self.emit("@@ch_def")
        self.moved = False

    def guest_layers(self):
        return [layer for layer, _ in GUESTS[self.scene.guest][1]]

    def arrive(self):
        """The guest comes in from the left while the host steps aside to the right."""
        g = self.scene.guest
        name, layers, _ = GUESTS[g]
        self.emit(f"@@ge_come {g};")
        self.emit("@@ge_ini")
        for layer, part in layers:
            self.emit(f"@@ch_load_{layer:02d} guest\\{name}\\{part}.png;")
            self.emit(f"@@ch_px_{layer:02d} -130;@@ch_vx_{layer:02d} 10;")
        self.emit("@@wa 29;")
        for layer in self.guest_layers():
            self.emit(f"@@ch_vx_{layer:02d} 0;")
        self.emit("@@only_ge_ini")

    def leave(self):
        """The guest walks off to the left; the program clears its pictures afterwards."""
        self.show_guest(False)
        self.show_host(False)
        for layer in self.guest_layers():
            self.emit(f"@@ch_vx_{layer:02d} -10;")
        self.emit("@@wa 32;")
        for layer in self.guest_layers():
            self.emit(f"@@ch_vx_{layer:02d} 0;@@ch_px_{layer:02d} -400;")

    def put_prop(self, prop, where):
        if prop not in PROPS:
            raise SourceError(f"{where}: unknown prop {prop}")
        file = {"onigiri": "food_onigiri", "nikuman": "food_nikuman", "cookie": "food_cookie",
                "box": "item_box", "mushroom": "item_mushroom", "ball": "item_ball"}.get(prop, "mark_" + prop)
        x, y = PROP_PLACE[(self.scene.view, self.kind)]
        self.emit(f"@@ch_load_{PROP_LAYER} common\\{file}.png;")
        self.emit(f"@@ch_px_{PROP_LAYER} {x};@@ch_py_{PROP_LAYER} {y};")
        self.prop = True

    def remove_prop(self):
        if self.prop:
            self.emit(f"@@ch_load_{PROP_LAYER} ;")
            self.prop = False

    def beat(self, where, line, in_branch=False):
        verb, _, rest = line.partition(" ")
        rest = rest.strip()
        view = self.scene.view
        if "||" in rest and verb in ("say", "think", "shout", "gsay", "tell"):
            # Two ways to say it, by chance, so that a scene seen again reads a little new.
            if in_branch:
                raise SourceError(f"{where}: no || inside a branch (blocks of one kind cannot nest)")
            first, second = (part.strip() for part in rest.split("||", 1))
            before = self.state()
            self.emit("@@rand 50;")
            ends = []
            for opening, text, closing in (("@@true_s", first, "@@true_e"), ("@@false_s", second, "@@false_e")):
                self.set_state(before)
                self.emit(opening)
                self.forget_routing()
                self.beat(where, f"{verb} {text}")
                self.emit(closing)
                ends.append(self.state())
            if ends[0] != ends[1]:
                raise SourceError(f"{where}: both ways of saying it must leave the balloons alike")
            self.forget_routing()
            return
        narrow = "visit" if view == "guest" else "small"
        if verb == "say":
            self.balloon(rest, "normal" if view == "room" else narrow, False, where)
        elif verb in ("think", "shout"):
            self.balloon(rest, verb if view == "room" else narrow, False, where)
        elif verb == "gsay":
            if not self.scene.guest:
                raise SourceError(f"{where}: gsay outside a visit")
            self.balloon(rest, "normal", True, where)
        elif verb == "tell":
            self.tell(rest, where)
        elif verb == "hide":
            self.show_host(False)
            self.show_guest(False)
        elif verb == "mood":
            self.host_picture(rest)
        elif verb == "gmood":
            self.guest_picture(rest, where)
        elif verb == "se":
            self.emit(f"@@se_b {int(rest)};")
        elif verb == "bgm":
            self.emit(f"@@bgm_ch {rest};")
        elif verb == "bg":
            self.emit(f"@@bg_load {rest};")
        elif verb == "wait":
            self.emit(f"@@wa {int(rest)};")
        elif verb == "click":
            # The program shows its click mark only with the command view's side panel: in
            # the room a mark at the end of the balloon's last row tells the player that the
            # scene waits for a click.
            if self.scene.view != "command" and self.mark_room and self.text_to_balloon and (
                    self.host_balloon or self.guest_balloon):
                self.emit(CLICK_MARK)
                self.mark_room = False
            self.emit("@@pl")
        elif verb == "act":
            for name in rest.split():
                self.act(name, where)
        elif verb == "prop":
            self.put_prop(rest, where)
        elif verb == "noprop":
            self.remove_prop()
        elif verb == "ask":
            parts = [widen(p) for p in expand(rest, self.kind, where).split("|")]
            if len(parts) != 3:
                raise SourceError(f"{where}: ask QUESTION|LEFT|RIGHT")
            if len(parts[0].encode("cp932")) > 30 or max(len(p.encode("cp932")) for p in parts[1:]) > 12:
                raise SourceError(f"{where}: a question holds 30 bytes and each answer 12")
            parts[1:] = [centre_answer(p) for p in parts[1:]]
            self.emit(f"@@question {parts[0]};{parts[1]};{parts[2]};")
        elif verb == "rand":
            self.emit(f"@@rand {int(rest)};")
        elif verb == "fade":
            self.emit({"blackout": "@@black_out", "blackin": "@@black_in", "whiteout": "@@white_out",
                       "whitein": "@@white_in"}[rest.replace(" ", "")])
        elif verb == "arrive":
            self.arrive()
        elif verb == "leave":
            self.leave()
        elif verb == "raw":
            self.emit(rest)
        else:
            raise SourceError(f"{where}: unknown beat {verb}")

    def branch_open(self, mark):
        return {"L": "@@ans_l_s", "R": "@@ans_r_s", "T": "@@true_s", "F": "@@false_s"}[mark]

    def branch_close(self, mark):
        return {"L": "@@ans_l_e", "R": "@@ans_r_e", "T": "@@true_e", "F": "@@false_e"}[mark]

    def write(self):
        scene = self.scene
        view = f"guest {scene.guest}" if scene.view == "guest" else scene.view
        self.emit(f"// scene {scene.number} ({view} view): {scene.title}")
        if scene.view == "room":
            # The balloon hangs to the right of the creature: bring it to the middle first,
            # and keep it from wandering off while it speaks, or its balloon and prop would
            # leave the window and the prop's place.
            self.emit("@@ch_def")
            self.emit("@@mo_stop 1;")
        open_mark = None
        state_at_open = None
        for where, line in scene.beats:
            m = re.match(r"(@\d+\s+)?([LRTF]\s+)?(.*)", line)
            kinds, mark, body = m.group(1), m.group(2), m.group(3)
            if kinds and self.kind not in {int(c) for c in kinds.strip()[1:]}:
                continue
            mark = mark.strip() if mark else None
            if mark != open_mark:
                if open_mark:
                    self.check_branch_state(state_at_open, where)
                    self.emit(self.branch_close(open_mark))
                    self.forget_routing()
                if mark:
                    self.emit(self.branch_open(mark))
                    state_at_open = self.state()
                    self.forget_routing()
                open_mark = mark
            self.beat(where, body, bool(open_mark))
        if open_mark:
            self.check_branch_state(state_at_open, scene.where)
            self.emit(self.branch_close(open_mark))
        self.finish()
        return "\n".join(self.out) + "\n"

    def state(self):
        return (self.host_balloon, self.guest_balloon, self.prop)

    def set_state(self, state):
        self.host_balloon, self.guest_balloon, self.prop = state

    def forget_routing(self):
        # Around a branch that may be skipped, the text routing and balloon picture are not
        # known, so the next text sets them again.
        self.mark_room = False
        self.text_to_balloon = None
        self.balloon_image = None

    def check_branch_state(self, before, where):
        # A branch may be skipped, so it must leave the balloons and the prop as it found
        # them (they are toggled, not set); pictures and layout are put back at the end.
        if self.state() != before:
            raise SourceError(f"{where}: a branch must end with the balloons and prop as it began")

    def finish(self):
        self.emit("@@wa 20;")
        self.show_host(False)
        self.show_guest(False)
        self.remove_prop()
        if self.mood_changed:
            self.host_picture("defo")
        if self.guest_mood_changed:
            # "ge_end" puts back the picture "ge_set" saved, but leaves the layer's name on
            # the mood's picture, and the next scene's "ge_set" would save that mood as the
            # face to come back to: the resting face is loaded again by name as well.
            self.emit("@@ge_end")
            name, _, anchor = GUESTS[self.scene.guest]
            self.emit(f"@@ch_load_{anchor:02d} guest\\{name}\\{name}_defo_01.png;")
        if self.moved:
            self.reset_layout()
        if self.scene.view == "room":
            self.emit("@@mo_stop 0;")
        self.emit("@@ee")


def main():
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    if len(args) != 2:
        sys.stderr.write("usage: make_scenes.py [--check] SOURCE_DIR KEMU_DIR\n")
        return 2
    source, kemu = args
    order = [0]
    scenes = []
    try:
        for name in sorted(os.listdir(source)):
            if name.endswith(".txt"):
                scenes.extend(parse(os.path.join(source, name), order))
        seen = {}
        for s in scenes:
            for k in s.kinds:
                if (s.number, k) in seen:
                    raise SourceError(f"{s.where}: scene {s.number} is also described at {seen[(s.number, k)]}")
                seen[(s.number, k)] = s.where
        outputs = {}
        for kind in KINDS:
            folder = os.path.join(kemu, "event_" + FOLDER[kind])
            for s in scenes:
                if kind in s.kinds:
                    outputs[os.path.join(folder, f"ev_{s.number}.txt")] = Writer(s, kind).write()
            outputs[os.path.join(kemu, "par", f"ev_{FOLDER[kind]}.csv")] = event_table(scenes, kind)
            outputs[os.path.join(kemu, "par", f"par_{FOLDER[kind]}.csv")] = parameter_table(scenes, kind)
    except SourceError as e:
        sys.stderr.write(f"{e}\n")
        return 1
    if not check:
        lost = hand_rows(kemu, scenes)
        if lost:
            for where, number in lost:
                sys.stderr.write(f"{where}: a row for scene {number}, which no source describes: "
                                 f"writing the table would erase it; describe scene {number} "
                                 f"in {source}, or remove the row\n")
            return 1
    stale = 0
    for path in leftovers(kemu, outputs):
        if check:
            sys.stderr.write(f"{path}: no longer has a source; run make_scenes.py\n")
            stale += 1
        else:
            os.remove(path)
    for path, text in outputs.items():
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            sys.stderr.write(f"{path}: differs from its source; run make_scenes.py\n")
            stale += 1
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 1 if stale else 0


def hand_rows(kemu, scenes):
    """Table rows, added by hand, for scenes that no source describes: (file:line, scene)."""
    found = []
    for kind in KINDS:
        described = {s.number for s in scenes if kind in s.kinds}
        for table in (f"ev_{FOLDER[kind]}.csv", f"par_{FOLDER[kind]}.csv"):
            path = os.path.join(kemu, "par", table)
            if not os.path.exists(path):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f.read().split("\n")[2:], start=3):
                    first = line.split(",", 1)[0].strip()
                    if first.isdigit() and int(first) not in described:
                        found.append((f"{path}:{number}", int(first)))
    return found


def leftovers(kemu, outputs):
    """Scene files this program wrote once (they start with its header) whose block is gone."""
    found = []
    for kind in KINDS:
        folder = os.path.join(kemu, "event_" + FOLDER[kind])
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if path in outputs:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                if f.readline().startswith("// scene "):
                    found.append(path)
    return found


def event_table(scenes, kind):
    rows = []
    for s in scenes:
        if kind not in s.kinds:
            continue
        for e in s.events:
            if kind != 0 and 300 <= e.command < 400:
                continue
            rows.append((e, s.title))
    rows.sort(key=lambda r: (r[0].command, r[0].order))
    check_coverage([r[0] for r in rows], kind)
    lines = [
        "場面,コマンドID,LV,黒,白,隠し,属性,重み,黒係数,白係数,隠し係数,属性係数,",
        "scene,command,level,black,white,hidden,alignment,weight,k_black,k_white,k_hidden,k_alignment,",
    ]
    lines.extend(e.csv(title) for e, title in rows)
    return "\n".join(lines) + "\n"


def producible_commands(kind):
    ids = list(range(60, 68)) + [70, 71, 72, 80, 81, 82, 90, 91, 92, 470, 471, 472]
    for region in (1, 2, 3) if kind == 0 else (1, 2):
        ids.extend(region * 100 + c for c in range(1, 43))
    ids += [570, 670, 770, 571, 671, 871, 572, 672, 772, 872, 1572, 1672, 1772, 1872]
    return ids


def check_coverage(rows, kind):
    """Every id the program can produce must find a row at every level and every value."""
    by_id = {}
    for e in rows:
        by_id.setdefault(e.command, []).append(e)
    for command in producible_commands(kind):
        for level in range(1, 6):
            passing = [e for e in by_id.get(command, []) if e.level[0] <= level <= e.level[1]]
            if not any(e.catch_all() for e in passing):
                raise SourceError(f"creature {kind}: command id {command} has no catch-all row at level {level}")
            if passing and not passing[-1].catch_all():
                raise SourceError(f"creature {kind}: command id {command} at level {level}: the last row must be a catch-all")


def parameter_table(scenes, kind):
    lines = [
        "場面,体力,NP,黒,白,隠し,属性,",
        "scene,hp,points,black,white,hidden,alignment,",
    ]
    for s in sorted((s for s in scenes if kind in s.kinds), key=lambda s: s.number):
        values = s.par if s.par is not None else [0] * 6
        lines.append(",".join(str(v) for v in [s.number] + values) + "," + s.title)
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.exit(main())
