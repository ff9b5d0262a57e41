#!/usr/bin/env python3
"""Chooses the built-in clipart of the gallery and converts it to JPEG.

The pictures come from Debian's openclipart-png package (public domain). The
script picks, by keywords in their paths, pictures that suit amateur-radio
cards -- antennas and radios, globes and maps, flags, animals, landscapes,
the sky, ships, frames and ornaments -- 78 colourful ones ("CL1".."CL78") and
71 black-and-white ones ("BW1".."BW71": line art first, then colour pictures
turned grey), scales each to fit SIDE x SIDE on white, writes them as JPEG
files into images/ and lists their sources in images/SOURCES.txt.

It is a developer tool, run by hand only to change the pictures:

    apt-get install openclipart-png
    cmake --build BUILD --target convert_cliparts
    python3 outside/cliparts/tools/select_cliparts.py BUILD/bin/convert_cliparts

The choice depends only on the package's files, so a rerun gives the same
pictures.
"""

import argparse
import hashlib
import os
import re
import subprocess
import sys

COLOUR_COUNT = 78
BW_COUNT = 71
SIDE = 256
QUALITY = 85
PACKAGE = "openclipart-png"

def words(*names):
    """Matches one of the words at the start of a path part or a word of it."""
    return r"(^|[/_\-.])(" + "|".join(names) + ")"


# Groups of pictures in the order of the round: (name, pattern on the path
# below the package's png folder, most colour and most black-and-white
# pictures taken from the group).
GROUPS = [
    ("antennas and radio", words("antenna", "satellite", "radio_wireless", "wireless_transmitter"), 5, 4),
    ("microphones and headsets", words("microphone", "microfono", "headphone", "cuffie"), 3, 3),
    ("telephones", r"office/telephone/", 3, 3),
    ("electronic parts", r"electronics" + words("transistor", "capacitor", "resistor", "diode", "bobine",
                                                  "navigation_display"), 3, 4),
    ("globes", words("globe", "planet_earth", "earth", "mondo", "svg_globe"), 6, 3),
    ("maps", r"geography.*" + words("map", "mapa", "world_map"), 6, 5),
    ("compass", words("compass", "bussola"), 3, 2),
    ("signal flags", r"flags/(signalflag|semaphore)", 4, 2),
    ("national flags", r"signs_and_symbols/flags/(?!historic|miscellany|semaphore|signalflag)", 8, 2),
    ("birds of prey", r"birds.*" + words("acquila", "aquila", "eagle", "gufo", "owl", "falco", "hawk"), 4, 4),
    ("sea birds", r"birds.*" + words("gull", "seagull", "gabbiano", "cigno", "cigni", "swan", "cormorant",
                                       "puffin", "flamand", "stormo", "uccello"), 4, 4),
    ("mammals", r"animals(/mammals/|.*" + words("bison", "orca", "seal", "whale", "bluewhale", "dolphin",
                                                  "delfino") + ")", 5, 6),
    ("other animals", r"animals/(fish|amphibian|birds)/|animals" + words("turtle", "rana", "lizard",
                                                                          "lucertola"), 3, 4),
    ("trees", r"plants(/trees/|.*" + words("tree", "albero", "arbre", "palm", "palmtree", "olivier",
                                           "bamboo", "sakura", "fall") + ")", 5, 5),
    ("landscapes", words("mountain", "montagna", "hill", "paesaggio", "landscape", "chalet", "tramonto",
                         "sunset", "scene"), 5, 3),
    ("sea and islands", words("island", "islands", "sea", "ocean", "lake", "lago", "oceania"), 3, 2),
    ("lighthouses and towers", words("lighthouse", "faro", "eiffel", "tower"), 3, 2),
    ("ships", r"boating/|" + words("ship", "nave", "barca", "sailing", "sailboat", "anchor", "ancora"), 4, 3),
    ("sky", r"astronomy/|" + words("moon", "luna", "sun", "sole", "rainbow", "arcobaleno"), 4, 4),
    ("stars", r"shapes/stars/", 3, 2),
    ("frames", words("frame", "cornice", "border", "cartouche", "ribbon"), 4, 4),
    ("ornaments", r"decorations/|" + words("ornament", "flourish", "celtic", "celticknotwork", "knot",
                                           "triskel", "corner", "rosette", "swirl"), 6, 9),
]

# Never taken: duplicates, icon themes, patterns and gradients, and pictures
# unfit for a friendly card, off the theme, or broken.
EXCLUDE = re.compile(
    r"unsorted/duplicates/|computer/(?!network/wireless|satellite_zazou)|special/|flags/historic/|"
    r"astronomy/0[0-46-8]_|aiga|radioactive|dead|weapon|gun|rifle|pistol|bomb|skull|blood|war_|tank|"
    r"kill|devil|demon|nazi|swastika|confederate|cannabis|turkey_on_platter|tatoo|tatuagg|tux|ninja|"
    r"manager|mascot|scorpion|mosquito|monster|angry|christmas|easter|valentin|hearth|heart|"
    r"thanksgiving|religion|cross_|gay_pride|copileft|iraqi|peace_flag|cell|mobile|handphone|ip_phone|"
    r"sprint|water_tower|illuminati|paint_roller|zaino|trekking|beach_ball|decorated|sapin|holly|"
    r"duck_yellow|donna|inukshuk|route_|people/|numero|arrows/|boating/(?!boat_|sailboat_illustration\.|sailing_sunset)|"
    r"gatto_nero|halloween|pumpkin|sunwheel|under_mag|bowsaw|pruner|amibe|grenade|"
    r"(right_(top|bottom)|left_bottom)_corner_tri"
)


