#!/usr/bin/env python3
"""Check Facechase level files and draw each one from above.

    tools/levelcheck.py [--no-map] [--scale METRES] FILE...

For every file, first the format of assets/levels/README.md: required keys, value types, no
unknown keys (the loader refuses them too). Then the geometry, on a 0.25 m raster of every floor
(y = 0, and y = secondFloorY on a two-storey level):

  * a cell is walkable on a floor when a floor surface lies under its centre and no box, stair
    step or (closed) door comes within the agent radius of it between floor + climb and
    floor + agent height; stairs are extra layers that link the floors they join;
  * a flood fill from playerStart must reach every bot spawn, coin and the ally manager with the
    doors open and with every door closed (a closed door is a wall), and must reach every
    walkable cell outside the special areas with every door closed;
  * markers stand on a floor, at least 1.0 m from any wall, obstacle or stair (the ally
    manager 4.0 m), outside special areas and door triggers; the start is 20 m or more from
    every bot spawn;
  * walls are 0.3-0.5 m thick (pillars may be thicker), never overlap another wall and never
    leave a gap under 0.3 m (a sliver) or a passage under 1.6 m next to another box;
  * stairs: rise per step <= 0.25 m, run >= 0.28 m, width >= 2.5 m, 2 m of headroom over every
    step, the top meeting the upper floor's edge;
  * doors sit in wall gaps as wide as the panel, with no wall inside the panel;
  * a floor box under the whole level rectangle, the level closed by walls, no unguarded ledge
    on an upper floor, 10-30 lights, at most 350 boxes.

Prints a top-down map per floor (north up) and one summary line per file. Exits 1 on any error.
"""

import argparse
import json
import math
import os
import sys
from collections import deque

CELL = 0.25           # raster cell, metres
MARGIN = 2.0          # raster margin around the level rectangle
SURFACE_TOL = 0.05    # a floor finish up to this thick still counts as the floor it lies on
MARKER_TOL = 0.06     # a marker's y may differ this much from the surface under it
EPS = 1e-3
TOUCH = 0.002         # boxes this close count as touching (the files keep millimetres)

TEXTURES = ("tiles", "planks", "wallpaper", "brick", "carpet", "concrete")
TAGS = ("Untagged", "Wall")
MAP_IDS = {"Map3": 0, "BackDoor": 1, "OldSchool": 2}
EXPECTED_AGENT = {"radius": 0.5, "height": 2.0, "climb": 0.9, "slope": 45}

MAX_BOXES = 350
MIN_BOTS, MIN_COINS = 8, 15
MIN_LIGHTS, MAX_LIGHTS = 10, 30
MARKER_CLEARANCE = 1.0
ALLY_CLEARANCE = 4.0
START_BOT_DISTANCE = 20.0
WALL_MIN, WALL_MAX = 0.3, 0.5
SLIVER = 0.3
MIN_PASSAGE = 1.6
STAIR_RISE, STAIR_RUN, STAIR_WIDTH = 0.25, 0.28, 2.5
ISLAND_ERROR_AREA = 1.0   # unreachable walkable pockets at least this big are errors

# ---------------------------------------------------------------------------------------------
# format

NUM, INT, BOOL, STR, VEC3, COLOR = "number", "integer", "boolean", "string", "[x, y, z]", "[r, g, b]"


def obj(required, optional=None):
    return ("object", required, optional or {})


def lst(item):
    return ("list", item)


AGENT = obj({"radius": NUM, "height": NUM, "climb": NUM, "slope": NUM})
FOG = obj({"color": COLOR, "start": NUM, "end": NUM})
LIGHT = obj({"position": VEC3, "color": COLOR, "range": NUM, "intensity": NUM})
BOX = obj({"name": STR, "center": VEC3, "size": VEC3, "color": COLOR},
          {"tag": STR, "texture": STR, "rotationY": NUM})
RAMP = obj({"name": STR, "from": VEC3, "to": VEC3, "width": NUM, "steps": INT, "color": COLOR})
START = obj({"position": VEC3, "yaw": NUM})
AREA = obj({"center": VEC3, "size": VEC3, "replacePoint": VEC3})
DOOR = obj({"position": VEC3, "rotationY": NUM, "width": NUM, "height": NUM, "depth": NUM,
            "triggerDepth": NUM}, {"timeClose": NUM})
LEVEL = obj({"name": STR, "mapId": INT, "agent": AGENT, "ambient": COLOR, "fog": FOG,
             "lights": lst(LIGHT), "boxes": lst(BOX), "playerStart": START,
             "botSpawnPoints": lst(VEC3), "coinSpawnPoints": lst(VEC3), "allyManager": VEC3,
             "bottomLeft": VEC3, "topRight": VEC3, "inMultipleFloorMap": BOOL,
             "secondFloorY": NUM},
            {"ramps": lst(RAMP), "specialAreas": lst(AREA), "doors": lst(DOOR)})


def is_num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def validate(value, schema, path, report):
    """Checks value against schema; returns False (after reporting) when it does not fit."""
    if isinstance(schema, tuple) and schema[0] == "object":
        if not isinstance(value, dict):
            report.error(f"{path}: expected an object")
            return False
        _, required, optional = schema
        ok = True
        for key in value:
            if key not in required and key not in optional:
                report.error(f"{path}: unknown key '{key}'")
                ok = False
        for key, sub in required.items():
            if key not in value:
                report.error(f"{path}: missing key '{key}'")
                ok = False
            elif not validate(value[key], sub, f"{path}.{key}", report):
                ok = False
        for key, sub in optional.items():
            if key in value and not validate(value[key], sub, f"{path}.{key}", report):
                ok = False
        return ok
    if isinstance(schema, tuple) and schema[0] == "list":
        if not isinstance(value, list):
            report.error(f"{path}: expected a list")
            return False
        ok = True
        for i, item in enumerate(value):
            if not validate(item, schema[1], f"{path}[{i}]", report):
                ok = False
        return ok
    if schema == NUM:
        good = is_num(value)
    elif schema == INT:
        good = isinstance(value, int) and not isinstance(value, bool)
    elif schema == BOOL:
        good = isinstance(value, bool)
    elif schema == STR:
        good = isinstance(value, str)
    elif schema == VEC3:
        good = isinstance(value, list) and len(value) == 3 and all(is_num(v) for v in value)
    elif schema == COLOR:
        good = (isinstance(value, list) and len(value) == 3
                and all(is_num(v) and 0.0 <= v <= 1.0 for v in value))
    else:
        raise AssertionError(schema)
    if not good:
        report.error(f"{path}: expected {schema}, got {json.dumps(value)[:60]}")
    return good


# ---------------------------------------------------------------------------------------------
# report


class Report:
    def __init__(self, path):
        self.path = path
        self.errors = []
        self.warnings = []
        self.notes = []

    def error(self, text):
        self.errors.append(text)

    def warn(self, text):
        self.warnings.append(text)

    def note(self, text):
        self.notes.append(text)


# ---------------------------------------------------------------------------------------------
# geometry


