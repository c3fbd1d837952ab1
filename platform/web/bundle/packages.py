"""Splits the asset pack into the packages a first visit downloads one after the other: the
first holds what the game needs to start and draw its splash, and the game starts on it; the
title's, the map's and each activity's files follow while the splash and the child play.

Which picture goes where comes from the pack's own page table (PicturePages.txt: each page
belongs to its group, each large single picture to the group the table names), and skeleton
files from their atlases, so the split follows whatever files the pack holds. A picture the
table draws from a page (or as a flat colour) is never read from its own file while its page
is there, so such files, where the pack still ships them, come last of all. Only the groups of
the first screens are named here.

    packages.py ASSET_DIR     prints the split
"""
import os
import sys
from typing import NamedTuple

PAGE_TABLE = "PicturePages.txt"
# The screens a first visit reaches before any activity, in order, with the page groups each
# draws. The splash draws its own group over the popup group's blurred background; every screen
# from the title on may draw the shared buttons ("common").
FIRST_STAGES = [("start", ("splash", "popup")), ("title", ("title", "front", "common")), ("map", ("map",))]
# Every file the table, the skeletons and the sounds leave unplaced starts (the font, the
# particles, the page table itself). Sounds and skeletons come with the title: every screen
# from it on may play or show them; the music a launch starts waits for its file.
SOUND_STAGE = "title"
SKELETON_STAGE = "title"
# The pictures' own files that the table draws from elsewhere: the last package.
SPARE_STAGE = "spare"
# Within a package: what a screen waits for first (its skeletons and pictures), sounds last
# (a sound asked for before its file came is dropped, never an error).
KIND_ORDER = {".json": 0, ".atlas": 0, ".png": 1, ".mp3": 3}


class Stage(NamedTuple):
    name: str
    files: list


def page_group(page: str) -> str:
    """"Page_room_0.png" -> "room"."""
    stem = os.path.splitext(page)[0]
    if not stem.startswith("Page_") or "_" not in stem[len("Page_"):]:
        return ""
    return stem[len("Page_"):].rsplit("_", 1)[0]


def table_groups(text: str):
    """The page table's groups in its order, the group of each page and large single picture,
    and the pictures it draws from a page or as a flat colour."""
    order = []
    group_of = {}
    drawn_elsewhere = set()
    for line in text.splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        kind = words[0]
        if kind == "page" and len(words) >= 2:
            group = page_group(words[1])
            if group and group not in order:
                order.append(group)
            group_of.setdefault(words[1], group)
        elif kind in ("picture", "flat") and len(words) >= 2:
            drawn_elsewhere.add(words[1])
        elif kind == "alone" and len(words) >= 3:
            group_of.setdefault(words[1], words[2])
            if words[2] not in order:
                order.append(words[2])
    return order, {name: group for name, group in group_of.items() if group}, drawn_elsewhere


def skeleton_files(asset_dir: str, names: set) -> set:
    """Each skeleton's data, atlas and the pages its atlas names."""
    found = set()
    for name in names:
        stem, ext = os.path.splitext(name)
        if ext != ".atlas" or stem + ".json" not in names:
            continue
        found.update((name, stem + ".json"))
        with open(os.path.join(asset_dir, name), encoding="utf-8", errors="replace") as f:
            found.update(line.strip() for line in f if line.strip() in names)
    return found


def split(asset_dir: str) -> list:
    """The packages in download order, each a Stage; every file of the pack in exactly one.
    Stages that would hold nothing are left out; the first ("start") is always there."""
    names = {n for n in os.listdir(asset_dir) if os.path.isfile(os.path.join(asset_dir, n))}
    text = ""
    if PAGE_TABLE in names:
        with open(os.path.join(asset_dir, PAGE_TABLE), encoding="utf-8", errors="replace") as f:
            text = f.read()
    group_order, group_of, drawn_elsewhere = table_groups(text)
    stage_of_group = {group: stage for stage, groups in FIRST_STAGES for group in groups}
    # The activities' groups, each a package of its own, in the table's order.
    stages = [stage for stage, _ in FIRST_STAGES]
    for group in group_order + ["misc"]:
        if group not in stage_of_group:
            stage_of_group[group] = group
            stages.append(group)
    stages.append(SPARE_STAGE)
    skeletons = skeleton_files(asset_dir, names)

    def stage_of(name: str) -> str:
        if name in skeletons:
            return SKELETON_STAGE
        if name in group_of:
            return stage_of_group.get(group_of[name], "start")
        if name in drawn_elsewhere:
            return SPARE_STAGE
        if name.endswith(".mp3"):
            return SOUND_STAGE
        return "start"

    placed = {stage: [] for stage in stages}
    for name in names:
        placed[stage_of(name)].append(name)
    order = lambda name: (KIND_ORDER.get(os.path.splitext(name)[1], 2), name)
    return [Stage(stage, sorted(placed[stage], key=order)) for stage in stages if placed[stage] or stage == "start"]


def main(argv) -> int:
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for stage in split(argv[1]):
        size = sum(os.path.getsize(os.path.join(argv[1], n)) for n in stage.files)
        print(f"{stage.name}: {len(stage.files)} files, {size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