def measure(converter, root, paths):
    """Returns {path: (ink, colour, width, height)} for the readable pictures."""
    result = {}
    for start in range(0, len(paths), 200):
        chunk = [os.path.join(root, p) for p in paths[start:start + 200]]
        out = subprocess.run([converter, "stats"] + chunk, check=True,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            ink, colour, width, height, full = line.split(" ", 4)
            if ink != "-":
                result[os.path.relpath(full, root)] = (float(ink), float(colour), int(width), int(height))
    return result


def family(path):
    """A key shared by the variants of one picture (numbered, _bw, ...)."""
    stem = os.path.splitext(os.path.basename(path))[0].lower()
    stem = re.sub(r"(^|_)bw(_|$)", "_", stem)
    # The corners and directions of one ornament are one picture too.
    stem = re.sub(r"(upper|lower|top|bottom|left|right|horizontal|vertical|corner)", "", stem)
    return re.sub(r"[\d_]+", "", stem)


def round_robin(groups, wanted, fits, taken, families, stretches=(1, 2, 3)):
    """Takes one fitting picture of each group in turn until wanted are chosen.

    groups holds (name, paths, most taken) in the order of the round; when
    the groups run dry before enough are chosen, each may give twice, then
    three times as many (as stretches says)."""
    chosen = []
    used = {name: 0 for name, _, _ in groups}
    cursor = {name: 0 for name, _, _ in groups}
    for stretch in stretches:
        progress = True
        while len(chosen) < wanted and progress:
            progress = False
            for name, paths, cap in groups:
                if len(chosen) >= wanted or used[name] >= cap * stretch:
                    continue
                while cursor[name] < len(paths):
                    path = paths[cursor[name]]
                    cursor[name] += 1
                    if path in taken or family(path) in families or not fits(path):
                        continue
                    chosen.append((name, path))
                    taken.add(path)
                    families.add(family(path))
                    used[name] += 1
                    progress = True
                    break
    return chosen


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("converter", help="the convert_cliparts program")
    parser.add_argument("--source", default="/usr/share/openclipart/png")
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--target", default=here, help="the clipart library's folder")
    args = parser.parse_args()

    if not os.path.isdir(args.source):
        sys.exit(f"{args.source} is missing: install {PACKAGE}")
    every = sorted(os.path.relpath(os.path.join(d, f), args.source)
                   for d, _, files in os.walk(args.source) for f in files if f.endswith(".png"))
    every = [p for p in every if not EXCLUDE.search(p.lower())]
    members = {}
    for name, pattern, _, _ in GROUPS:
        rx = re.compile(pattern)
        # A stable shuffle, so that a group does not take its first names
        # only (all the flags of Africa, say).
        members[name] = sorted((p for p in every if rx.search(p.lower())),
                               key=lambda p: hashlib.sha1(p.encode()).hexdigest())
    stats = measure(args.converter, args.source, sorted({p for ps in members.values() for p in ps}))

    def usable(path):
        # Big enough to look good at 128 px, with something drawn but not a
        # thin sliver (a separator line or a long ribbon).
        ink, colour, width, height = stats.get(path, (0, 0, 0, 0))
        return max(width, height) >= 200 and min(width, height) * 4 >= max(width, height) and ink >= 0.06

    def colourful(path):
        return usable(path) and stats[path][1] >= 0.25

    def line_art(path):
        return usable(path) and stats[path][1] <= 0.03

    taken, families = set(), set()
    colour = round_robin([(name, members[name], cap) for name, _, cap, _ in GROUPS],
                         COLOUR_COUNT, colourful, taken, families)
    bw = round_robin([(name, members[name], cap) for name, _, _, cap in GROUPS],
                     BW_COUNT, line_art, taken, families, stretches=(1,))
    # Too little line art: colour pictures turned grey make up the rest.
    if len(bw) < BW_COUNT:
        bw += round_robin([(name, members[name], cap) for name, _, _, cap in GROUPS],
                          BW_COUNT - len(bw), usable, taken, families)
    if len(colour) < COLOUR_COUNT or len(bw) < BW_COUNT:
        sys.exit(f"only {len(colour)} colour and {len(bw)} black-and-white pictures found")

    images = os.path.join(args.target, "images")
    os.makedirs(images, exist_ok=True)
    for old in os.listdir(images):
        if re.fullmatch(r"(CL|BW)\d+\.jpg", old):
            os.remove(os.path.join(images, old))
    lines = [
        "# Sources of the built-in clipart of this folder, written by ../tools/select_cliparts.py.",
        f"# Every picture comes from Debian's {PACKAGE} package (Open Clip Art Library,",
        "# release 0.18), whose pictures are dedicated to the public domain (Creative",
        "# Commons Public Domain Dedication, see /usr/share/doc/openclipart-png/copyright).",
        f"# Each one was scaled to fit {SIDE} x {SIDE}, put on white and saved as JPEG",
        f"# (quality {QUALITY}); the BW pictures are saved in grey.",
        "#",
        "# resource  group  source file in the package  status",
    ]
    for prefix, chosen, mode in (("CL", colour, "colour"), ("BW", bw, "gray")):
        for number, (group, path) in enumerate(chosen, 1):
            name = f"{prefix}{number}"
            subprocess.run([args.converter, "jpeg", str(SIDE), str(QUALITY), mode,
                            os.path.join(args.source, path), os.path.join(images, name + ".jpg")],
                           check=True)
            lines.append(f"{name}\t{group}\t/usr/share/openclipart/png/{path}\tpublic domain")
    with open(os.path.join(images, "SOURCES.txt"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    total = sum(os.path.getsize(os.path.join(images, f)) for f in os.listdir(images))
    print(f"{len(colour)} colour and {len(bw)} black-and-white pictures, {total // 1024} KiB")


if __name__ == "__main__":
    main()