class Solid:
    """An axis-aligned box: a level box, a stair step or a closed door panel."""
    __slots__ = ("name", "kind", "x0", "x1", "y0", "y1", "z0", "z1", "wall", "ramp")

    def __init__(self, name, kind, x0, x1, y0, y1, z0, z1, wall=False, ramp=-1):
        self.name, self.kind = name, kind
        self.x0, self.x1, self.y0, self.y1, self.z0, self.z1 = x0, x1, y0, y1, z0, z1
        self.wall, self.ramp = wall, ramp

    @property
    def sx(self):
        return self.x1 - self.x0

    @property
    def sz(self):
        return self.z1 - self.z0

    def dist_xz(self, x, z):
        dx = max(self.x0 - x, 0.0, x - self.x1)
        dz = max(self.z0 - z, 0.0, z - self.z1)
        return math.hypot(dx, dz)

    def contains(self, x, y, z, eps=0.0):
        return (self.x0 + eps < x < self.x1 - eps and self.y0 + eps < y < self.y1 - eps
                and self.z0 + eps < z < self.z1 - eps)

    def covers_xz(self, x, z):
        return self.x0 - 1e-9 <= x <= self.x1 + 1e-9 and self.z0 - 1e-9 <= z <= self.z1 + 1e-9


def rect_gap(a, b):
    dx = max(a.x0 - b.x1, b.x0 - a.x1, 0.0)
    dz = max(a.z0 - b.z1, b.z0 - a.z1, 0.0)
    return math.hypot(dx, dz)


def overlap_1d(a0, a1, b0, b1):
    return min(a1, b1) - max(a0, b0)


