#!/usr/bin/env python3
"""Tests of the level files, their generator and their checker (standard library only).

    python3 -m unittest discover -s tools -p 'test_*.py'
"""

import copy
import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import levelcheck  # noqa: E402
import levelgen  # noqa: E402

LEVELS = os.path.normpath(os.path.join(HERE, "..", "assets", "levels"))
NAMES = ("Map3", "BackDoor", "OldSchool")


def load(name):
    with open(os.path.join(LEVELS, name + ".json"), encoding="utf-8") as fh:
        return json.load(fh)


class Checked:
    """Runs the checker on a changed copy of a level, written under the level's own name."""

    def __init__(self, data):
        self.dir = tempfile.TemporaryDirectory()
        path = os.path.join(self.dir.name, data["name"] + ".json")
        with open(path, "w", encoding="utf-8") as fh:
            json.dump(data, fh)
        self.report, _, self.level, self.result = levelcheck.check_file(path)
        self.dir.cleanup()

    def has(self, text):
        return any(text in e for e in self.report.errors)


class GeneratorTest(unittest.TestCase):
    def test_committed_files_match_the_generator(self):
        with tempfile.TemporaryDirectory() as out:
            with open(os.devnull, "w") as quiet:
                old = sys.stdout
                sys.stdout = quiet
                try:
                    levelgen.main(["--out", out])
                finally:
                    sys.stdout = old
            for name in NAMES:
                with open(os.path.join(out, name + ".json"), "rb") as fh:
                    fresh = fh.read()
                with open(os.path.join(LEVELS, name + ".json"), "rb") as fh:
                    committed = fh.read()
                self.assertEqual(fresh, committed, f"{name}.json is stale: run tools/levelgen.py")

    def test_rng_sequence_is_fixed(self):
        rng = levelgen.Rng(1)
        self.assertEqual([rng.next() for _ in range(3)], [270369, 67634689, 2647435461])

    def test_builder_cuts_crossing_walls_apart(self):
        b = levelgen.Builder("T", 0)
        b.wall_x("a", 0.0, -5.0, 5.0)
        b.wall_z("b", 0.0, -5.0, 5.0)
        self.assertEqual(len(b.walls), 3)   # the second wall is split around the first
        for i, w in enumerate(b.walls):
            for v in b.walls[i + 1:]:
                self.assertFalse(levelgen.overlaps(w, v))


class ShippedLevelsTest(unittest.TestCase):
    def test_every_level_passes(self):
        for name in NAMES:
            with self.subTest(name=name):
                report, data, lv, res = levelcheck.check_file(os.path.join(LEVELS, name + ".json"))
                self.assertEqual(report.errors, [])
                self.assertTrue(res["markers_ok"])
                self.assertGreaterEqual(len(data["botSpawnPoints"]), 8)
                self.assertGreaterEqual(len(data["coinSpawnPoints"]), 15)
                self.assertLessEqual(len(data["boxes"]), 350)

    def test_old_school_has_markers_upstairs(self):
        data = load("OldSchool")
        up = data["secondFloorY"]
        self.assertTrue(any(p[1] == up for p in data["botSpawnPoints"]))
        self.assertTrue(any(p[1] == up for p in data["coinSpawnPoints"]))


class CheckerTest(unittest.TestCase):
    def test_unknown_missing_and_mistyped_keys(self):
        data = load("Map3")
        data["boxes"][3]["colour"] = [1, 1, 1]
        del data["fog"]
        data["mapId"] = "0"
        c = Checked(data)
        self.assertTrue(c.has("unknown key 'colour'"))
        self.assertTrue(c.has("missing key 'fog'"))
        self.assertTrue(c.has("mapId: expected integer"))

    def test_a_door_in_the_only_doorway_cuts_the_room_off(self):
        data = load("Map3")
        # the music room has one doorway, at x = -15 on the wall z = 16.5
        data["doors"].append({"position": [-15, 0, 16.5], "rotationY": 0, "width": 2.5,
                              "height": 3, "depth": 0.3, "triggerDepth": 2.0})
        c = Checked(data)
        self.assertTrue(c.has("cannot be reached once the doors are closed"))
        self.assertTrue(c.has("cannot be reached with the doors closed"))

    def test_a_door_must_fill_a_gap(self):
        data = load("Map3")
        data["doors"][0]["width"] = 2.0
        self.assertTrue(Checked(data).has("no wall at the panel's end"))

    def test_markers_inside_furniture_and_near_the_start(self):
        data = load("Map3")
        desk = next(b for b in data["boxes"] if b["name"] == "desk")
        data["coinSpawnPoints"][0] = [desk["center"][0], 0.02, desk["center"][2]]
        sx, sy, sz = data["playerStart"]["position"]
        data["botSpawnPoints"][0] = [sx + 10, sy, sz]
        c = Checked(data)
        self.assertTrue(c.has("coinSpawnPoints[0]"))
        self.assertTrue(c.has("botSpawnPoints[0] is 10.0 m from playerStart"))

    def test_overlapping_walls_and_narrow_passages(self):
        data = load("Map3")
        data["boxes"].append({"name": "bad", "center": [-20, 1.75, 0.5], "size": [0.3, 3.5, 6],
                              "color": [1, 1, 1], "tag": "Wall"})
        c = Checked(data)
        self.assertTrue(c.has("overlap"))
        self.assertTrue(c.has("narrower than 1.6 m"))

    def test_an_open_outer_wall(self):
        data = load("Map3")
        data["boxes"] = [b for b in data["boxes"] if b["name"] != "outer_e"]
        self.assertTrue(Checked(data).has("not closed by walls"))

    def test_a_slab_over_the_stairs(self):
        data = load("OldSchool")
        data["boxes"].append({"name": "slab_bad", "center": [-33, 3.85, 11],
                              "size": [3, 0.3, 8], "color": [1, 1, 1]})
        c = Checked(data)
        self.assertTrue(c.has("no headroom over the stairs"))

    def test_steep_stairs(self):
        data = load("OldSchool")
        data["ramps"][0]["steps"] = 12
        self.assertTrue(Checked(data).has("rise per step"))

    def test_a_stairwell_without_railings(self):
        data = load("OldSchool")
        data["boxes"] = [b for b in data["boxes"]
                         if not (b["name"].startswith("stairwell_railing") and b["center"][0] < 0)]
        self.assertTrue(Checked(data).has("unguarded edge of the upper floor"))

    def test_without_stairs_the_upper_floor_is_out_of_reach(self):
        data = load("OldSchool")
        data["ramps"] = []
        c = Checked(data)
        self.assertTrue(c.has("cannot be reached from playerStart"))

    def test_without_its_special_area_the_locked_room_is_reported(self):
        data = load("Map3")
        data["specialAreas"] = []
        self.assertTrue(Checked(data).has("cannot be reached with the doors closed"))


if __name__ == "__main__":
    unittest.main()
