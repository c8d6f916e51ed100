#!/usr/bin/env python3
"""Writes the three level files: assets/levels/Map3.json, BackDoor.json and OldSchool.json.

    tools/levelgen.py [--out DIR]

Deterministic: the same script always writes the same bytes (the maze of BackDoor comes from a
small seeded generator of our own, not from the random module). Check the result with
tools/levelcheck.py.

Conventions used below: +z is north, walls are given by their centre line and thickness, a wall
segment is listed from junction to junction and reaches half its thickness past each joined end
so corners close; where two walls overlap, the builder cuts the one whose cross-section the
other covers, so no two wall boxes overlap in the written file.
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "assets", "levels"))

AGENT = {"radius": 0.5, "height": 2.0, "climb": 0.9, "slope": 45}
DOOR_HEIGHT, DOOR_DEPTH, DOOR_TRIGGER = 3.0, 0.3, 2.0
MIN_PIECE = 0.3       # shortest wall piece the builder keeps


def q(v):
    """Rounds for the file: millimetres, no negative zero."""
    v = round(float(v), 3)
    return 0.0 if v == 0 else v


def qv(vs):
    return [q(v) for v in vs]


class Rng:
    """xorshift32: a tiny generator whose sequence never changes between Python versions."""

    def __init__(self, seed):
        self.s = (seed & 0xFFFFFFFF) or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def uniform(self, a, b):
        return a + (b - a) * (self.next() / 4294967296.0)

    def grid(self, a, b, step=0.05):
        """uniform(a, b) snapped to a multiple of step inside [a, b]."""
        lo, hi = math.ceil(a / step - 1e-9), math.floor(b / step + 1e-9)
        return round((lo + self.below(hi - lo + 1)) * step, 6)

    def below(self, n):
        return self.next() % n

    def choice(self, items):
        return items[self.below(len(items))]

    def weighted(self, pairs):
        total = sum(w for _, w in pairs)
        x = self.uniform(0, total)
        for item, w in pairs:
            x -= w
            if x < 0:
                return item
        return pairs[-1][0]

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


class Rect:
    __slots__ = ("name", "x0", "x1", "y0", "y1", "z0", "z1", "color", "texture")

    def __init__(self, name, x0, x1, y0, y1, z0, z1, color, texture=None):
        self.name = name
        self.x0, self.x1, self.y0, self.y1, self.z0, self.z1 = x0, x1, y0, y1, z0, z1
        self.color, self.texture = color, texture

    def copy(self, **kw):
        r = Rect(self.name, self.x0, self.x1, self.y0, self.y1, self.z0, self.z1, self.color,
                 self.texture)
        for k, v in kw.items():
            setattr(r, k, v)
        return r

    @property
    def along_x(self):
        return (self.x1 - self.x0) >= (self.z1 - self.z0)

    def length(self):
        return max(self.x1 - self.x0, self.z1 - self.z0)


def overlaps(a, b, eps=1e-6):
    return (min(a.x1, b.x1) - max(a.x0, b.x0) > eps and min(a.z1, b.z1) - max(a.z0, b.z0) > eps
            and min(a.y1, b.y1) - max(a.y0, b.y0) > eps)


def spans(a, b):
    """Does a cover b's whole cross-section (thickness and height)?"""
    if a.y0 > b.y0 + 1e-6 or a.y1 < b.y1 - 1e-6:
        return False
    if b.along_x:
        return a.z0 <= b.z0 + 1e-6 and a.z1 >= b.z1 - 1e-6
    return a.x0 <= b.x0 + 1e-6 and a.x1 >= b.x1 - 1e-6


def cut(p, e):
    """p without the stretch of its long axis that e covers."""
    out = []
    if p.along_x:
        if e.x0 - p.x0 > 1e-6:
            out.append(p.copy(x1=min(p.x1, e.x0)))
        if p.x1 - e.x1 > 1e-6:
            out.append(p.copy(x0=max(p.x0, e.x1)))
    else:
        if e.z0 - p.z0 > 1e-6:
            out.append(p.copy(z1=min(p.z1, e.z0)))
        if p.z1 - e.z1 > 1e-6:
            out.append(p.copy(z0=max(p.z0, e.z1)))
    kept = []
    for r in out:
        if r.length() < 0.05:
            continue
        if r.length() < MIN_PIECE:
            raise ValueError(f"wall '{p.name}' cut by '{e.name}' leaves a {r.length():.2f} m "
                             "piece; move the junction")
        kept.append(r)
    return kept


