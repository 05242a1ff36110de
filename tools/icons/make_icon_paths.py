#!/usr/bin/env python3
"""Draws the editor's icon set and writes each icon as a JUCE binary path
(the format Path::loadPathFromStream reads) into resources/icons/.

Every icon is drawn as filled outlines under the non-zero winding rule: solid
parts run clockwise, holes run anticlockwise. After drawing, each icon is
mapped onto its design box so that its bounds (control points included, as
JUCE measures them) have the aspect ratio its users lay out for.

Usage: make_icon_paths.py [output-folder]   (default: <repo>/resources/icons)
"""

import math
import os
import struct
import sys

# ---------------------------------------------------------------------------
# Contours: a start point and a list of segments ('l', p) or ('b', c1, c2, p).


class Contour:
    def __init__(self, start):
        self.start = start
        self.segs = []

    def line(self, p):
        self.segs.append(('l', p))
        return self

    def cubic(self, c1, c2, p):
        self.segs.append(('b', c1, c2, p))
        return self

    def end_point(self):
        return self.segs[-1][-1] if self.segs else self.start

    def reversed(self):
        pts = [self.start] + [s[-1] for s in self.segs]
        r = Contour(pts[-1])
        for i in range(len(self.segs) - 1, -1, -1):
            s = self.segs[i]
            target = pts[i]
            if s[0] == 'l':
                r.line(target)
            else:
                r.cubic(s[2], s[1], target)
        return r

    def flattened(self, steps=16):
        out = [self.start]
        cur = self.start
        for s in self.segs:
            if s[0] == 'l':
                out.append(s[1])
            else:
                c1, c2, p = s[1], s[2], s[3]
                for k in range(1, steps + 1):
                    t = k / steps
                    u = 1 - t
                    out.append((u * u * u * cur[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * p[0],
                                u * u * u * cur[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * p[1]))
            cur = s[-1]
        return out

    def area(self):
        # positive = clockwise on screen (y grows downwards)
        pts = self.flattened()
        a = 0.0
        for i in range(len(pts)):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % len(pts)]
            a += x0 * y1 - x1 * y0
        return a / 2

    def points(self):
        yield self.start
        for s in self.segs:
            for p in s[1:]:
                yield p

    def mapped(self, f):
        c = Contour(f(self.start))
        for s in self.segs:
            c.segs.append((s[0],) + tuple(f(p) for p in s[1:]))
        return c


def solid(c):
    return c if c.area() > 0 else c.reversed()


def hole(c):
    return c if c.area() < 0 else c.reversed()


def polygon(pts):
    c = Contour(pts[0])
    for p in pts[1:]:
        c.line(p)
    return c


def arc_segments(c, cx, cy, r, a0, a1):
    """Appends cubic segments following a circle from angle a0 to a1 (radians,
    0 = three o'clock, growing clockwise on screen). The arc is split at the
    quarter angles so that no control point lies outside the circle's box."""
    q = math.pi / 2
    cuts = [a0]
    if a1 > a0:
        k = math.floor(a0 / q + 1e-9) + 1
        while k * q < a1 - 1e-9:
            cuts.append(k * q)
            k += 1
    else:
        k = math.ceil(a0 / q - 1e-9) - 1
        while k * q > a1 + 1e-9:
            cuts.append(k * q)
            k -= 1
    cuts.append(a1)
    for t0, t1 in zip(cuts[:-1], cuts[1:]):
        step = t1 - t0
        k = 4.0 / 3.0 * math.tan(step / 4)
        p0 = (cx + r * math.cos(t0), cy + r * math.sin(t0))
        p1 = (cx + r * math.cos(t1), cy + r * math.sin(t1))
        c1 = (p0[0] - k * r * math.sin(t0), p0[1] + k * r * math.cos(t0))
        c2 = (p1[0] + k * r * math.sin(t1), p1[1] - k * r * math.cos(t1))
        c.cubic(c1, c2, p1)
    return c


def circle(cx, cy, r):
    c = Contour((cx + r, cy))
    return arc_segments(c, cx, cy, r, 0.0, 2 * math.pi)


def rounded_rect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    if r <= 0:
        return polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])
    c = Contour((x + r, y))
    c.line((x + w - r, y))
    arc_segments(c, x + w - r, y + r, r, -math.pi / 2, 0)
    c.line((x + w, y + h - r))
    arc_segments(c, x + w - r, y + h - r, r, 0, math.pi / 2)
    c.line((x + r, y + h))
    arc_segments(c, x + r, y + h - r, r, math.pi / 2, math.pi)
    c.line((x, y + r))
    arc_segments(c, x + r, y + r, r, math.pi, 1.5 * math.pi)
    return c