def box_solid(b, index, report):
    cx, cy, cz = b["center"]
    sx, sy, sz = b["size"]
    rot = b.get("rotationY", 0) % 360
    name = f"boxes[{index}] '{b['name']}'"
    if rot % 90 != 0:
        report.warn(f"{name}: rotationY {rot} is not a multiple of 90; checked as its bounding box")
        c, s = abs(math.cos(math.radians(rot))), abs(math.sin(math.radians(rot)))
        sx, sz = sx * c + sz * s, sx * s + sz * c
    elif (rot // 90) % 2 == 1:
        sx, sz = sz, sx
    return Solid(name, "box", cx - sx / 2, cx + sx / 2, cy - sy / 2, cy + sy / 2, cz - sz / 2,
                 cz + sz / 2, wall=(b.get("tag", "Untagged") == "Wall"))


class Ramp:
    def __init__(self, r, index):
        self.index = index
        self.name = f"ramps[{index}] '{r['name']}'"
        self.fx, self.fy, self.fz = r["from"]
        self.tx, self.ty, self.tz = r["to"]
        self.width = r["width"]
        self.steps = r["steps"]
        dx, dz = self.tx - self.fx, self.tz - self.fz
        self.length = math.hypot(dx, dz)
        self.axis_aligned = abs(dx) < 1e-6 or abs(dz) < 1e-6
        self.ux, self.uz = (dx / self.length, dz / self.length) if self.length > 0 else (0.0, 1.0)
        self.rise = self.ty - self.fy
        hw = self.width / 2
        ends = [(self.fx, self.fz), (self.tx, self.tz)]
        xs = [x + sx * (-self.uz) * hw for x, _ in ends for sx in (-1, 1)]
        zs = [z + sz * self.ux * hw for _, z in ends for sz in (-1, 1)]
        self.foot = Solid(self.name, "ramp", min(xs), max(xs), min(self.fy, self.ty),
                          max(self.fy, self.ty), min(zs), max(zs))

    def local(self, x, z):
        """(distance along the flight, signed lateral offset) of a point."""
        px, pz = x - self.fx, z - self.fz
        return px * self.ux + pz * self.uz, -px * self.uz + pz * self.ux

    def pieces(self):
        """(s0, s1, top) of each step; a smooth ramp is cut into 0.25 m slices."""
        n = self.steps if self.steps > 0 else max(1, int(math.ceil(self.length / 0.25)))
        run = self.length / n
        out = []
        for i in range(n):
            top = self.fy + self.rise * (i + 1) / n if self.steps > 0 else \
                self.fy + self.rise * (i + 0.5) / n
            out.append((i * run, (i + 1) * run, top))
        return out

    def height_at(self, s):
        if self.length <= 0:
            return self.fy
        if self.steps > 0:
            run = self.length / self.steps
            k = min(self.steps, max(1, int(math.floor(s / run)) + 1))
            return self.fy + self.rise * k / self.steps
        return self.fy + self.rise * min(1.0, max(0.0, s / self.length))

    def step_solids(self):
        out = []
        for i, (s0, s1, top) in enumerate(self.pieces()):
            corners = []
            for s in (s0, s1):
                for lat in (-self.width / 2, self.width / 2):
                    corners.append((self.fx + self.ux * s - self.uz * lat,
                                    self.fz + self.uz * s + self.ux * lat))
            xs = [c[0] for c in corners]
            zs = [c[1] for c in corners]
            out.append(Solid(f"{self.name} step {i + 1}", "step", min(xs), max(xs),
                             min(self.fy, top), max(self.fy, top), min(zs), max(zs),
                             ramp=self.index))
        return out


class Door:
    def __init__(self, d, index):
        self.index = index
        self.name = f"doors[{index}]"
        self.x, self.y, self.z = d["position"]
        self.rot = d["rotationY"] % 360
        self.width, self.height, self.depth = d["width"], d["height"], d["depth"]
        self.trigger = d["triggerDepth"]
        self.along_x = (self.rot // 90) % 2 == 0     # the panel spans x
        hw, hd = self.width / 2, self.depth / 2
        ht = self.trigger / 2
        if self.along_x:
            self.panel = Solid(self.name, "door", self.x - hw, self.x + hw, self.y,
                               self.y + self.height, self.z - hd, self.z + hd, wall=True)
            self.trig = Solid(self.name + " trigger", "trigger", self.x - hw, self.x + hw, self.y,
                              self.y + self.height, self.z - ht, self.z + ht)
        else:
            self.panel = Solid(self.name, "door", self.x - hd, self.x + hd, self.y,
                               self.y + self.height, self.z - hw, self.z + hw, wall=True)
            self.trig = Solid(self.name + " trigger", "trigger", self.x - ht, self.x + ht, self.y,
                              self.y + self.height, self.z - hw, self.z + hw)


class Index:
    """Buckets of solids by 4 m squares, for point queries."""

    def __init__(self, solids, size=4.0):
        self.size = size
        self.buckets = {}
        for s in solids:
            for bi in range(int(math.floor(s.x0 / size)), int(math.floor(s.x1 / size)) + 1):
                for bj in range(int(math.floor(s.z0 / size)), int(math.floor(s.z1 / size)) + 1):
                    self.buckets.setdefault((bi, bj), []).append(s)

    def near(self, x, z, r):
        seen = set()
        size = self.size
        for bi in range(int(math.floor((x - r) / size)), int(math.floor((x + r) / size)) + 1):
            for bj in range(int(math.floor((z - r) / size)), int(math.floor((z + r) / size)) + 1):
                for s in self.buckets.get((bi, bj), ()):
                    if id(s) not in seen:
                        seen.add(id(s))
                        yield s


# ---------------------------------------------------------------------------------------------
# the check


class Level:
    def __init__(self, data, report):
        self.data = data
        self.report = report
        ag = data["agent"]
        self.radius, self.height, self.climb = ag["radius"], ag["height"], ag["climb"]
        self.slope = ag["slope"]
        self.multi = data["inMultipleFloorMap"]
        self.floors = [0.0] + ([float(data["secondFloorY"])] if self.multi else [])
        self.xmin, _, self.zmin = data["bottomLeft"]
        self.xmax, _, self.zmax = data["topRight"]
        self.solids = [box_solid(b, i, report) for i, b in enumerate(data["boxes"])]
        self.boxes = data["boxes"]
        self.ramps = [Ramp(r, i) for i, r in enumerate(data.get("ramps", []))]
        self.doors = [Door(d, i) for i, d in enumerate(data.get("doors", []))]
        self.steps = [s for r in self.ramps if r.axis_aligned for s in r.step_solids()]
        self.areas = []
        for a in data.get("specialAreas", []):
            (cx, cy, cz), (sx, sy, sz) = a["center"], a["size"]
            self.areas.append(Solid("special area", "area", cx - sx / 2, cx + sx / 2, cy - sy / 2,
                                    cy + sy / 2, cz - sz / 2, cz + sz / 2))
        # raster
        self.ox, self.oz = self.xmin - MARGIN, self.zmin - MARGIN
        self.nx = int(math.ceil((self.xmax - self.xmin + 2 * MARGIN) / CELL))
        self.nz = int(math.ceil((self.zmax - self.zmin + 2 * MARGIN) / CELL))
        self.n = self.nx * self.nz

    # --- helpers
    def cell_center(self, i, j):
        return self.ox + (i + 0.5) * CELL, self.oz + (j + 0.5) * CELL

    def cell_of(self, x, z):
        i = int(math.floor((x - self.ox) / CELL))
        j = int(math.floor((z - self.oz) / CELL))
        if 0 <= i < self.nx and 0 <= j < self.nz:
            return i, j
        return None

    def is_support(self, s, level):
        return (s.kind == "box" and not s.wall and level - EPS <= s.y1 <= level + SURFACE_TOL
                and s.sx > 0 and s.sz > 0)

    def support_at(self, x, z, level):
        """Height of the floor surface for this level under (x, z), or None."""
        best = None
        for s in self.sindex.near(x, z, 0.0):
            if self.is_support(s, level) and s.covers_xz(x, z):
                best = s.y1 if best is None else max(best, s.y1)
        return best

    def blocks(self, s, h):
        return s.y1 > h + self.climb + 1e-9 and s.y0 < h + self.height - 1e-9

    def floor_of(self, y):
        for f, level in enumerate(self.floors):
            if level - EPS <= y <= level + SURFACE_TOL + MARKER_TOL:
                return f
        return None

    def in_area(self, x, h, z):
        for a in self.areas:
            if a.covers_xz(x, z) and a.y0 - EPS <= h <= a.y1 + EPS:
                return True
        return False

    # --- raster
    def rasterise(self):
        n, nx = self.n, self.nx
        all_solids = self.solids + self.steps
        self.sindex = Index(self.solids)
        self.bindex = Index(all_solids + [d.panel for d in self.doors])
        self.sup = []
        self.blk = []
        self.blk_door = []
        for level in self.floors:
            sup = [None] * n
            for s in self.solids:
                if self.is_support(s, level):
                    i0, i1, j0, j1 = self.cell_range(s, 0.0)
                    for j in range(j0, j1):
                        zc = self.oz + (j + 0.5) * CELL
                        if not (s.z0 <= zc <= s.z1):
                            continue
                        row = j * nx
                        for i in range(i0, i1):
                            xc = self.ox + (i + 0.5) * CELL
                            if s.x0 <= xc <= s.x1:
                                k = row + i
                                if sup[k] is None or sup[k] < s.y1:
                                    sup[k] = s.y1
            blk = bytearray(n)
            for s in all_solids:
                if self.blocks(s, level):
                    self.inflate(blk, s)
            bd = bytearray(n)
            for d in self.doors:
                if self.blocks(d.panel, level):
                    self.inflate(bd, d.panel)
            self.sup.append(sup)
            self.blk.append(blk)
            self.blk_door.append(bd)
        # stair cells
        self.rcells = []      # (ramp index, i, j, h, blocked, blocked by a door)
        self.rindex = {}
        for r in self.ramps:
            if not r.axis_aligned or r.length <= 0:
                continue
            i0, i1, j0, j1 = self.cell_range(r.foot, 0.0)
            for j in range(j0, j1):
                for i in range(i0, i1):
                    x, z = self.cell_center(i, j)
                    s, lat = r.local(x, z)
                    if not (0.0 <= s <= r.length and abs(lat) <= r.width / 2 - self.radius):
                        continue
                    h = r.height_at(s)
                    blocked = door = False
                    for o in self.bindex.near(x, z, self.radius):
                        if o.ramp == r.index or not self.blocks(o, h):
                            continue
                        if o.dist_xz(x, z) < self.radius:
                            if o.kind == "door":
                                door = True
                            else:
                                blocked = True
                    self.rindex[(r.index, i, j)] = len(self.rcells)
                    self.rcells.append((r.index, i, j, h, blocked, door))
        # links between stair cells and floor cells
        self.links = {}
        base = len(self.floors) * n
        for idx, (ri, i, j, h, _, _) in enumerate(self.rcells):
            node = base + idx
            for di, dj in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
                ni, nj = i + di, j + dj
                if not (0 <= ni < nx and 0 <= nj < self.nz):
                    continue
                k = nj * nx + ni
                for f in range(len(self.floors)):
                    hf = self.sup[f][k]
                    if hf is not None and abs(hf - h) <= self.climb:
                        self.links.setdefault(node, []).append(f * n + k)
                        self.links.setdefault(f * n + k, []).append(node)
                if (di, dj) != (0, 0):
                    other = self.rindex.get((ri, ni, nj))
                    if other is not None and abs(self.rcells[other][3] - h) <= self.climb:
                        self.links.setdefault(node, []).append(base + other)

    def cell_range(self, s, pad):
        i0 = max(0, int(math.floor((s.x0 - pad - self.ox) / CELL)))
        i1 = min(self.nx, int(math.ceil((s.x1 + pad - self.ox) / CELL)) + 1)
        j0 = max(0, int(math.floor((s.z0 - pad - self.oz) / CELL)))
        j1 = min(self.nz, int(math.ceil((s.z1 + pad - self.oz) / CELL)) + 1)
        return i0, i1, j0, j1

    def inflate(self, arr, s):
        r = self.radius
        r2 = r * r
        i0, i1, j0, j1 = self.cell_range(s, r)
        nx = self.nx
        for j in range(j0, j1):
            zc = self.oz + (j + 0.5) * CELL
            dz = max(s.z0 - zc, 0.0, zc - s.z1)
            if dz >= r:
                continue
            row = j * nx
            for i in range(i0, i1):
                xc = self.ox + (i + 0.5) * CELL
                dx = max(s.x0 - xc, 0.0, xc - s.x1)
                if dx * dx + dz * dz < r2:
                    arr[row + i] = 1

    # --- graph
    def node_height(self, node):
        fl = len(self.floors) * self.n
        if node < fl:
            f, k = divmod(node, self.n)
            return self.sup[f][k]
        return self.rcells[node - fl][3]

    def walkable(self, node, closed):
        fl = len(self.floors) * self.n
        if node < fl:
            f, k = divmod(node, self.n)
            return (self.sup[f][k] is not None and not self.blk[f][k]
                    and not (closed and self.blk_door[f][k]))
        _, _, _, _, blocked, door = self.rcells[node - fl]
        return not blocked and not (closed and door)

    def neighbours(self, node):
        n, nx = self.n, self.nx
        fl = len(self.floors) * n
        if node < fl:
            f, k = divmod(node, n)
            i, j = k % nx, k // nx
            if i > 0:
                yield node - 1
            if i < nx - 1:
                yield node + 1
            if j > 0:
                yield node - nx
            if j < self.nz - 1:
                yield node + nx
        yield from self.links.get(node, ())

    def flood(self, start, closed):
        seen = {start}
        todo = deque([start])
        climb = self.climb
        while todo:
            node = todo.popleft()
            h = self.node_height(node)
            for nb in self.neighbours(node):
                if nb in seen or not self.walkable(nb, closed):
                    continue
                if abs(self.node_height(nb) - h) > climb:
                    continue
                seen.add(nb)
                todo.append(nb)
        return seen

    def all_walkable(self, closed):
        out = []
        for f in range(len(self.floors)):
            base = f * self.n
            sup, blk, bd = self.sup[f], self.blk[f], self.blk_door[f]
            for k in range(self.n):
                if sup[k] is not None and not blk[k] and not (closed and bd[k]):
                    out.append(base + k)
        fl = len(self.floors) * self.n
        for idx, (_, _, _, _, blocked, door) in enumerate(self.rcells):
            if not blocked and not (closed and door):
                out.append(fl + idx)
        return out

    def node_xz(self, node):
        fl = len(self.floors) * self.n
        if node < fl:
            k = node % self.n
            return self.cell_center(k % self.nx, k // self.nx)
        _, i, j, _, _, _ = self.rcells[node - fl]
        return self.cell_center(i, j)

    def node_label(self, node):
        fl = len(self.floors) * self.n
        if node < fl:
            f = node // self.n
            return "ground floor" if f == 0 else "upper floor"
        return self.ramps[self.rcells[node - fl][0]].name

    def marker_node(self, x, y, z):
        f = self.floor_of(y)
        c = self.cell_of(x, z)
        if f is None or c is None:
            return None
        return f * self.n + c[1] * self.nx + c[0]


def check_level(path, data, report, show_map, scale):
    stem = os.path.splitext(os.path.basename(path))[0]
    name = data["name"]
    if name != stem:
        report.error(f"name '{name}' does not match the file name '{stem}'")
    if data["mapId"] not in (0, 1, 2):
        report.error(f"mapId {data['mapId']} is not 0, 1 or 2")
    elif name in MAP_IDS and MAP_IDS[name] != data["mapId"]:
        report.error(f"mapId {data['mapId']} but {name} is map {MAP_IDS[name]}")
    for key, want in EXPECTED_AGENT.items():
        if data["agent"][key] != want:
            report.warn(f"agent.{key} is {data['agent'][key]}, the engine's agent uses {want}")
    ag = data["agent"]
    if ag["radius"] <= 0 or ag["height"] <= 0 or ag["climb"] < 0:
        report.error("agent: radius and height must be positive, climb not negative")
        return None
    fog = data["fog"]
    if fog["start"] < 0 or fog["end"] <= fog["start"]:
        report.error(f"fog: start {fog['start']} / end {fog['end']} (need 0 <= start < end)")
    bl, tr = data["bottomLeft"], data["topRight"]
    if bl[1] != 0 or tr[1] != 0:
        report.error("bottomLeft and topRight must have y = 0")
    if not (bl[0] < tr[0] and bl[2] < tr[2]):
        report.error("bottomLeft must lie south-west of topRight")
        return None
    for i, b in enumerate(data["boxes"]):
        if any(v <= 0 for v in b["size"]):
            report.error(f"boxes[{i}] '{b['name']}': size must be positive, got {b['size']}")
            return None
    for i, r in enumerate(data.get("ramps", [])):
        if r["width"] <= 0 or r["steps"] < 0:
            report.error(f"ramps[{i}] '{r['name']}': width must be positive, steps not negative")
            return None
    for i, d in enumerate(data.get("doors", [])):
        if min(d["width"], d["height"], d["depth"], d["triggerDepth"]) <= 0:
            report.error(f"doors[{i}]: width, height, depth and triggerDepth must be positive")
            return None
    for i, a in enumerate(data.get("specialAreas", [])):
        if any(v <= 0 for v in a["size"]):
            report.error(f"specialAreas[{i}]: size must be positive")
            return None
    if data["inMultipleFloorMap"]:
        if data["secondFloorY"] < ag["height"] + 0.5:
            report.error(f"secondFloorY {data['secondFloorY']} leaves no room for the ground floor")
            return None
    elif data["secondFloorY"] != 0:
        report.warn("secondFloorY is not 0 on a one-floor level")

    lv = Level(data, report)
    check_boxes(lv, report)
    check_lights(lv, report)
    lv.rasterise()
    check_ramps(lv, report)
    check_doors(lv, report)
    result = check_reach(lv, report)
    if show_map:
        draw(lv, result, scale)
    return lv, result


def check_boxes(lv, report):
    data = lv.data
    nb = len(data["boxes"])
    if nb > MAX_BOXES:
        report.error(f"{nb} boxes, more than {MAX_BOXES}")
    names = {}
    for i, b in enumerate(data["boxes"]):
        names.setdefault(b["name"], []).append(i)
        tag = b.get("tag", "Untagged")
        if tag not in TAGS:
            report.warn(f"boxes[{i}] '{b['name']}': tag '{tag}' is neither Untagged nor Wall")
        tex = b.get("texture")
        if tex is not None and tex not in TEXTURES:
            report.error(f"boxes[{i}] '{b['name']}': unknown texture '{tex}' "
                         f"(one of {', '.join(TEXTURES)})")
    dups = [n for n, idx in names.items() if len(idx) > 1]
    if dups:
        report.warn(f"{len(dups)} box names used more than once, e.g. '{dups[0]}'")

    # the floor box
    floor_ok = any(not s.wall and abs(s.y1) <= EPS and s.x0 <= lv.xmin + EPS
                   and s.x1 >= lv.xmax - EPS and s.z0 <= lv.zmin + EPS and s.z1 >= lv.zmax - EPS
                   for s in lv.solids)
    if not floor_ok:
        report.error("no floor box with its top at y = 0 covers bottomLeft..topRight")

    # walls
    for s in lv.solids:
        if not s.wall:
            continue
        thick = min(s.sx, s.sz)
        pillar = "pillar" in s.name.lower()
        if thick < WALL_MIN - EPS:
            report.error(f"{s.name}: wall only {thick:.2f} m thick (at least {WALL_MIN})")
        elif thick > WALL_MAX + EPS and not pillar:
            report.error(f"{s.name}: wall {thick:.2f} m thick (at most {WALL_MAX}; "
                         "name it 'pillar...' if it is a column)")
        overhead = any(s.y0 >= level + lv.height - EPS for level in lv.floors
                       if level <= s.y0 + EPS)
        if not overhead and s.y1 - s.y0 < 2.5:
            report.warn(f"{s.name}: wall only {s.y1 - s.y0:.2f} m high")

    # overlapping boxes
    sol = lv.solids
    for a_i in range(len(sol)):
        a = sol[a_i]
        for b_i in range(a_i + 1, len(sol)):
            b = sol[b_i]
            ox = overlap_1d(a.x0, a.x1, b.x0, b.x1)
            if ox <= TOUCH:
                continue
            oz = overlap_1d(a.z0, a.z1, b.z0, b.z1)
            if oz <= TOUCH:
                continue
            oy = overlap_1d(a.y0, a.y1, b.y0, b.y1)
            if oy <= TOUCH:
                continue
            if a.wall and b.wall:
                report.error(f"walls {a.name} and {b.name} overlap "
                             f"({ox:.2f} x {oy:.2f} x {oz:.2f} m)")
            else:
                report.warn(f"{a.name} and {b.name} overlap ({ox:.2f} x {oy:.2f} x {oz:.2f} m)")

    # slivers and narrow passages, per floor
    for level in lv.floors:
        blockers = [s for s in sol if lv.blocks(s, level)]
        for a_i in range(len(blockers)):
            a = blockers[a_i]
            for b_i in range(a_i + 1, len(blockers)):
                b = blockers[b_i]
                if (b.x0 > a.x1 + MIN_PASSAGE or a.x0 > b.x1 + MIN_PASSAGE
                        or b.z0 > a.z1 + MIN_PASSAGE or a.z0 > b.z1 + MIN_PASSAGE):
                    continue
                # only boxes that share the walking band of this floor
                if overlap_1d(max(a.y0, level + lv.climb), min(a.y1, level + lv.height),
                              max(b.y0, level + lv.climb), min(b.y1, level + lv.height)) <= 0:
                    continue
                d = rect_gap(a, b)
                if TOUCH < d < MIN_PASSAGE - EPS and gap_filled(a, b, blockers):
                    continue
                if TOUCH < d < SLIVER:
                    report.error(f"{a.name} and {b.name}: {d:.2f} m apart, a sliver "
                                 f"(touch, or keep {SLIVER} m)")
                elif SLIVER <= d < MIN_PASSAGE - EPS:
                    report.error(f"{a.name} and {b.name}: a {d:.2f} m passage "
                                 f"(narrower than {MIN_PASSAGE} m)")

    # tops an agent cannot reach but a navigation mesh would keep
    for s in sol:
        if s.wall or any(lv.is_support(s, level) for level in lv.floors):
            continue
        low = s.name.lower()
        if "ceiling" in low or "roof" in low:
            continue
        for level in lv.floors:
            if level + SURFACE_TOL < s.y1 <= level + lv.climb and s.y0 < level + lv.climb:
                report.warn(f"{s.name}: top at {s.y1:.2f} m, low enough for agents to climb")
        if min(s.sx, s.sz) > 2 * lv.radius + EPS:
            covered = any(o is not s and o.y0 >= s.y1 - EPS and o.y0 < s.y1 + lv.height
                          and overlap_1d(o.x0, o.x1, s.x0, s.x1) > 0
                          and overlap_1d(o.z0, o.z1, s.z0, s.z1) > 0 for o in sol)
            if not covered:
                report.warn(f"{s.name}: its top is {min(s.sx, s.sz):.2f} m wide with headroom; "
                            "the navigation mesh may keep an unreachable island on it")


def gap_filled(a, b, blockers):
    """Is the space between boxes a and b taken by other boxes (say, the wall both end at)?"""
    def span(a0, a1, b0, b1):
        if a1 <= b0:
            return a1, b0
        if b1 <= a0:
            return b1, a0
        return max(a0, b0), min(a1, b1)
    gx0, gx1 = span(a.x0, a.x1, b.x0, b.x1)
    gz0, gz1 = span(a.z0, a.z1, b.z0, b.z1)
    others = [o for o in blockers if o is not a and o is not b and o.x0 <= gx1 and o.x1 >= gx0
              and o.z0 <= gz1 and o.z1 >= gz0]
    n = 5
    for u in range(n):
        x = gx0 + (gx1 - gx0) * (u + 0.5) / n
        for v in range(n):
            z = gz0 + (gz1 - gz0) * (v + 0.5) / n
            if not any(o.covers_xz(x, z) for o in others):
                return False
    return True


def check_lights(lv, report):
    lights = lv.data["lights"]
    if not MIN_LIGHTS <= len(lights) <= MAX_LIGHTS:
        report.error(f"{len(lights)} lights (want {MIN_LIGHTS}-{MAX_LIGHTS})")
    for i, l in enumerate(lights):
        x, y, z = l["position"]
        if l["range"] <= 0 or l["intensity"] <= 0:
            report.error(f"lights[{i}]: range and intensity must be positive")
        if not (lv.xmin <= x <= lv.xmax and lv.zmin <= z <= lv.zmax) or y <= 0:
            report.error(f"lights[{i}] at {l['position']} lies outside the level")
        for s in lv.solids:
            if s.contains(x, y, z):
                report.error(f"lights[{i}] at {l['position']} is inside {s.name}")
                break


def check_ramps(lv, report):
    for r in lv.ramps:
        if r.length <= 0:
            report.error(f"{r.name}: from and to share a position")
            continue
        if not r.axis_aligned:
            report.error(f"{r.name}: runs diagonally; this checker handles stairs along x or z")
            continue
        if r.rise <= 0:
            report.error(f"{r.name}: 'to' must be the top end")
            continue
        if r.width < STAIR_WIDTH - EPS:
            report.error(f"{r.name}: {r.width} m wide (at least {STAIR_WIDTH})")
        angle = math.degrees(math.atan2(r.rise, r.length))
        if angle > lv.slope + EPS:
            report.error(f"{r.name}: {angle:.1f} degrees, steeper than the agent's {lv.slope}")
        if r.steps > 0:
            rise, run = r.rise / r.steps, r.length / r.steps
            if rise > STAIR_RISE + EPS:
                report.error(f"{r.name}: {rise:.3f} m rise per step (at most {STAIR_RISE})")
            if run < STAIR_RUN - EPS:
                report.error(f"{r.name}: {run:.3f} m run per step (at least {STAIR_RUN})")
        fb, ft = lv.floor_of(r.fy), lv.floor_of(r.ty)
        if fb is None or ft is None or abs(r.fy - lv.floors[fb]) > EPS or \
                abs(r.ty - lv.floors[ft]) > EPS:
            report.error(f"{r.name}: must run from one floor level {lv.floors} to another")
            continue
        bx, bz = r.fx - r.ux * 0.3, r.fz - r.uz * 0.3
        if lv.support_at(bx, bz, lv.floors[fb]) is None:
            report.error(f"{r.name}: no floor in front of the bottom step")
        ax, az = r.tx + r.ux * 0.3, r.tz + r.uz * 0.3
        if lv.support_at(ax, az, lv.floors[ft]) is None:
            report.error(f"{r.name}: the top step does not meet a floor at y = {r.ty}")
        cx, cz = r.tx - r.ux * 0.3, r.tz - r.uz * 0.3
        if lv.support_at(cx, cz, lv.floors[ft]) is not None:
            report.error(f"{r.name}: the upper floor covers the top of the flight "
                         "(it should end at the top step)")
        # headroom over the whole flight
        bad = {}
        for s0, s1, top in r.pieces():
            corners = []
            for s in (s0, s1):
                for lat in (-r.width / 2, r.width / 2):
                    corners.append((r.fx + r.ux * s - r.uz * lat, r.fz + r.uz * s + r.ux * lat))
            xs = [c[0] for c in corners]
            zs = [c[1] for c in corners]
            strip = Solid("", "", min(xs), max(xs), 0, 0, min(zs), max(zs))
            for o in lv.solids + [d.panel for d in lv.doors]:
                if overlap_1d(o.x0, o.x1, strip.x0, strip.x1) > EPS and \
                        overlap_1d(o.z0, o.z1, strip.z0, strip.z1) > EPS and \
                        o.y1 > top + EPS and o.y0 < top + lv.height - EPS:
                    bad.setdefault(o.name, top)
        for nm, top in bad.items():
            report.error(f"{r.name}: {nm} is less than {lv.height} m above the step at "
                         f"y = {top:.2f} (no headroom over the stairs)")


def wall_at(lv, x, y, z):
    for s in lv.sindex.near(x, z, 0.0):
        if s.wall and s.x0 <= x <= s.x1 and s.z0 <= z <= s.z1 and s.y0 <= y <= s.y1:
            return True
    return False


def check_doors(lv, report):
    for d in lv.doors:
        if d.rot % 90 != 0:
            report.error(f"{d.name}: rotationY {d.rot} (0 or 90: the panel spans x or z)")
            continue
        if d.width < MIN_PASSAGE:
            report.error(f"{d.name}: {d.width} m wide, narrower than {MIN_PASSAGE} m")
        elif not 2.0 <= d.width <= 3.0:
            report.warn(f"{d.name}: {d.width} m wide (doorways are 2-3 m)")
        if d.height < lv.height:
            report.error(f"{d.name}: {d.height} m high, lower than the agent")
        if (d.height, d.depth, d.trigger) != (3, 0.3, 2.0):
            report.warn(f"{d.name}: height/depth/triggerDepth {d.height}/{d.depth}/{d.trigger} "
                        "(the doors use 3/0.3/2.0)")
        f = lv.floor_of(d.y)
        h = lv.support_at(d.x, d.z, lv.floors[f]) if f is not None else None
        if h is None or abs(h - d.y) > MARKER_TOL:
            report.error(f"{d.name}: position {[d.x, d.y, d.z]} is not on a floor")
        p = d.panel
        for s in lv.solids:
            if s.wall and overlap_1d(s.x0, s.x1, p.x0, p.x1) > EPS and \
                    overlap_1d(s.y0, s.y1, p.y0, p.y1) > EPS and \
                    overlap_1d(s.z0, s.z1, p.z0, p.z1) > EPS:
                report.error(f"{d.name}: {s.name} stands inside the doorway")
        y = d.y + 1.0
        if d.along_x:
            ends = [(p.x0 - 0.05, d.z), (p.x1 + 0.05, d.z)]
        else:
            ends = [(d.x, p.z0 - 0.05), (d.x, p.z1 + 0.05)]
        for ex, ez in ends:
            if not wall_at(lv, ex, y, ez):
                report.error(f"{d.name}: no wall at the panel's end ({ex:.2f}, {ez:.2f}); "
                             "the door must fill a wall gap of its own width")
        for o in lv.doors:
            if o.index > d.index and rect_gap(o.trig, d.trig) <= 0 and \
                    overlap_1d(o.trig.y0, o.trig.y1, d.trig.y0, d.trig.y1) > 0:
                report.warn(f"{d.name} and {o.name}: triggers overlap")
        for r in lv.ramps:
            if rect_gap(r.foot, d.trig) <= 0 and \
                    overlap_1d(r.foot.y0, r.foot.y1 + lv.height, d.trig.y0, d.trig.y1) > 0:
                report.error(f"{d.name}: its trigger reaches {r.name}")


def check_reach(lv, report):
    data = lv.data
    res = {}
    start = data["playerStart"]["position"]
    snode = lv.marker_node(*start)
    if snode is None or not lv.walkable(snode, True):
        report.error(f"playerStart {start} is not on walkable floor; nothing else can be checked")
        res["open"], res["closed"] = set(), set()
        res["markers_ok"] = False
        return res
    opened = lv.flood(snode, False)
    closed = lv.flood(snode, True)
    res["open"], res["closed"] = opened, closed

    # closure: the ground floor with a floor everywhere must not leak out of the rectangle
    n, nx, nz = lv.n, lv.nx, lv.nz
    blk = lv.blk[0]
    k0 = snode % n if snode < len(lv.floors) * n else None
    if k0 is not None:
        seen = bytearray(n)
        seen[k0] = 1
        todo = deque([k0])
        leak = None
        while todo and leak is None:
            k = todo.popleft()
            i, j = k % nx, k // nx
            if i == 0 or j == 0 or i == nx - 1 or j == nz - 1:
                leak = lv.cell_center(i, j)
                break
            for nb in (k - 1, k + 1, k - nx, k + nx):
                if not seen[nb] and not blk[nb]:
                    seen[nb] = 1
                    todo.append(nb)
        if leak is not None:
            report.error(f"the ground floor is not closed by walls: walking out near "
                         f"({leak[0]:.1f}, {leak[1]:.1f})")

    # ledges on the floors: reachable cells next to a cell with no floor
    ledges = []
    fl = len(lv.floors) * n
    for node in opened:
        if node >= fl:
            continue
        f, k = divmod(node, n)
        i, j = k % nx, k // nx
        for ni, nj in ((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)):
            if not (0 <= ni < nx and 0 <= nj < nz):
                continue
            if lv.sup[f][nj * nx + ni] is None:
                x, z = lv.cell_center(ni, nj)
                # stepping onto stairs is fine where they reach this floor's height
                if not any(r.foot.covers_xz(x, z) and
                           abs(r.height_at(r.local(x, z)[0]) - lv.floors[f]) <= lv.climb
                           for r in lv.ramps):
                    ledges.append((f, lv.cell_center(i, j)))
                    break
    if ledges:
        f, (x, z) = ledges[0]
        report.error(f"{len(ledges)} reachable cells at an unguarded edge of the "
                     f"{'ground' if f == 0 else 'upper'} floor, e.g. ({x:.2f}, {z:.2f}): "
                     "add a wall or railing")

    # markers
    markers = [("playerStart", start, MARKER_CLEARANCE)]
    markers += [(f"botSpawnPoints[{i}]", p, MARKER_CLEARANCE)
                for i, p in enumerate(data["botSpawnPoints"])]
    markers += [(f"coinSpawnPoints[{i}]", p, MARKER_CLEARANCE)
                for i, p in enumerate(data["coinSpawnPoints"])]
    markers += [("allyManager", data["allyManager"], ALLY_CLEARANCE)]
    markers += [(f"specialAreas[{i}].replacePoint", a["replacePoint"], 0.0)
                for i, a in enumerate(data.get("specialAreas", []))]
    blockers_by_floor = [[s for s in lv.solids + [d.panel for d in lv.doors]
                          if lv.blocks(s, level)] for level in lv.floors]
    ok = True
    for label, (x, y, z), need in markers:
        bad = check_marker(lv, report, label, x, y, z, need, blockers_by_floor, opened, closed)
        ok = ok and not bad
    res["markers_ok"] = ok
    for i, a in enumerate(data.get("specialAreas", [])):
        x, y, z = a["replacePoint"]
        if lv.areas[i].contains(x, y, z, -EPS):
            report.error(f"specialAreas[{i}]: replacePoint lies inside its own area")
    sx, _, sz = start
    for i, (x, _, z) in enumerate(data["botSpawnPoints"]):
        d = math.hypot(x - sx, z - sz)
        if d < START_BOT_DISTANCE:
            report.error(f"botSpawnPoints[{i}] is {d:.1f} m from playerStart "
                         f"(at least {START_BOT_DISTANCE})")
    nbots, ncoins = len(data["botSpawnPoints"]), len(data["coinSpawnPoints"])
    if nbots < MIN_BOTS:
        report.error(f"{nbots} bot spawn points (at least {MIN_BOTS})")
    if ncoins < MIN_COINS:
        report.error(f"{ncoins} coin spawn points (at least {MIN_COINS})")
    for key in ("botSpawnPoints", "coinSpawnPoints"):
        pts = data[key]
        for a in range(len(pts)):
            for b in range(a + 1, len(pts)):
                if math.dist(pts[a], pts[b]) < 2.0:
                    report.warn(f"{key}[{a}] and [{b}] are less than 2 m apart")
        cx, cz = (lv.xmin + lv.xmax) / 2, (lv.zmin + lv.zmax) / 2
        quads = {(p[0] >= cx, p[2] >= cz) for p in pts}
        if len(quads) < 4:
            report.warn(f"{key}: not every quarter of the level has one")
        if lv.multi and not any(p[1] >= lv.floors[1] - EPS for p in pts):
            report.warn(f"{key}: none on the upper floor")

    # pockets nobody can reach
    areas = []
    for closed_doors, reached in ((True, closed), (False, opened)):
        rest = set()
        for node in lv.all_walkable(closed_doors):
            if node in reached:
                continue
            x, z = lv.node_xz(node)
            if lv.in_area(x, lv.node_height(node), z):
                continue
            rest.add(node)
        areas.append(components(lv, rest))
    comps_closed, comps_open = areas
    for comp in sorted(comps_closed, key=len, reverse=True):
        area = len(comp) * CELL * CELL
        xs = [lv.node_xz(n_)[0] for n_ in comp]
        zs = [lv.node_xz(n_)[1] for n_ in comp]
        where = f"{lv.node_label(next(iter(comp)))} around ({sum(xs) / len(xs):.1f}, " \
                f"{sum(zs) / len(zs):.1f})"
        text = f"{area:.2f} m2 of walkable floor cannot be reached with the doors closed, " \
               f"{where}"
        if area >= ISLAND_ERROR_AREA:
            report.error(text + " (cut off: open a passage or cover it with a special area)")
        else:
            report.warn(text)
    res["islands_closed"] = comps_closed
    res["islands_open"] = comps_open

    # the rectangle against what can be walked
    pts = [lv.node_xz(nd) for nd in opened]
    if pts:
        xs = [p[0] for p in pts]
        zs = [p[1] for p in pts]
        if min(xs) < lv.xmin or max(xs) > lv.xmax or min(zs) < lv.zmin or max(zs) > lv.zmax:
            report.error("walkable floor reaches outside bottomLeft..topRight")
        slack = max(min(xs) - lv.xmin, lv.xmax - max(xs), min(zs) - lv.zmin, lv.zmax - max(zs))
        if slack > 2.0:
            report.warn(f"bottomLeft..topRight is {slack:.1f} m larger than the walkable floor")
    return res


def components(lv, rest):
    """Splits a set of walkable nodes into connected pieces (consumes the set)."""
    comps = []
    while rest:
        seed = rest.pop()
        comp = {seed}
        todo = deque([seed])
        while todo:
            node = todo.popleft()
            h = lv.node_height(node)
            for nb in lv.neighbours(node):
                if nb in rest and abs(lv.node_height(nb) - h) <= lv.climb:
                    rest.discard(nb)
                    comp.add(nb)
                    todo.append(nb)
        comps.append(comp)
    return comps


def check_marker(lv, report, label, x, y, z, need, blockers_by_floor, opened, closed):
    errors_before = len(report.errors)
    if not (lv.xmin <= x <= lv.xmax and lv.zmin <= z <= lv.zmax):
        report.error(f"{label} {[x, y, z]} lies outside bottomLeft..topRight")
        return True
    for r in lv.ramps:
        if r.foot.covers_xz(x, z) and r.foot.y0 - EPS <= y <= r.foot.y1 + EPS:
            report.error(f"{label} {[x, y, z]} is on the stairs {r.name}")
            return True
    f = lv.floor_of(y)
    h = lv.support_at(x, z, lv.floors[f]) if f is not None else None
    if h is None or abs(h - y) > MARKER_TOL:
        report.error(f"{label} {[x, y, z]} is not on a floor surface"
                     + (f" (the floor there is at y = {h:.2f})" if h is not None else ""))
        return True
    node = lv.marker_node(x, y, z)
    if need > 0:
        near = None
        for s in blockers_by_floor[f]:
            d = s.dist_xz(x, z)
            if d < need - EPS and (near is None or d < near[0]):
                near = (d, s.name)
        for r in lv.ramps:
            d = r.foot.dist_xz(x, z)
            if d < need - EPS and (near is None or d < near[0]):
                near = (d, r.name)
        if near:
            report.error(f"{label} {[x, y, z]} is {near[0]:.2f} m from {near[1]} "
                         f"(at least {need})")
        ring = 16 if need > 2 else 8
        for q in range(ring):
            a = 2 * math.pi * q / ring
            px, pz = x + need * math.cos(a), z + need * math.sin(a)
            if lv.support_at(px, pz, lv.floors[f]) is None:
                report.error(f"{label} {[x, y, z]} is less than {need} m from the floor's edge")
                break
        for d in lv.doors:
            if d.trig.contains(x, y + 0.5, z):
                report.error(f"{label} {[x, y, z]} is inside the trigger of {d.name}")
        for i, a in enumerate(lv.areas):
            if a.covers_xz(x, z) and a.y0 - EPS <= y <= a.y1 + EPS:
                report.error(f"{label} {[x, y, z]} is inside specialAreas[{i}]")
    if not lv.walkable(node, False):
        report.error(f"{label} {[x, y, z]} is too close to something for an agent to stand")
    elif node not in opened:
        report.error(f"{label} {[x, y, z]} cannot be reached from playerStart")
    elif node not in closed:
        report.error(f"{label} {[x, y, z]} cannot be reached once the doors are closed")
    return len(report.errors) > errors_before


# ---------------------------------------------------------------------------------------------
# map


def draw(lv, res, scale):
    data = lv.data
    opened = res.get("open", set())
    island = set()
    for comp in res.get("islands_open", []):
        island |= comp
    w = int(math.ceil((lv.xmax - lv.xmin) / scale))
    hgt = int(math.ceil((lv.zmax - lv.zmin) / scale))
    per = max(1, int(round(scale / CELL)))
    for f, level in enumerate(lv.floors):
        grid = [[" "] * w for _ in range(hgt)]

        def cells_of(s):
            c0 = int(math.floor((s.x0 - lv.xmin) / scale + 1e-6))
            c1 = int(math.ceil((s.x1 - lv.xmin) / scale - 1e-6))
            r0 = int(math.floor((s.z0 - lv.zmin) / scale + 1e-6))
            r1 = int(math.ceil((s.z1 - lv.zmin) / scale - 1e-6))
            for r in range(max(0, r0), min(hgt, r1)):
                for c in range(max(0, c0), min(w, c1)):
                    yield r, c

        for r in range(hgt):
            for c in range(w):
                x0 = lv.xmin + c * scale
                z0 = lv.zmin + r * scale
                cell = lv.cell_of(x0 + CELL / 2, z0 + CELL / 2)
                if cell is None:
                    continue
                ci, cj = cell
                reach = walk = sup = False
                for dj in range(per):
                    for di in range(per):
                        i, j = ci + di, cj + dj
                        if i >= lv.nx or j >= lv.nz:
                            continue
                        k = j * lv.nx + i
                        node = f * lv.n + k
                        if lv.sup[f][k] is not None:
                            sup = True
                            if node in opened:
                                reach = True
                            elif node in island:
                                walk = True
                ch = " "
                if sup:
                    ch = "." if reach else ("%" if walk else ":")
                xc, zc = x0 + scale / 2, z0 + scale / 2
                if sup and not reach and lv.in_area(xc, level, zc):
                    ch = "S"
                grid[r][c] = ch
        for wall in (False, True):      # walls drawn over the furniture against them
            for s in lv.solids:
                if s.wall == wall and lv.blocks(s, level):
                    for r, c in cells_of(s):
                        grid[r][c] = "#" if s.wall else "o"
        for rp in lv.ramps:
            if min(rp.fy, rp.ty) - EPS <= level <= max(rp.fy, rp.ty) + EPS:
                for r, c in cells_of(rp.foot):
                    grid[r][c] = "="
        for d in lv.doors:
            if lv.blocks(d.panel, level):
                for r, c in cells_of(d.panel):
                    grid[r][c] = "D"

        def put(p, ch):
            x, y, z = p
            if lv.floor_of(y) != f:
                return
            c = int((x - lv.xmin) / scale)
            r = int((z - lv.zmin) / scale)
            if 0 <= r < hgt and 0 <= c < w:
                grid[r][c] = ch

        for a in data.get("specialAreas", []):
            put(a["replacePoint"], "R")
        for p in data["coinSpawnPoints"]:
            put(p, "c")
        for p in data["botSpawnPoints"]:
            put(p, "B")
        put(data["allyManager"], "A")
        put(data["playerStart"]["position"], "P")

        title = "ground floor, y = 0" if f == 0 else f"upper floor, y = {level:g}"
        print(f"\n{data['name']}: {title}  (north up, one character = {scale:g} m, "
              f"x {lv.xmin:g}..{lv.xmax:g}, z {lv.zmin:g}..{lv.zmax:g})")
        ruler = "".join("|" if (lv.xmin + c * scale) % 10 == 0 else " " for c in range(w))
        print("       " + ruler)
        for r in range(hgt - 1, -1, -1):
            z = lv.zmin + r * scale
            lab = f"{z:6.0f} " if z % 10 == 0 else "       "
            print(lab + "".join(grid[r]).rstrip())
        print("       " + ruler)
    print("legend: # wall  o obstacle  . floor  = stairs  D door  S special area  "
          "R its replace point  P start  B bot spawn  c coin  A ally manager  "
          "% unreachable pocket  : floor too tight to stand on")


# ---------------------------------------------------------------------------------------------


def summarise(path, data, lv, res, report):
    name = os.path.basename(path)
    status = "OK" if not report.errors else "FAILED"
    if lv is None or res is None:
        return f"levelcheck {name}: {status} ({len(report.errors)} errors)"
    cell_area = CELL * CELL
    fl = len(lv.floors) * lv.n
    by_layer = [0] * (len(lv.floors) + 1)
    for nd in res["open"]:
        by_layer[nd // lv.n if nd < fl else len(lv.floors)] += 1
    parts = [f"ground {by_layer[0] * cell_area:.0f}"]
    if lv.multi:
        parts.append(f"upper {by_layer[1] * cell_area:.0f}")
    if lv.ramps:
        parts.append(f"stairs {by_layer[-1] * cell_area:.0f}")
    walls = sum(1 for s in lv.solids if s.wall)
    nmark = 2 + len(data["botSpawnPoints"]) + len(data["coinSpawnPoints"])
    reach = "all markers reachable, doors open and closed" if res.get("markers_ok") \
        else "MARKERS UNREACHABLE OR MISPLACED"
    return (f"levelcheck {name}: {status} | {len(data['boxes'])} boxes ({walls} walls), "
            f"{len(lv.ramps)} stairs, {len(data['lights'])} lights | "
            f"{len(data['botSpawnPoints'])} bot spawns, {len(data['coinSpawnPoints'])} coins, "
            f"{len(lv.doors)} doors, {len(lv.areas)} special areas | walkable "
            f"{len(res['open']) * cell_area:.0f} m2 doors open ({', '.join(parts)}), "
            f"{len(res['closed']) * cell_area:.0f} m2 doors closed | {reach} ({nmark}) | "
            f"{len(report.errors)} errors, {len(report.warnings)} warnings")


def check_file(path, show_map=False, scale=1.0):
    """Checks one level file: (report, data or None, level or None, flood results or None)."""
    report = Report(path)
    lv = res = None
    data = None
    try:
        with open(path, encoding="utf-8") as fh:
            data = json.load(fh)
    except (OSError, ValueError) as exc:
        report.error(f"cannot read: {exc}")
    if data is not None and validate(data, LEVEL, os.path.basename(path), report):
        out = check_level(path, data, report, show_map, scale)
        if out is not None:
            lv, res = out
    return report, data, lv, res


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("files", nargs="+")
    ap.add_argument("--no-map", action="store_true", help="skip the top-down maps")
    ap.add_argument("--scale", type=float, default=1.0, help="metres per map character")
    ap.add_argument("--max-messages", type=int, default=40,
                    help="errors and warnings shown per file")
    args = ap.parse_args(argv)
    if args.scale < CELL:
        ap.error(f"--scale must be at least {CELL}")
    summaries = []
    failed = False
    for path in args.files:
        print(f"\n== {path}")
        report, data, lv, res = check_file(path, not args.no_map, args.scale)
        for kind, items in (("error", report.errors), ("warning", report.warnings)):
            for text in items[:args.max_messages]:
                print(f"  {kind}: {text}")
            if len(items) > args.max_messages:
                print(f"  ... {len(items) - args.max_messages} more {kind}s")
        line = summarise(path, data, lv, res, report) if data is not None else \
            f"levelcheck {os.path.basename(path)}: FAILED (unreadable)"
        summaries.append(line)
        failed = failed or bool(report.errors)
    print()
    for line in summaries:
        print(line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