class Builder:
    def __init__(self, name, map_id):
        self.name, self.map_id = name, map_id
        self.surfaces = []     # floors, floor finishes, slabs, ceilings (untagged)
        self.walls = []        # tagged Wall
        self.things = []       # obstacles, railings (untagged)
        self.ramps, self.lights, self.doors, self.areas = [], [], [], []
        self.bots, self.coins = [], []
        self.start = None
        self.ally = None
        self.ambient = None
        self.fog = None
        self.bounds = None
        self.multi = False
        self.second = 0.0

    # --- boxes
    def surface(self, name, x0, x1, y0, y1, z0, z1, color, texture=None):
        self.surfaces.append(Rect(name, x0, x1, y0, y1, z0, z1, color, texture))

    def thing(self, name, x0, x1, y0, y1, z0, z1, color, texture=None):
        r = Rect(name, x0, x1, y0, y1, z0, z1, color, texture)
        self.things.append(r)
        return r

    def thing_c(self, name, cx, cz, sx, sz, y0, h, color, texture=None):
        return self.thing(name, cx - sx / 2, cx + sx / 2, y0, y0 + h, cz - sz / 2, cz + sz / 2,
                          color, texture)

    def add_wall(self, rect):
        pieces = [rect]
        i = 0
        while i < len(self.walls):
            e = self.walls[i]
            replaced = None
            new = []
            for p in pieces:
                if replaced is not None or not overlaps(p, e):
                    new.append(p)
                elif spans(e, p):
                    new.extend(cut(p, e))
                elif spans(p, e):
                    replaced = cut(e, p)
                    new.append(p)
                else:
                    raise ValueError(f"walls '{p.name}' and '{e.name}' overlap untidily")
            pieces = new
            if replaced is not None:
                self.walls[i:i + 1] = replaced
            else:
                i += 1
        self.walls.extend(pieces)

    def wall_x(self, name, z, x0, x1, gaps=(), t=0.3, y0=0.0, y1=3.5, ext=(True, True),
               color=None, texture=None, lintel=3.0):
        """A wall along x on the line z, from x0 to x1, with (centre, width) gaps."""
        self._wall(name, "x", z, x0, x1, gaps, t, y0, y1, ext, color, texture, lintel)

    def wall_z(self, name, x, z0, z1, gaps=(), t=0.3, y0=0.0, y1=3.5, ext=(True, True),
               color=None, texture=None, lintel=3.0):
        """A wall along z on the line x, from z0 to z1, with (centre, width) gaps."""
        self._wall(name, "z", x, z0, z1, gaps, t, y0, y1, ext, color, texture, lintel)

    def _wall(self, name, axis, c, a0, a1, gaps, t, y0, y1, ext, color, texture, lintel):
        a0e = a0 - (t / 2 if ext[0] else 0.0)
        a1e = a1 + (t / 2 if ext[1] else 0.0)
        spans_ = []
        cur = a0e
        for gc, gw in sorted(gaps):
            g0, g1 = gc - gw / 2, gc + gw / 2
            if g0 < a0 - 1e-6 or g1 > a1 + 1e-6:
                raise ValueError(f"gap {gc} +- {gw / 2} outside wall '{name}'")
            if g0 - cur > 1e-6:
                spans_.append((cur, g0))
            cur = g1
        if a1e - cur > 1e-6:
            spans_.append((cur, a1e))
        for s0, s1 in spans_:
            if s1 - s0 < MIN_PIECE:
                raise ValueError(f"wall '{name}': {s1 - s0:.2f} m piece next to a gap")
            if axis == "x":
                self.add_wall(Rect(name, s0, s1, y0, y1, c - t / 2, c + t / 2, color, texture))
            else:
                self.add_wall(Rect(name, c - t / 2, c + t / 2, y0, y1, s0, s1, color, texture))
        if lintel is not None:
            for gc, gw in gaps:
                if gw <= 3.0 + 1e-6 and y1 - (y0 + lintel) > 0.05:
                    g0, g1 = gc - gw / 2, gc + gw / 2
                    if axis == "x":
                        r = Rect(name + "_lintel", g0, g1, y0 + lintel, y1, c - t / 2, c + t / 2,
                                 color, texture)
                    else:
                        r = Rect(name + "_lintel", c - t / 2, c + t / 2, y0 + lintel, y1, g0, g1,
                                 color, texture)
                    self.add_wall(r)

    def pillar(self, name, cx, cz, size, y0, y1, color, texture=None):
        self.add_wall(Rect(name, cx - size / 2, cx + size / 2, y0, y1, cz - size / 2,
                           cz + size / 2, color, texture))

    # --- the rest
    def light(self, x, y, z, color, rng=14.0, intensity=1.0):
        self.lights.append({"position": qv([x, y, z]), "color": qv(color), "range": q(rng),
                            "intensity": q(intensity)})

    def door(self, x, y, z, rot, width):
        self.doors.append({"position": qv([x, y, z]), "rotationY": rot, "width": q(width),
                           "height": DOOR_HEIGHT, "depth": DOOR_DEPTH,
                           "triggerDepth": DOOR_TRIGGER})

    def ramp(self, name, frm, to, width, steps, color):
        self.ramps.append({"name": name, "from": qv(frm), "to": qv(to), "width": q(width),
                           "steps": int(steps), "color": qv(color)})

    def area(self, x0, x1, y0, y1, z0, z1, replace):
        self.areas.append({"center": qv([(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2]),
                           "size": qv([x1 - x0, y1 - y0, z1 - z0]), "replacePoint": qv(replace)})

    def floor_y(self, x, z, level=0.0):
        """Height of the walking surface at (x, z) on the floor at `level`."""
        best = None
        for s in self.surfaces:
            if level - 1e-6 <= s.y1 <= level + 0.05 and s.x0 <= x <= s.x1 and s.z0 <= z <= s.z1:
                best = s.y1 if best is None else max(best, s.y1)
        if best is None:
            raise ValueError(f"{self.name}: no floor at ({x}, {z}) on level {level}")
        return best

    def at(self, x, z, level=0.0):
        return [x, self.floor_y(x, z, level), z]

    def bot(self, x, z, level=0.0):
        self.bots.append(qv(self.at(x, z, level)))

    def coin(self, x, z, level=0.0):
        self.coins.append(qv(self.at(x, z, level)))

    # --- output
    def boxes(self):
        out = []
        used = {}

        def emit(r, tag):
            base = r.name
            used[base] = used.get(base, 0) + 1
            name = base if used[base] == 1 else f"{base}_{used[base]}"
            b = {"name": name,
                 "center": qv([(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, (r.z0 + r.z1) / 2]),
                 "size": qv([r.x1 - r.x0, r.y1 - r.y0, r.z1 - r.z0]), "color": qv(r.color)}
            if tag:
                b["tag"] = tag
            if r.texture:
                b["texture"] = r.texture
            out.append(b)

        for r in self.surfaces:
            emit(r, None)
        for r in self.walls:
            emit(r, "Wall")
        for r in self.things:
            emit(r, None)
        return out

    def level(self):
        (x0, z0), (x1, z1) = self.bounds
        data = {
            "name": self.name,
            "mapId": self.map_id,
            "agent": AGENT,
            "ambient": qv(self.ambient),
            "fog": self.fog,
            "lights": self.lights,
            "boxes": self.boxes(),
            "ramps": self.ramps,
            "playerStart": {"position": qv(self.start[0]), "yaw": q(self.start[1])},
            "botSpawnPoints": self.bots,
            "coinSpawnPoints": self.coins,
            "allyManager": qv(self.ally),
            "bottomLeft": qv([x0, 0, z0]),
            "topRight": qv([x1, 0, z1]),
            "specialAreas": self.areas,
            "doors": self.doors,
            "inMultipleFloorMap": self.multi,
            "secondFloorY": q(self.second),
        }
        return data


def dumps(data):
    """JSON with one list entry (box, light, point ...) per line, so diffs stay readable."""
    lines = ["{"]
    items = list(data.items())
    for n, (key, value) in enumerate(items):
        comma = "," if n < len(items) - 1 else ""
        if isinstance(value, list) and value and isinstance(value[0], (dict, list)):
            lines.append(f"  {json.dumps(key)}: [")
            for m, item in enumerate(value):
                lines.append("    " + json.dumps(item) + ("," if m < len(value) - 1 else ""))
            lines.append("  ]" + comma)
        else:
            lines.append(f"  {json.dumps(key)}: {json.dumps(value)}{comma}")
    lines.append("}")
    return "\n".join(lines) + "\n"


def desk_grid(b, name, x0, x1, z0, z1, y, cols, rows, dw, dd, color, h=1.0, texture="planks"):
    """Rows of desks inside the room interior x0..x1, z0..z1 (desks run along x).

    Returns the aisle points between the desks (each 1.0 m or more from every desk)."""
    w, d = x1 - x0, z1 - z0
    xs = [x0 + w * (k + 1) / (cols + 1) for k in range(cols)] if cols > 1 else [(x0 + x1) / 2]
    if cols > 1:
        # spread evenly with equal margins and gaps
        gap = (w - cols * dw) / (cols + 1)
        xs = [x0 + gap + dw / 2 + k * (dw + gap) for k in range(cols)]
    gapz = (d - rows * dd) / (rows + 1)
    zs = [z0 + gapz + dd / 2 + k * (dd + gapz) for k in range(rows)]
    for zc in zs:
        for xc in xs:
            b.thing_c(name, xc, zc, dw, dd, y, h, color, texture)
    aisles = []
    for zc in zs:
        for k in range(len(xs) - 1):
            aisles.append(((xs[k] + xs[k + 1]) / 2, zc))
    return xs, zs, aisles


# =============================================================================================
# Map3: the school of corridors


def build_map3():
    b = Builder("Map3", 0)
    b.bounds = ((-50.0, -30.0), (50.0, 30.0))
    H = 3.5
    WALL = [0.88, 0.86, 0.78]
    OUTER = [0.66, 0.40, 0.32]
    TILE = [0.74, 0.74, 0.70]
    PLANK = [0.62, 0.45, 0.28]
    GYM = [0.78, 0.60, 0.36]
    CARPET_LIB = [0.36, 0.42, 0.55]
    CARPET_STAFF = [0.50, 0.36, 0.34]
    LOCKER = [0.42, 0.55, 0.46]
    LOCKER2 = [0.55, 0.58, 0.60]
    DESK = [0.58, 0.43, 0.27]
    SHELF = [0.45, 0.32, 0.20]
    WARM = [1.0, 0.92, 0.78]
    b.ambient = [0.42, 0.42, 0.45]
    b.fog = {"color": [0.12, 0.12, 0.14], "start": 20, "end": 85}

    b.surface("floor", -50, 50, -0.5, 0.0, -30, 30, TILE, "tiles")
    b.surface("ceiling", -50, 50, H, H + 0.2, -30, 30, [0.92, 0.92, 0.90], "tiles")

    def wx(name, z, x0, x1, gaps=(), **kw):
        kw.setdefault("color", WALL)
        kw.setdefault("texture", "concrete")
        b.wall_x(name, z, x0, x1, gaps, y1=H, **kw)

    def wz(name, x, z0, z1, gaps=(), **kw):
        kw.setdefault("color", WALL)
        kw.setdefault("texture", "concrete")
        b.wall_z(name, x, z0, z1, gaps, y1=H, **kw)

    # outer walls
    wx("outer_n", 29.75, -50, 50, t=0.5, ext=(False, False), color=OUTER, texture="brick")
    wx("outer_s", -29.75, -50, 50, t=0.5, ext=(False, False), color=OUTER, texture="brick")
    wz("outer_w", -49.75, -29.5, 29.5, t=0.5, ext=(False, False), color=OUTER, texture="brick")
    wz("outer_e", 49.75, -29.5, 29.5, t=0.5, ext=(False, False), color=OUTER, texture="brick")

    D = 2.5    # classroom doorway
    # the rows of rooms, west to east: (x0, x1) of the classrooms on both sides of the main hall
    rooms_w = [(-45.5, -31.0), (-31.0, -16.5), (-16.5, -2.0)]
    rooms_e = [(2.0, 11.0), (11.0, 20.0)]
    classrooms = rooms_w + rooms_e
    # doorways: onto the main corridor near one end, onto the outer corridor near the other
    main_gap = {r: (r[1] - 3.0) for r in classrooms}
    side_gap = {r: (r[0] + 3.0) for r in classrooms}

    # north side: corridor walls
    wx("n2_wall", 16.5, -49.5, 20.0,
       [(-47.5, D), (-30.0, D), (-15.0, D), (5.0, D), (16.0, D)])
    wx("ncorr_wall", 12.5, -45.5, -2.0, [(side_gap[r], D) for r in rooms_w])
    wx("ncorr_wall", 12.5, 2.0, 20.0, [(side_gap[r], D) for r in rooms_e])
    wx("main_n", 2.5, -45.5, -2.0, [(main_gap[r], D) for r in rooms_w])
    wx("main_n", 2.5, 2.0, 20.0, [(main_gap[r], D) for r in rooms_e])
    wx("gym_s", 2.5, 20.0, 49.5, [(27.0, 3.0), (42.0, 3.0)])
    # south side, mirrored
    wx("s2_wall", -16.5, -49.5, 20.0,
       [(-46.0, D), (-34.0, D), (-21.0, D), (-4.0, D), (8.0, D), (16.0, D)])
    wx("scorr_wall", -12.5, -45.5, -2.0, [(side_gap[r], D) for r in rooms_w])
    wx("scorr_wall", -12.5, 2.0, 20.0, [(side_gap[r], D) for r in rooms_e])
    wx("main_s", -2.5, -45.5, -2.0, [(main_gap[r], D) for r in rooms_w])
    wx("main_s", -2.5, 2.0, 20.0, [(main_gap[r], D) for r in rooms_e])
    wx("cafe_n", -2.5, 20.0, 49.5, [(27.0, 3.0), (42.0, 3.0)])
    # walls along z: classroom ends, the cross corridor, the gym and cafeteria
    for x, nm in ((-45.5, "west_rooms"), (-31.0, "class_div"), (-16.5, "class_div"),
                  (-2.0, "cross_w"), (2.0, "cross_e"), (11.0, "class_div")):
        wz(nm, x, 2.5, 12.5)
        wz(nm, x, -12.5, -2.5)
    wz("gym_w", 20.0, 2.5, 29.5, [(14.5, 3.0)])
    wz("cafe_w", 20.0, -29.5, -2.5, [(-14.5, 3.0)])
    for x in (-24.0, -6.0, 0.0):
        wz("n2_div", x, 16.5, 29.5)
    for x in (-30.0, -12.0, 4.0):
        wz("s2_div", x, -29.5, -16.5)

    # doors: a classroom's corridor-side doorway each side, and the gym's corridor entrance
    rn = rooms_w[1]
    b.door(side_gap[rn], 0.0, 12.5, 0, D)
    rs = rooms_e[0]
    b.door(side_gap[rs], 0.0, -12.5, 0, D)
    b.door(20.0, 0.0, 14.5, 90, 3.0)

    # floors of the rooms
    t2 = 0.15
    for (x0, x1) in classrooms:
        for (z0, z1) in ((2.5, 12.5), (-12.5, -2.5)):
            b.surface("class_floor", x0 + t2, x1 - t2, 0.0, 0.02, z0 + t2, z1 - t2, PLANK,
                      "planks")
    b.surface("gym_floor", 20.15, 49.5, 0.0, 0.02, 2.65, 29.5, GYM, "planks")
    b.surface("library_floor", -49.5, -24.15, 0.0, 0.02, 16.65, 29.5, CARPET_LIB, "carpet")
    b.surface("music_floor", -23.85, -6.15, 0.0, 0.02, 16.65, 29.5, PLANK, "planks")
    b.surface("staff_floor", 0.15, 19.85, 0.0, 0.02, 16.65, 29.5, CARPET_STAFF, "carpet")
    b.surface("art_floor", -29.85, -12.15, 0.0, 0.02, -29.5, -16.65, PLANK, "planks")
    b.surface("office_floor", -11.85, 3.85, 0.0, 0.02, -29.5, -16.65, CARPET_STAFF, "carpet")
    y = 0.02

    # classroom desks; coins in the aisles
    aisle = {}
    for (x0, x1) in classrooms:
        wide = (x1 - x0) > 10
        for side, (z0, z1) in (("n", (2.5, 12.5)), ("s", (-12.5, -2.5))):
            ix0, ix1, iz0, iz1 = x0 + t2, x1 - t2, z0 + t2, z1 - t2
            # two rows of pupils' desks, the teacher's desk at the wall away from the corridor
            if side == "n":
                rz0, rz1, tz = iz0, iz1 - 3.0, iz1 - 1.6 - 0.4
            else:
                rz0, rz1, tz = iz0 + 3.0, iz1, iz0 + 1.6 + 0.4
            cols, dw = (3, 1.8) if wide else (2, 1.3)
            _, zs, pts = desk_grid(b, "desk", ix0, ix1, rz0, rz1, y, cols, 2, dw, 0.7, DESK)
            b.thing_c("teacher_desk", (ix0 + ix1) / 2, tz, 1.6, 0.8, y, 1.0, SHELF, "planks")
            aisle[(x0, side)] = pts

    # lockers along the corridors (flush with the walls)
    def lockers_x(z_face, north_side, xs, length=3.0, color=LOCKER):
        for xc in xs:
            if north_side:   # against a wall to the north: locker occupies z_face-0.5..z_face
                b.thing("lockers", xc - length / 2, xc + length / 2, 0.0, 1.9, z_face - 0.5,
                        z_face, color)
            else:
                b.thing("lockers", xc - length / 2, xc + length / 2, 0.0, 1.9, z_face,
                        z_face + 0.5, color)

    lockers_x(2.35, True, [-40.0, -26.0, -11.0, 13.0, 34.5])
    lockers_x(-2.35, False, [-40.0, -26.0, -11.0, 13.0, 34.5], color=LOCKER2)
    lockers_x(16.35, True, [-38.0, -21.0, 10.5])
    lockers_x(-16.35, False, [-40.0, -27.5, -12.5, 12.0], color=LOCKER2)

    # gym: bleachers on the north wall, vaulting boxes, hoop posts
    b.thing("bleachers", 24.0, 32.0, 0.02, 1.5, 28.6, 29.5, [0.55, 0.42, 0.30], "planks")
    b.thing("bleachers", 37.0, 45.0, 0.02, 1.5, 28.6, 29.5, [0.55, 0.42, 0.30], "planks")
    b.thing_c("vault_box", 30.0, 12.0, 1.6, 0.9, 0.02, 1.1, [0.70, 0.55, 0.40], "planks")
    b.thing_c("vault_box", 40.0, 20.0, 1.6, 0.9, 0.02, 1.1, [0.70, 0.55, 0.40], "planks")
    b.thing_c("mat_stack", 44.0, 8.0, 0.9, 1.8, 0.02, 1.2, [0.25, 0.35, 0.60])
    b.thing("hoop_post", 49.1, 49.5, 0.02, 3.2, 15.8, 16.2, [0.30, 0.30, 0.32])
    b.thing("hoop_post", 20.15, 20.55, 0.02, 3.2, 21.8, 22.2, [0.30, 0.30, 0.32])

    # cafeteria: tables and the serving counter
    for xc in (27.0, 34.0, 41.0):
        for zc in (-9.0, -14.5, -20.0, -25.0):
            b.thing_c("cafe_table", xc, zc, 4.0, 0.9, 0.0, 1.0, [0.70, 0.66, 0.58])
    b.thing("serving_counter", 48.6, 49.5, 0.0, 1.1, -25.0, -8.0, [0.60, 0.62, 0.64],
            "concrete")

    # library shelves
    for zc in (20.5, 24.5):
        for (sx0, sx1) in ((-45.0, -40.0), (-37.0, -32.0)):
            b.thing("bookshelf", sx0, sx1, y, 2.2, zc - 0.25, zc + 0.25, SHELF, "planks")
    b.thing("bookshelf", -44.0, -36.0, y, 2.2, 29.0, 29.5, SHELF, "planks")
    # music room
    b.thing_c("piano", -15.0, 25.0, 1.6, 0.7, y, 1.3, [0.10, 0.08, 0.08])
    b.thing("drum_case", -23.85, -22.95, y, 1.2, 28.5, 29.5, [0.30, 0.20, 0.35])
    # storeroom (no way in)
    b.thing("crate", -5.85, -4.85, 0.0, 1.2, 28.5, 29.5, [0.55, 0.45, 0.30], "planks")
    b.thing("crate", -1.15, -0.15, 0.0, 1.2, 28.5, 29.5, [0.55, 0.45, 0.30], "planks")
    b.thing("store_shelf", -0.65, -0.15, 0.0, 2.4, 18.5, 26.0, [0.50, 0.50, 0.52])
    # staff room
    for xc in (6.0, 10.0, 14.0):
        b.thing_c("staff_table", xc, 23.0, 1.8, 0.9, y, 1.0, DESK, "planks")
    b.thing("copier", 19.0, 19.85, y, 1.3, 28.5, 29.5, [0.80, 0.80, 0.78])
    # science lab benches
    for xc in (-44.0, -38.0):
        for zc in (-25.0, -21.0):
            b.thing_c("lab_bench", xc, zc, 3.0, 0.9, 0.0, 1.0, [0.25, 0.28, 0.30])
    # art room tables
    for xc in (-25.0, -17.0):
        for zc in (-25.5, -21.0):
            b.thing_c("art_table", xc, zc, 1.8, 0.9, y, 1.0, [0.70, 0.60, 0.45], "planks")
    # office counter
    b.thing("office_counter", -9.0, -5.0, y, 1.1, -24.0, -23.2, [0.50, 0.40, 0.30], "planks")
    # computer room
    for zc in (-26.0, -22.5, -19.5):
        b.thing("computer_desks", 6.5, 17.5, 0.0, 1.0, zc - 0.35, zc + 0.35, [0.40, 0.40, 0.44])

    # the locked storeroom: patrol points inside go to the corridor in front of it
    b.area(-5.85, -0.15, -0.1, H, 16.65, 29.5, [-3.0, 0.0, 14.5])

    # lights
    for x in (-40.0, -20.0, 0.0, 20.0, 38.0):
        b.light(x, 3.2, 0.0, WARM, 16, 1.0)
    for x in (-30.0, 5.0):
        b.light(x, 3.2, 14.5, WARM, 16, 0.9)
        b.light(x, 3.2, -14.5, WARM, 16, 0.9)
    b.light(-47.5, 3.2, 8.0, WARM, 12, 0.8)
    b.light(0.0, 3.2, -7.5, WARM, 10, 0.8)
    for (x0, x1) in classrooms:
        for zc in (7.5, -7.5):
            if (x0, zc) in ((-31.0, -7.5), (2.0, 7.5)):
                continue
            b.light((x0 + x1) / 2, 3.1, zc, WARM, 11, 0.8)
    b.light(28.0, 3.2, 16.0, WARM, 18, 1.1)
    b.light(42.0, 3.2, 16.0, WARM, 18, 1.1)
    b.light(28.0, 3.2, -16.0, WARM, 18, 1.0)
    b.light(42.0, 3.2, -16.0, WARM, 18, 1.0)
    b.light(-37.0, 3.2, 23.0, WARM, 14, 0.8)
    b.light(10.0, 3.2, 23.0, WARM, 14, 0.8)
    b.light(-40.0, 3.2, -23.0, WARM, 14, 0.8)

    # markers
    b.start = ([-47.5, 0.0, 0.0], 90)
    b.ally = [35.0, 0.02, 16.0]
    for x, z in ((-15.0, 21.5), (10.0, 26.5), (30.0, 20.0), (45.0, 10.0), (30.0, -17.0),
                 (45.0, -17.0), (0.0, -8.0), (-21.0, -23.0), (12.0, -21.0), (35.0, 0.0),
                 (-10.0, 14.5), (-41.0, -23.0)):
        b.bot(x, z)
    coin_rooms = [((-45.5, "n"), 0), ((-31.0, "s"), 1), ((-16.5, "n"), 0), ((2.0, "s"), 0),
                  ((11.0, "n"), 0), ((-45.5, "s"), 1), ((11.0, "s"), 0)]
    for key, k in coin_rooms:
        x, z = aisle[key][k]
        b.coin(x, z)
    for x, z in ((-47.5, 12.0), (-47.5, -12.0), (-20.0, 0.0), (8.0, 0.0), (0.0, 7.5),
                 (-35.0, 14.5), (14.0, -14.5), (-42.0, 27.0), (-9.0, 20.0), (8.0, 20.0),
                 (-21.0, -19.0), (-2.0, -27.0), (25.0, 8.0), (46.0, 26.0), (34.0, -27.5),
                 (47.0, -5.0)):
        b.coin(x, z)
    return b


# =============================================================================================
# BackDoor: the maze of yellow rooms


def farthest(points, count, first):
    """Farthest-point picking: spreads `count` of `points`, starting with `first`."""
    chosen = [first]
    rest = [p for p in points if p != first]
    while rest and len(chosen) < count:
        best = max(rest, key=lambda p: (min(math.dist(p[1], c[1]) for c in chosen), p[0]))
        chosen.append(best)
        rest.remove(best)
    return chosen


def build_backdoor():
    b = Builder("BackDoor", 1)
    b.bounds = ((-40.0, -40.0), (40.0, 40.0))
    H = 3.0
    T = 0.3
    rng = Rng(0x5EED1)
    PAPER = [0.85, 0.78, 0.42]
    PILLAR = [0.80, 0.73, 0.40]
    CARPET = [0.60, 0.55, 0.35]
    SICK = [1.0, 0.93, 0.58]
    b.ambient = [0.46, 0.43, 0.26]
    b.fog = {"color": [0.42, 0.39, 0.22], "start": 6, "end": 38}

    b.surface("floor", -40, 40, -0.5, 0.0, -40, 40, CARPET, "carpet")
    b.surface("ceiling", -40, 40, H, H + 0.2, -40, 40, [0.80, 0.76, 0.56], "tiles")

    def paper():
        return [min(1.0, max(0.0, c + rng.uniform(-0.025, 0.025))) for c in PAPER]

    b.wall_x("outer_n", 39.75, -40, 40, t=0.5, y1=H, ext=(False, False), color=PAPER,
             texture="wallpaper", lintel=None)
    b.wall_x("outer_s", -39.75, -40, 40, t=0.5, y1=H, ext=(False, False), color=PAPER,
             texture="wallpaper", lintel=None)
    b.wall_z("outer_w", -39.75, -39.5, 39.5, t=0.5, y1=H, ext=(False, False), color=PAPER,
             texture="wallpaper", lintel=None)
    b.wall_z("outer_e", 39.75, -39.5, 39.5, t=0.5, y1=H, ext=(False, False), color=PAPER,
             texture="wallpaper", lintel=None)

    # an irregular grid of rooms: cell (i, j) spans xs[i]..xs[i+1], zs[j]..zs[j+1]
    xs = [-39.5, -29.5, -20.5, -10.0, 0.0, 9.5, 19.0, 29.5, 39.5]
    zs = [-39.5, -30.5, -20.0, -10.5, -1.0, 9.0, 18.5, 29.0, 39.5]
    n = 8
    sealed = [(6, 2), (1, 5)]          # closed rooms: their floor is a special area
    start_cell, ally_cell = (0, 0), (3, 4)

    def nbrs(c):
        i, j = c
        for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if 0 <= i + di < n and 0 <= j + dj < n:
                yield (i + di, j + dj)

    def edge(a, c):
        return (min(a, c), max(a, c))

    # a spanning tree over the open rooms keeps everything connected
    tree = set()
    seen = {start_cell}
    stack = [start_cell]
    while stack:
        c = stack[-1]
        options = [m for m in nbrs(c) if m not in seen and m not in sealed]
        if not options:
            stack.pop()
            continue
        m = rng.choice(options)
        tree.add(edge(c, m))
        seen.add(m)
        stack.append(m)

    # every shared side of two rooms: ('x', line index, cell index along the line)
    segments = []
    for a in range(1, n):
        for j in range(n):
            segments.append(("v", a, j, edge((a - 1, j), (a, j))))
    for bb in range(1, n):
        for i in range(n):
            segments.append(("h", bb, i, edge((i, bb - 1), (i, bb))))
    kinds = {}
    doors_left = 2
    for seg in segments:
        e = seg[3]
        if e[0] in sealed or e[1] in sealed:
            kinds[seg] = "solid"
        elif e in tree:
            kinds[seg] = rng.weighted([("open", 3), ("gap", 4), ("stub", 1.5), ("island", 1.5),
                                       ("gaps", 1)])
        else:
            kinds[seg] = rng.weighted([("solid", 3.5), ("gap", 3), ("open", 1.5), ("stub", 1),
                                       ("island", 1), ("gaps", 1), ("door", 0.6)])
            if kinds[seg] == "door":
                if doors_left == 0 or start_cell in e or ally_cell in e:
                    kinds[seg] = "gap"
                else:
                    doors_left -= 1

    lines = {}
    door_spots = []
    for seg in segments:
        axis, line, k, _ = seg
        if axis == "v":
            p0, p1 = zs[k], zs[k + 1]
        else:
            p0, p1 = xs[k], xs[k + 1]
        length = p1 - p0
        kind = kinds[seg]
        iv = []
        if kind == "solid":
            iv = [(p0, p1, True, True)]
        elif kind in ("gap", "door"):
            g = 2.5 if kind == "door" else rng.grid(2.2, 3.4)
            c = rng.grid(p0 + 1.2 + g / 2, p1 - 1.2 - g / 2)
            iv = [(p0, c - g / 2, True, False), (c + g / 2, p1, False, True)]
            if kind == "door":
                door_spots.append((axis, line, c))
        elif kind == "stub":
            w = min(rng.grid(0.35 * length, 0.6 * length), length - 2.4)
            iv = [(p0, p0 + w, True, False)] if rng.below(2) else [(p1 - w, p1, False, True)]
        elif kind == "island":
            a0, a1 = rng.grid(2.4, 3.2), rng.grid(2.4, 3.2)
            iv = [(p0 + a0, p1 - a1, False, False)]
        elif kind == "gaps":
            g1, g2 = rng.grid(2.2, 2.6), rng.grid(2.2, 2.6)
            e1 = rng.grid(1.2, 1.8)
            e2 = rng.grid(1.2, 1.8)
            m0 = p0 + e1 + g1
            m1 = p1 - e2 - g2
            iv = [(p0, p0 + e1, True, False), (m0, m1, False, False), (p1 - e2, p1, False, True)]
        lines.setdefault((axis, line), []).extend(iv)

    for (axis, line), iv in sorted(lines.items()):
        iv.sort()
        runs = []
        for s0, s1, a0, a1 in iv:
            if runs and abs(runs[-1][1] - s0) < 1e-6 and runs[-1][3] and a0:
                runs[-1] = (runs[-1][0], s1, runs[-1][2], a1)
            else:
                runs.append((s0, s1, a0, a1))
        for s0, s1, a0, a1 in runs:
            if axis == "v":
                b.wall_z("wall", xs[line], s0, s1, t=T, y1=H, ext=(a0, a1), color=paper(),
                         texture="wallpaper", lintel=None)
            else:
                b.wall_x("wall", zs[line], s0, s1, t=T, y1=H, ext=(a0, a1), color=paper(),
                         texture="wallpaper", lintel=None)
    for axis, line, c in door_spots:
        if axis == "v":
            b.door(xs[line], 0.0, c, 90, 2.5)
        else:
            b.door(c, 0.0, zs[line], 0, 2.5)

    # pillars, and the free spots of each room for markers and lights
    free = {}
    for i in range(n):
        for j in range(n):
            if (i, j) in sealed:
                continue
            x0, x1, z0, z1 = xs[i], xs[i + 1], zs[j], zs[j + 1]
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            pattern = rng.weighted([("none", 2.5), ("one", 2.5), ("pair", 2.5), ("four", 2),
                                    ("screen", 1.5)])
            if (i, j) == ally_cell:
                pattern = "none"
            screen = None
            if pattern == "screen":
                # a free-standing stretch of wall across the middle of the room
                length = rng.grid(3.5, 5.0)
                if rng.below(2):
                    b.wall_x("wall", cz, cx - length / 2, cx + length / 2, t=T, y1=H,
                             ext=(False, False), color=paper(), texture="wallpaper", lintel=None)
                    screen = ("x", length)
                else:
                    b.wall_z("wall", cx, cz - length / 2, cz + length / 2, t=T, y1=H,
                             ext=(False, False), color=paper(), texture="wallpaper", lintel=None)
                    screen = ("z", length)
            if pattern == "one":
                spots = [(cx, cz)]
            elif pattern == "pair":
                if x1 - x0 >= z1 - z0:
                    spots = [(cx - 2.0, cz), (cx + 2.0, cz)]
                else:
                    spots = [(cx, cz - 2.0), (cx, cz + 2.0)]
            elif pattern == "four":
                spots = [(cx + dx, cz + dz) for dx in (-2.0, 2.0) for dz in (-2.0, 2.0)]
            else:
                spots = []
            for px, pz in spots:
                b.pillar("pillar", px, pz, 1.0, 0.0, H, PILLAR, "wallpaper")
            cand = [(cx, cz)] + [(cx + dx, cz + dz) for dx, dz in
                                 ((2.5, 0), (-2.5, 0), (0, 2.5), (0, -2.5), (2.5, 2.5),
                                  (-2.5, -2.5), (2.5, -2.5), (-2.5, 2.5))]
            ok = []
            for px, pz in cand:
                if not all(max(abs(px - sx), abs(pz - sz)) >= 1.6 for sx, sz in spots):
                    continue
                if screen is not None:
                    along, across = (px - cx, pz - cz) if screen[0] == "x" else (pz - cz, px - cx)
                    if abs(across) < 1.6 and abs(along) < screen[1] / 2 + 1.6:
                        continue
                ok.append((px, pz))
            free[(i, j)] = ok

    centers = {c: ((xs[c[0]] + xs[c[0] + 1]) / 2, (zs[c[1]] + zs[c[1] + 1]) / 2)
               for c in free}
    sx, sz = free[start_cell][0]
    b.start = ([sx, 0.0, sz], 45)
    ax, az = free[ally_cell][0]
    b.ally = [ax, 0.0, az]
    used = {start_cell: 1, ally_cell: 1}

    def take(c):
        k = used.get(c, 0)
        used[c] = k + 1
        return free[c][k % len(free[c])]

    far = [(c, centers[c]) for c in sorted(free)
           if math.dist(centers[c], (sx, sz)) >= 26 and c != ally_cell]
    first = max(far, key=lambda p: (math.dist(p[1], (sx, sz)), p[0]))
    for c, _ in farthest(far, 11, first):
        x, z = take(c)
        b.bot(x, z)
    pool = [(c, centers[c]) for c in sorted(free) if c != start_cell]
    for c, _ in farthest(pool, 22, (ally_cell, centers[ally_cell])):
        if c == ally_cell:
            continue
        x, z = take(c)
        b.coin(x, z)
    for c, _ in farthest(pool, 26, ((4, 3), centers[(4, 3)])):
        x, z = free[c][-1]
        b.light(x, 2.7, z, SICK, 13, 0.9)
    b.light(sx, 2.7, sz + 0.5, SICK, 13, 0.9)

    # the closed rooms: patrol points there go to the room beside them
    for (i, j) in sealed:
        side = (i, j - 1) if (i, j - 1) in free else (i, j + 1)
        rx, rz = free[side][-1]
        b.area(xs[i] + 0.15, xs[i + 1] - 0.15, -0.1, H, zs[j] + 0.15, zs[j + 1] - 0.15,
               [rx, 0.0, rz])
    return b


# =============================================================================================
# OldSchool: two storeys, stairs at both ends


def build_oldschool():
    b = Builder("OldSchool", 2)
    b.bounds = ((-35.0, -25.0), (35.0, 25.0))
    GH = 3.7          # ground-floor walls reach the underside of the slab
    SY = 4.0          # the upper floor's walking height (top of the slab)
    UH = SY + 3.5     # top of the upper walls
    b.multi, b.second = True, SY
    PLASTER = [0.84, 0.78, 0.64]
    OUTER = [0.55, 0.34, 0.27]
    TILE = [0.58, 0.54, 0.47]
    PLANK = [0.50, 0.36, 0.22]
    SLAB = [0.47, 0.34, 0.21]
    CARPET = [0.42, 0.24, 0.22]
    WOOD = [0.36, 0.25, 0.15]
    DESK = [0.52, 0.38, 0.24]
    LOCKER = [0.40, 0.50, 0.42]
    STAIR = [0.42, 0.30, 0.20]
    WARM = [1.0, 0.85, 0.60]
    b.ambient = [0.38, 0.34, 0.30]
    b.fog = {"color": [0.20, 0.17, 0.14], "start": 15, "end": 65}

    b.surface("floor", -35, 35, -0.5, 0.0, -25, 25, TILE, "tiles")
    # the upper floor's slab, open over both flights of stairs
    for nm, x0, x1, z0, z1 in (("slab_gallery", -35, 35, 3, 7), ("slab_north", -35, 35, 15, 25),
                               ("slab_middle", -31.5, 31.5, 7, 15),
                               ("slab_edge_w", -35, -34.5, 7, 15),
                               ("slab_edge_e", 34.5, 35, 7, 15)):
        b.surface(nm, x0, x1, GH, SY, z0, z1, SLAB, "planks")

    def gx(name, z, x0, x1, gaps=(), **kw):
        kw.setdefault("color", PLASTER)
        kw.setdefault("texture", "concrete")
        b.wall_x(name, z, x0, x1, gaps, y1=GH, **kw)

    def gz(name, x, z0, z1, gaps=(), **kw):
        kw.setdefault("color", PLASTER)
        kw.setdefault("texture", "concrete")
        b.wall_z(name, x, z0, z1, gaps, y1=GH, **kw)

    def ux(name, z, x0, x1, gaps=(), **kw):
        kw.setdefault("color", PLASTER)
        kw.setdefault("texture", "wallpaper")
        b.wall_x(name, z, x0, x1, gaps, y0=SY, y1=UH, **kw)

    def uz(name, x, z0, z1, gaps=(), **kw):
        kw.setdefault("color", PLASTER)
        kw.setdefault("texture", "wallpaper")
        b.wall_z(name, x, z0, z1, gaps, y0=SY, y1=UH, **kw)

    # ground floor: outer walls
    brick = {"t": 0.5, "ext": (False, False), "color": OUTER, "texture": "brick"}
    gx("outer_n", 24.75, -35, 35, **brick)
    gx("outer_s", -24.75, -35, 35, **brick)
    gz("outer_w", -34.75, -24.5, 24.5, **brick)
    gz("outer_e", 34.75, -24.5, 24.5, **brick)
    # upper floor: outer walls on the slab; the south edge is a railing over the hall
    ux("up_outer_n", 24.75, -35, 35, **brick)
    uz("up_outer_w", -34.75, 3.0, 24.5, **brick)
    uz("up_outer_e", 34.75, 3.0, 24.5, **brick)

    D = 2.5
    # ground floor: the north corridor (under the gallery) and the rooms north of it
    gx("hall_n", 3.15, -34.5, 34.5, [(-28.0, D), (-12.0, 3.0), (12.0, 3.0), (28.0, D)])
    gx("ncorr_n", 7.15, -31.5, 31.5, [(-22.0, D), (-9.0, D), (9.0, D), (22.0, D)],
       ext=(False, False))
    for x in (-18.0, 0.0, 18.0):
        gz("nroom_div", x, 7.15, 24.5, [(20.0, D)])
    # the hall and the rooms beside it
    for x in (-22.0, 22.0):
        gz("hall_side", x, -9.0, 3.15, [(-3.0, D)])
    gx("hall_s", -9.0, -34.5, 34.5, [(-28.0, D), (-12.0, 3.0), (12.0, 3.0), (28.0, D)])
    # the south corridor and the classrooms on the south wall
    south = [(-34.5, -21.0), (-21.0, -7.0), (-7.0, 7.0), (7.0, 21.0), (21.0, 34.5)]
    sgaps = []
    for x0, x1 in south:
        sgaps += [(x0 + 3.5, D), (x1 - 3.5, D)]
    gx("scorr_s", -13.0, -34.5, 34.5, sgaps)
    for x in (-21.0, -7.0, 7.0, 21.0):
        gz("class_div", x, -24.5, -13.0)

    # upper floor: a corridor along the gallery, four rooms, a stair room at each end
    ux("up_rooms_s", 7.15, -27.0, 27.0, [(-17.0, D), (-4.0, D), (17.0, D)])
    uz("up_div", -27.0, 7.15, 24.5, [(19.0, D)])
    uz("up_div", -13.5, 7.15, 24.5, [(19.0, D)])
    uz("up_div", 0.0, 7.15, 24.5)
    uz("up_div", 13.5, 7.15, 24.5)
    uz("up_div", 27.0, 7.15, 24.5, [(19.0, D)])

    # stairs: up from the north corridor, 16 steps of 0.25 m rise and 0.5 m run
    b.ramp("stairs_west", [-33.0, 0.0, 7.0], [-33.0, SY, 15.0], 3.0, 16, STAIR)
    b.ramp("stairs_east", [33.0, 0.0, 7.0], [33.0, SY, 15.0], 3.0, 16, STAIR)
    rail = [0.34, 0.24, 0.15]
    b.thing("gallery_railing", -34.5, 34.5, SY, SY + 1.1, 3.0, 3.3, rail, "planks")
    for sgn in (-1, 1):
        xa, xb = sorted((sgn * 31.5, sgn * 31.2))
        b.thing("stairwell_railing", xa, xb, SY, SY + 1.1, 7.0, 15.0, rail, "planks")
        xa, xb = sorted((sgn * 34.5, sgn * 31.2))
        b.thing("stairwell_railing", xa, xb, SY, SY + 1.1, 6.7, 7.0, rail, "planks")

    # doors: a classroom with two doorways, the hall's west entrance, an upstairs classroom
    b.door(-3.5, 0.0, -13.0, 0, D)
    b.door(-12.0, 0.0, 3.15, 0, 3.0)
    b.door(-17.0, SY, 7.15, 0, D)

    # floors of the rooms
    y = 0.02
    for x0, x1 in south:
        b.surface("class_floor", x0 + 0.15 if x0 > -34.5 else x0, x1 - 0.15 if x1 < 34.5 else x1,
                  0.0, y, -24.5, -13.15, PLANK, "planks")
    b.surface("class_floor", -17.85, -0.15, 0.0, y, 7.3, 24.5, PLANK, "planks")
    b.surface("class_floor", 0.15, 17.85, 0.0, y, 7.3, 24.5, PLANK, "planks")
    b.surface("library_floor", -34.5, -22.15, 0.0, y, -8.85, 3.0, CARPET, "carpet")

    aisles = {}
    # south classrooms: two rows of three desks, the teacher's desk by the outer wall
    for x0, x1 in south:
        ix0 = x0 + 0.15 if x0 > -34.5 else x0
        ix1 = x1 - 0.15 if x1 < 34.5 else x1
        _, _, pts = desk_grid(b, "desk", ix0, ix1, -21.5, -13.15, y, 3, 2, 1.6, 0.7, DESK)
        b.thing_c("teacher_desk", (ix0 + ix1) / 2, -22.5, 1.6, 0.8, y, 1.0, WOOD, "planks")
        aisles[("s", x0)] = pts
    # the two middle rooms on the ground floor north side
    for x0, x1 in ((-17.85, -0.15), (0.15, 17.85)):
        _, _, pts = desk_grid(b, "desk", x0, x1, 7.3, 21.0, y, 4, 3, 1.8, 0.7, DESK)
        b.thing_c("teacher_desk", (x0 + x1) / 2, 22.5, 1.6, 0.8, y, 1.0, WOOD, "planks")
        aisles[("n", x0)] = pts
    # north-west room (the west stairs rise along its wall): a music room
    b.thing_c("piano", -24.0, 24.15, 1.6, 0.7, 0.0, 1.3, [0.10, 0.08, 0.08])
    b.thing_c("bench", -24.0, 12.0, 3.0, 0.8, 0.0, 1.0, WOOD, "planks")
    # north-east room: a laboratory
    for zc in (12.0, 18.0):
        b.thing_c("lab_bench", 25.0, zc, 3.0, 0.9, 0.0, 1.0, [0.25, 0.28, 0.30])
    # library shelves and canteen tables
    for zc in (-5.0, -1.0):
        b.thing("bookshelf", -32.0, -25.0, y, 2.2, zc - 0.25, zc + 0.25, WOOD, "planks")
    for xc in (26.0, 31.0):
        for zc in (-6.5, -3.0, 0.5):
            b.thing_c("canteen_table", xc, zc, 3.0, 0.9, 0.0, 1.0, [0.62, 0.56, 0.46])
    # columns in the hall
    for xc in (-8.0, 8.0):
        for zc in (-6.0, 0.0):
            b.pillar("pillar_hall", xc, zc, 0.5, 0.0, GH, PLASTER, "concrete")
    # lockers along the corridors, flush with the walls
    for xc in (-27.5, -15.5, 0.0, 15.5, 27.5):
        b.thing("lockers", xc - 1.5, xc + 1.5, 0.0, 1.9, 6.5, 7.0, LOCKER)
    for xc in (-20.0, -4.5, 4.5, 20.0):
        b.thing("lockers", xc - 1.5, xc + 1.5, 0.0, 1.9, -9.65, -9.15, LOCKER)

    # upper rooms
    for x0, x1 in ((-26.85, -13.65), (-13.35, -0.15), (13.65, 26.85)):
        _, _, pts = desk_grid(b, "desk", x0, x1, 7.3, 21.0, SY, 3, 3, 1.6, 0.7, DESK)
        b.thing_c("teacher_desk", (x0 + x1) / 2, 22.5, 1.6, 0.8, SY, 1.0, WOOD, "planks")
        aisles[("u", x0)] = pts
    # the locked room upstairs, full of old furniture
    b.thing("stacked_desks", 0.15, 1.15, SY, SY + 1.6, 20.0, 24.5, DESK, "planks")
    b.thing("stacked_desks", 12.35, 13.35, SY, SY + 1.6, 9.0, 16.0, DESK, "planks")
    b.area(0.15, 13.35, SY - 0.1, UH, 7.3, 24.5, [6.75, SY, 5.15])
    for xc in (-22.0, 4.0, 10.0, 22.0):
        b.thing("lockers", xc - 1.5, xc + 1.5, SY, SY + 1.9, 6.5, 7.0, LOCKER)

    # lights
    for x in (-20.0, 5.0, 25.0):
        b.light(x, 3.3, 5.15, WARM, 14, 0.9)
    for x in (-20.0, 10.0):
        b.light(x, 3.3, -11.0, WARM, 16, 0.9)
    for x in (-12.0, 12.0):
        b.light(x, 3.4, -3.0, WARM, 16, 1.0)
    b.light(-28.0, 3.3, -3.0, WARM, 12, 0.8)
    b.light(28.0, 3.3, -1.25, WARM, 12, 0.8)
    for x0, x1 in south:
        b.light((x0 + x1) / 2, 3.3, -19.0, WARM, 12, 0.8)
    for x, z in ((-25.0, 18.0), (-9.0, 16.0), (9.0, 16.0), (25.0, 15.0)):
        b.light(x, 3.3, z, WARM, 13, 0.8)
    for x in (-15.0, 15.0):
        b.light(x, 7.0, 5.15, WARM, 16, 0.9)
    for x in (-20.25, -6.75, 20.25):
        b.light(x, 7.0, 15.0, WARM, 13, 0.8)
    b.light(-31.0, 7.0, 19.5, WARM, 12, 0.8)
    b.light(31.0, 7.0, 19.5, WARM, 12, 0.8)

    # markers
    b.start = ([-30.0, 0.0, -11.0], 90)
    b.ally = [0.0, 0.0, -3.0]
    b.bot(*aisles[("s", 7.0)][3])
    b.bot(*aisles[("s", 21.0)][1])
    b.bot(*aisles[("s", -7.0)][2])
    b.bot(28.5, -1.25)
    b.bot(10.0, -3.0)
    b.bot(*aisles[("n", -17.85)][4])
    b.bot(30.0, 21.0)
    b.bot(-26.0, 20.5)
    b.bot(*aisles[("u", -26.85)][2], SY)
    b.bot(*aisles[("u", -13.35)][3], SY)
    b.bot(*aisles[("u", 13.65)][4], SY)
    b.bot(-30.5, 21.0, SY)
    b.bot(30.5, 21.0, SY)
    for key, k in ((("s", -34.5), 2), (("s", -21.0), 1), (("s", -7.0), 0), (("s", 21.0), 3),
                   (("n", 0.15), 4), (("n", -17.85), 7)):
        b.coin(*aisles[key][k])
    for x, z in ((-28.5, -3.0), (-12.0, 5.0), (0.0, -11.0), (25.0, -11.0), (-15.0, -6.0),
                 (15.0, 0.0), (-24.0, 9.5), (25.0, 21.5), (32.5, -4.75), (-31.0, 21.5)):
        b.coin(x, z)
    for x, z in ((-20.0, 5.15), (20.0, 5.15), (-31.0, 5.1)):
        b.coin(x, z, SY)
    for key, k in ((("u", -26.85), 3), (("u", -13.35), 0), (("u", 13.65), 1)):
        b.coin(*aisles[key][k], SY)
    b.coin(-29.0, 22.5, SY)
    b.coin(29.0, 17.0, SY)
    return b


# =============================================================================================


def write(builder, out_dir):
    data = builder.level()
    path = os.path.join(out_dir, builder.name + ".json")
    text = dumps(data)
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text)
    print(f"wrote {path}: {len(data['boxes'])} boxes, {len(data['ramps'])} stairs, "
          f"{len(data['lights'])} lights, {len(data['botSpawnPoints'])} bot spawns, "
          f"{len(data['coinSpawnPoints'])} coins, {len(data['doors'])} doors")


def main(argv=None):
    ap = argparse.ArgumentParser(description="Write the level files.")
    ap.add_argument("--out", default=DEFAULT_OUT, help="output folder (default assets/levels)")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for build in (build_map3, build_backdoor, build_oldschool):
        write(build(), args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