def band_arc(cx, cy, r_out, r_in, a0, a1, round_ends=True):
    """A thick circular arc from a0 to a1 (a1 > a0), optionally with round caps."""
    c = Contour((cx + r_out * math.cos(a0), cy + r_out * math.sin(a0)))
    arc_segments(c, cx, cy, r_out, a0, a1)
    mid = (r_out + r_in) / 2
    cap = (r_out - r_in) / 2
    if round_ends:
        arc_segments(c, cx + mid * math.cos(a1), cy + mid * math.sin(a1), cap, a1, a1 + math.pi)
    else:
        c.line((cx + r_in * math.cos(a1), cy + r_in * math.sin(a1)))
    arc_segments(c, cx, cy, r_in, a1, a0)
    if round_ends:
        arc_segments(c, cx + mid * math.cos(a0), cy + mid * math.sin(a0), cap, a0 + math.pi, a0 + 2 * math.pi)
    return c


def capsule(p0, p1, width):
    """A straight stroke from p0 to p1 with round caps."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    ang = math.atan2(dy, dx)
    r = width / 2
    nx, ny = math.cos(ang + math.pi / 2), math.sin(ang + math.pi / 2)
    c = Contour((p0[0] - r * nx, p0[1] - r * ny))
    c.line((p1[0] - r * nx, p1[1] - r * ny))
    arc_segments(c, p1[0], p1[1], r, ang - math.pi / 2, ang + math.pi / 2)
    c.line((p0[0] + r * nx, p0[1] + r * ny))
    arc_segments(c, p0[0], p0[1], r, ang + math.pi / 2, ang + 1.5 * math.pi)
    return c


def rotated(c, angle, centre):
    ca, sa = math.cos(angle), math.sin(angle)
    cx, cy = centre

    def f(p):
        x, y = p[0] - cx, p[1] - cy
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)
    return c.mapped(f)


def mirrored_x(c, axis):
    return c.mapped(lambda p: (2 * axis - p[0], p[1]))


# ---------------------------------------------------------------------------
# The icons. Each function returns a list of contours, drawn in a box of
# roughly the final aspect ratio; solid() and hole() fix the winding.


def icon_sync():
    # metronome: a tapering case with a hollow face, a foot and a swung pendulum
    out = []
    w, h = 36.0, 64.0
    case = polygon([(10.0, 0.0), (26.0, 0.0), (w, 56.0), (0.0, 56.0)])
    out.append(solid(case))
    out.append(hole(polygon([(12.5, 4.0), (23.5, 4.0), (31.0, 46.0), (5.0, 46.0)])))
    out.append(solid(rounded_rect(0.0, 58.0, w, 6.0, 1.5)))
    # pendulum: rod from the pivot up and to the right, with a sliding weight
    pivot = (18.0, 42.0)
    tip = (27.5, 8.0)
    out.append(solid(capsule(pivot, tip, 2.6)))
    wc = (22.6, 25.5)
    weight = rotated(rounded_rect(wc[0] - 4.0, wc[1] - 3.0, 8.0, 6.0, 1.2),
                     math.atan2(tip[1] - pivot[1], tip[0] - pivot[0]) + math.pi / 2, wc)
    out.append(solid(weight))
    out.append(solid(circle(pivot[0], pivot[1], 2.6)))
    return out


def icon_ping_pong():
    # table-tennis bat: round blade, handle to the lower left, a ball at the top right
    out = []
    blade_c, blade_r = (300.0, 200.0), 200.0
    out.append(solid(circle(blade_c[0], blade_c[1], blade_r)))
    # handle: a rounded bar at 45 degrees from the blade's rim towards the corner
    out.append(solid(capsule((175.0, 337.0), (40.0, 472.0), 78.0)))
    out.append(solid(capsule((190.0, 322.0), (130.0, 382.0), 110.0)))
    out.append(solid(circle(455.0, 452.0, 57.0)))
    # a light band across the blade's face
    out.append(hole(band_arc(blade_c[0], blade_c[1], 150.0, 120.0, -2.6, -0.6)))
    return out


def icon_unlink():
    # broken chain: two stadium-shaped links on a diagonal with a gap, and spark strokes
    out = []

    def link(cx, cy):
        length, width, thick = 760.0, 400.0, 120.0
        outer = rounded_rect(cx - length / 2, cy - width / 2, length, width, width / 2)
        inner = rounded_rect(cx - length / 2 + thick, cy - width / 2 + thick,
                             length - 2 * thick, width - 2 * thick, width / 2 - thick)
        return [rotated(solid(outer), -math.pi / 4, (cx, cy)),
                rotated(hole(inner), -math.pi / 4, (cx, cy))]
    out += link(455.0, 1209.0)
    out += link(1209.0, 455.0)
    # three short strokes in each of the free corners
    for a in (-0.35, 0.0, 0.35):
        d = (math.cos(-3 * math.pi / 4 + a), math.sin(-3 * math.pi / 4 + a))
        c = (832.0, 832.0)
        out.append(solid(capsule((c[0] + d[0] * 330, c[1] + d[1] * 330),
                                 (c[0] + d[0] * 560, c[1] + d[1] * 560), 70.0)))
        out.append(solid(capsule((c[0] - d[0] * 330, c[1] - d[1] * 330),
                                 (c[0] - d[0] * 560, c[1] - d[1] * 560), 70.0)))
    return out


def icon_tape():
    # cassette: rounded shell, label window with two reels, trapezoid head opening
    out = []
    w, h = 570.0, 385.0
    out.append(solid(rounded_rect(0.0, 0.0, w, h, 34.0)))
    out.append(hole(rounded_rect(58.0, 48.0, w - 116.0, 170.0, 20.0)))
    for cx in (175.0, 395.0):
        out.append(solid(circle(cx, 133.0, 62.0)))
        out.append(hole(circle(cx, 133.0, 30.0)))
        for k in range(6):
            a = k * math.pi / 3
            out.append(solid(capsule((cx + 14 * math.cos(a), 133.0 + 14 * math.sin(a)),
                                     (cx + 26 * math.cos(a), 133.0 + 26 * math.sin(a)), 9.0)))
    # tape between the reels
    out.append(solid(rounded_rect(175.0, 185.0, 220.0, 10.0, 5.0)))
    out.append(hole(polygon([(120.0, h - 22.0), (160.0, 262.0), (410.0, 262.0), (450.0, h - 22.0)])))
    for cx in (190.0, 380.0):
        out.append(solid(circle(cx, 322.0, 17.0)))
    for cx, cy in ((28.0, 28.0), (w - 28.0, 28.0), (28.0, h - 28.0), (w - 28.0, h - 28.0)):
        out.append(hole(circle(cx, cy, 9.0)))
    return out


def icon_buffer_clear():
    # eraser tilted 45 degrees, its tip solid and its body hollow, on a baseline
    out = []
    centre = (262.0, 205.0)
    length, width = 470.0, 210.0
    x0, y0 = centre[0] - length / 2, centre[1] - width / 2
    ang = -math.pi / 4
    body = rounded_rect(x0, y0, length, width, 24.0)
    inner = rounded_rect(x0 + 30.0, y0 + 30.0, length - 60.0, width - 60.0, 8.0)
    tip = polygon([(x0 + 30.0, y0 + 30.0), (x0 + 185.0, y0 + 30.0),
                   (x0 + 185.0, y0 + width - 30.0), (x0 + 30.0, y0 + width - 30.0)])
    out.append(rotated(solid(body), ang, centre))
    out.append(rotated(hole(inner), ang, centre))
    out.append(rotated(solid(tip), ang, centre))
    out.append(solid(rounded_rect(-30.0, 424.0, 552.0, 28.0, 14.0)))
    return out


def icon_sidechain():
    # a plug (left, prongs pointing right) facing a socket (right, slots facing left)
    out = []
    h = 158.0
    mid = h / 2
    # cable into the plug
    out.append(solid(rounded_rect(0.0, mid - 12.0, 70.0, 24.0, 6.0)))
    out.append(solid(rounded_rect(60.0, 18.0, 120.0, h - 36.0, 22.0)))
    out.append(solid(polygon([(170.0, 30.0), (205.0, 45.0), (205.0, h - 45.0), (170.0, h - 30.0)])))
    for y in (mid - 34.0, mid + 20.0):
        out.append(solid(rounded_rect(200.0, y, 62.0, 14.0, 4.0)))
    # socket with two slots
    out.append(solid(rounded_rect(300.0, 0.0, 140.0, h, 26.0)))
    for y in (mid - 36.0, mid + 18.0):
        out.append(hole(rounded_rect(300.0 + 22.0, y, 66.0, 18.0, 5.0)))
    out.append(solid(rounded_rect(430.0, mid - 12.0, 82.0, 24.0, 6.0)))
    return out


def icon_info():
    # small letter i cut out of a filled disc
    out = []
    r = 461.0
    c = (r, r)
    out.append(solid(circle(c[0], c[1], r)))
    out.append(hole(circle(c[0], 250.0, 62.0)))
    out.append(hole(rounded_rect(c[0] - 52.0, 365.0, 104.0, 330.0, 30.0)))
    return out


def icon_undo():
    # thick arc leaving the lower right, passing over the top and ending on the
    # left in an arrowhead that points down
    out = []
    cx, cy, r_out, r_in = 4.3, 3.5, 2.9, 1.9
    out.append(solid(band_arc(cx, cy, r_out, r_in, math.pi, 2.35 * math.pi, round_ends=False)))
    # arrowhead under the left end of the arc
    mid = (r_out + r_in) / 2
    ax = cx - mid
    out.append(solid(polygon([(ax - 1.35, cy - 0.1), (ax + 1.35, cy - 0.1), (ax, cy + 2.5)])))
    # a little wider than round, as the buttons expect
    return [c.mapped(lambda p: (p[0] * 1.1, p[1])) for c in out]


def icon_redo():
    return [solid(mirrored_x(c, 4.0)) for c in icon_undo()]


def icon_menu():
    out = []
    for y in (0.0, 200.0, 400.0):
        out.append(solid(rounded_rect(0.0, y, 700.0, 100.0, 50.0)))
    return out


def chevron(left):
    # a thick chevron 9.8 x 14 pointing left (or right)
    pts = [(9.8, 1.7), (8.1, 0.0), (0.0, 7.0), (8.1, 14.0), (9.8, 12.3), (3.4, 7.0)]
    c = polygon(pts)
    if not left:
        c = mirrored_x(c, 4.9)
    return [solid(c)]


def icon_previous():
    return chevron(True)


def icon_next():
    return chevron(False)


def icon_power():
    # power symbol: an open ring with a bar through its gap
    out = []
    r_out = 243.41
    thick = 62.0
    cx, cy = r_out, 512.0 - r_out
    gap = 0.62
    out.append(solid(band_arc(cx, cy, r_out, r_out - thick,
                              -math.pi / 2 + gap, 1.5 * math.pi - gap)))
    out.append(solid(capsule((cx, thick / 2), (cx, cy - 10.0), thick)))
    return out


def padlock(open_):
    out = []
    w = 700.0
    body_top = 380.0 if not open_ else 430.0
    body_h = 470.0
    out.append(solid(rounded_rect(0.0, body_top, w, body_h, 60.0)))
    # keyhole
    kx, ky = w / 2, body_top + 190.0
    out.append(hole(circle(kx, ky, 58.0)))
    out.append(hole(polygon([(kx - 30.0, ky + 20.0), (kx + 30.0, ky + 20.0), (kx + 44.0, ky + 170.0), (kx - 44.0, ky + 170.0)])))
    # shackle: a U of thickness 80 above the body
    r_out, thick = 250.0, 80.0
    cx = w / 2
    top = 0.0
    cy = top + r_out
    left_leg_bottom = body_top + 30.0
    right_leg_bottom = body_top + 30.0 if not open_ else body_top - 130.0
    s = Contour((cx - r_out, left_leg_bottom))
    s.line((cx - r_out, cy))
    arc_segments(s, cx, cy, r_out, math.pi, 2 * math.pi)
    s.line((cx + r_out, right_leg_bottom))
    s.line((cx + r_out - thick, right_leg_bottom))
    s.line((cx + r_out - thick, cy))
    arc_segments(s, cx, cy, r_out - thick, 2 * math.pi, math.pi)
    s.line((cx - r_out + thick, left_leg_bottom))
    out.append(solid(s))
    return out


def icon_lock_on():
    return padlock(False)


def icon_lock_off():
    return padlock(True)


def icon_randomise():
    # die showing five: a rounded square with five round pips cut out
    out = []
    out.append(solid(rounded_rect(0.0, 0.0, 440.0, 440.0, 70.0)))
    for px, py in ((110, 110), (330, 110), (220, 220), (110, 330), (330, 330)):
        out.append(hole(circle(float(px), float(py), 42.0)))
    return out


def icon_mod_depth():
    # plus sign inside a ring
    out = []
    out.append(solid(circle(7.0, 7.0, 7.0)))
    out.append(hole(circle(7.0, 7.0, 5.8)))
    out.append(solid(rounded_rect(6.3, 3.3, 1.4, 7.4, 0.3)))
    out.append(solid(rounded_rect(3.3, 6.3, 7.4, 1.4, 0.3)))
    return out


# name, drawing, design bounds (left, top, right, bottom)
ICONS = [
    ("sync", icon_sync, (13.86, 0.0, 50.0, 64.0)),
    ("pingpong", icon_ping_pong, (-0.2, -1.17, 512.0, 512.0)),
    ("unlink", icon_unlink, (0.0, 0.0, 1664.0, 1664.0)),
    ("tape", icon_tape, (0.0, 89.81, 569.86, 474.71)),
    ("bufferclear", icon_buffer_clear, (-4.69, 27.31, 516.69, 480.0)),
    ("sidechain", icon_sidechain, (0.0, 99.64, 512.0, 257.67)),
    ("info", icon_info, (0.0, 0.0, 924.0, 922.67)),
    ("undo", icon_undo, (0.0, 0.0, 8.0, 6.0)),
    ("redo", icon_redo, (0.0, 0.0, 8.0, 6.0)),
    ("menu", icon_menu, (0.0, 0.0, 700.0, 500.0)),
    ("previous", icon_previous, (0.0, 0.19, 9.83, 14.2)),
    ("next", icon_next, (0.17, 0.19, 10.02, 14.22)),
    ("power", icon_power, (12.59, 0.0, 499.41, 512.0)),
    ("lockon", icon_lock_on, (0.0, 0.0, 700.0, 850.0)),
    ("lockoff", icon_lock_off, (0.0, 0.0, 700.0, 900.0)),
    ("randomise", icon_randomise, (36.0, 36.0, 476.0, 476.0)),
    ("moddepth", icon_mod_depth, (0.0, 0.0, 14.0, 14.0)),
]


def fit_to_box(contours, box, name):
    xs = [p[0] for c in contours for p in c.points()]
    ys = [p[1] for c in contours for p in c.points()]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    l, t, r, b = box
    sx = (r - l) / (x1 - x0)
    sy = (b - t) / (y1 - y0)
    # the drawing must already have the box's shape: only a hair of stretch is allowed
    if abs(sx / sy - 1.0) > 0.01:
        raise SystemExit("%s: drawing aspect %.4f does not match design box %.4f"
                         % (name, (x1 - x0) / (y1 - y0), (r - l) / (b - t)))
    return [c.mapped(lambda p: (l + (p[0] - x0) * sx, t + (p[1] - y0) * sy)) for c in contours]


def encode(contours):
    out = bytearray(b'n')
    f = lambda v: struct.pack('<f', v)
    for c in contours:
        out += b'm' + f(c.start[0]) + f(c.start[1])
        for s in c.segs:
            if s[0] == 'l':
                out += b'l' + f(s[1][0]) + f(s[1][1])
            else:
                out += b'b' + b''.join(f(v) for p in s[1:] for v in p)
        out += b'c'
    out += b'e'
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    dest = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'resources', 'icons')
    os.makedirs(dest, exist_ok=True)
    for name, draw, box in ICONS:
        data = encode(fit_to_box(draw(), box, name))
        with open(os.path.join(dest, 'icon_%s.path' % name), 'wb') as fh:
            fh.write(data)
        print('%-12s %5d bytes' % (name, len(data)))


if __name__ == '__main__':
    main()
