#!/usr/bin/env python3
"""Draws the pictures that the back-end serves for currencies, store packs and the game book.

The results are committed; run this again after changing a drawing. A shape is a signed distance function with its
bounds, in a space where the picture's centre is (0, 0), its height runs from -1 to 1 and y points down.
"""
import math
import pathlib
import struct
import zlib

OUTPUT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "backend" / "pictures"


def colour(code, alpha=1.0):
    return tuple(int(code[i : i + 2], 16) / 255 for i in (0, 2, 4)) + (alpha,)


class Shape:
    def __init__(self, distance, bounds):
        self.distance, self.bounds = distance, bounds

    def __or__(self, other):
        a, b = self.bounds, other.bounds
        bounds = (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))
        return Shape(lambda x, y: min(self.distance(x, y), other.distance(x, y)), bounds)

    def __sub__(self, other):
        return Shape(lambda x, y: max(self.distance(x, y), -other.distance(x, y)), self.bounds)

    def grown(self, by):
        left, top, right, bottom = self.bounds
        return Shape(lambda x, y: self.distance(x, y) - by, (left - by, top - by, right + by, bottom + by))

    def outline(self, width):
        return self.grown(width / 2) - self.grown(-width / 2)

    def placed(self, at_x=0.0, at_y=0.0, scale=1.0, degrees=0.0):
        cos, sin = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        corners = [(x, y) for x in self.bounds[0::2] for y in self.bounds[1::2]]
        xs = [at_x + scale * (cos * x - sin * y) for x, y in corners]
        ys = [at_y + scale * (sin * x + cos * y) for x, y in corners]

        def distance(x, y):
            x, y = (x - at_x) / scale, (y - at_y) / scale
            return self.distance(cos * x + sin * y, cos * y - sin * x) * scale

        return Shape(distance, (min(xs), min(ys), max(xs), max(ys)))


def disc(cx, cy, radius):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - radius, (cx - radius, cy - radius, cx + radius, cy + radius))


def box(cx, cy, half_width, half_height, corner=0.0):
    def distance(x, y):
        dx, dy = abs(x - cx) - half_width + corner, abs(y - cy) - half_height + corner
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - corner

    return Shape(distance, (cx - half_width, cy - half_height, cx + half_width, cy + half_height))


def polygon(points):
    def distance(x, y):
        nearest, inside = math.inf, False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            ex, ey = bx - ax, by - ay
            t = min(max(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0), 1)
            nearest = min(nearest, math.hypot(x - ax - t * ex, y - ay - t * ey))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -nearest if inside else nearest

    xs, ys = zip(*points)
    return Shape(distance, (min(xs), min(ys), max(xs), max(ys)))


def star(points, outer, inner):
    angles = [math.pi * i / points for i in range(2 * points)]
    radii = [outer, inner] * points
    return polygon([(r * math.sin(a), -r * math.cos(a)) for a, r in zip(angles, radii)])


def gear(teeth, outer, inner):
    step = 2 * math.pi / teeth
    profile = [(-0.3, inner), (-0.17, outer), (0.17, outer), (0.3, inner)]
    return polygon([(r * math.sin(step * (i + t)), -r * math.cos(step * (i + t))) for i in range(teeth) for t, r in profile])


class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]  # premultiplied

    def fill(self, shape, top_colour, bottom_colour=None, softness=0.0):
        """Paints the shape with a vertical gradient."""
        bottom_colour = bottom_colour or top_colour
        unit = self.height / 2
        edge = max(softness, 1 / unit)
        left, top, right, bottom = shape.grown(edge).bounds
        columns = range(max(0, int(left * unit + self.width / 2)), min(self.width, int(right * unit + self.width / 2) + 1))
        for row in range(max(0, int((top + 1) * unit)), min(self.height, int((bottom + 1) * unit) + 1)):
            y = (row + 0.5) / unit - 1
            t = min(max((y - top) / (bottom - top), 0), 1)
            *rgb, alpha = (a + (b - a) * t for a, b in zip(top_colour, bottom_colour))
            for column in columns:
                cover = min(0.5 - shape.distance((column + 0.5 - self.width / 2) / unit, y) / edge, 1) * alpha
                if cover > 0:
                    pixel = self.pixels[row * self.width + column]
                    pixel[:] = [old + (new - old) * cover for old, new in zip(pixel, rgb + [1])]

    def stamp(self, layers, x=0.0, y=0.0, scale=1.0, degrees=0.0):
        """Paints (shape, top colour, bottom colour) layers over a soft shadow of the first."""
        self.fill(layers[0][0].placed(x, y + 0.05 * scale, scale, degrees), colour("000000", 0.4), softness=0.12 * scale)
        for shape, *colours in layers:
            self.fill(shape.placed(x, y, scale, degrees), *colours)

    def save(self, name):
        def straight(pixel):
            return [round(255 * value / pixel[3]) if pixel[3] else 0 for value in pixel[:3]] + [round(255 * pixel[3])]

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        rows = (self.pixels[row * self.width : (row + 1) * self.width] for row in range(self.height))
        raw = b"".join(b"\0" + bytes(value for pixel in row for value in straight(pixel)) for row in rows)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        path = OUTPUT / f"{name}.png"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def tones(light, dark):
    return colour(light), colour(dark)


GOLD, DEEP_GOLD, BRONZE = tones("FFE590", "F5A017"), tones("E8951A", "FFC94D"), tones("B8690A", "8A4A05")
STEEL, DARK_STEEL = tones("F1F5FA", "8E9BAE"), tones("4A5568", "252C39")
WHITE, GLASS = tones("FFFFFF", "DDE6F2"), tones("2B3A50", "141B27")
DRIFTER, POLICE = tones("FF8A5C", "D93A17"), tones("6FB0FF", "1B5BD0")

KEY_BODY = (disc(0, -0.48, 0.38) - disc(0, -0.54, 0.13)) | box(0, 0.32, 0.1, 0.56, 0.07)
KEY_SHAPE = KEY_BODY | box(0.18, 0.7, 0.18, 0.075, 0.04) | box(0.15, 0.43, 0.15, 0.075, 0.04) | box(0, -0.04, 0.19, 0.06, 0.05)
KEY = [(KEY_SHAPE.grown(0.035), *tones("0E7C8C", "095563")), (KEY_SHAPE, *tones("B5FBFF", "1FB9D0")),
       (disc(0, -0.48, 0.29).outline(0.035), colour("FFFFFF", 0.7), colour("FFFFFF", 0.1))]
COIN = [(disc(0, 0, 0.84), *BRONZE), (disc(0, -0.02, 0.8), *GOLD), (disc(0, -0.02, 0.62), *DEEP_GOLD),
        (star(8, 0.47, 0.33).placed(0, 0.02), *BRONZE), (star(8, 0.47, 0.33).placed(0, -0.02), *GOLD),
        (disc(0, -0.02, 0.16), *DEEP_GOLD)]
DROP = disc(0, 0.13, 0.29) | polygon([(0, -0.48), (0.255, -0.01), (-0.255, -0.01)])
DECAL_TOKEN = [(star(6, 0.8, 0.693).grown(0.06), *tones("6A2BA8", "45177A")), (star(6, 0.76, 0.658).grown(0.05), *tones("E6A8FF", "9B4DE8")),
               (star(6, 0.62, 0.537).grown(0.02), *tones("7A35C4", "B36BF5")), (DROP, *WHITE)]
ENGINE_TOKEN = [(gear(10, 0.84, 0.68).grown(0.035), *DARK_STEEL), (gear(10, 0.84, 0.68), *STEEL), (disc(0, 0, 0.53), *DARK_STEEL),
                (disc(0, 0, 0.47), *DRIFTER), (box(0, -0.17, 0.2, 0.14, 0.04) | box(0, 0.1, 0.055, 0.2) | disc(0, 0.25, 0.115), *WHITE),
                (box(0, -0.22, 0.2, 0.014) | box(0, -0.15, 0.2, 0.014) | disc(0, 0.25, 0.045), *DRIFTER)]
BOLT = polygon([(0.08, -0.1), (-0.17, 0.27), (-0.02, 0.27), (-0.08, 0.56), (0.17, 0.17), (0.02, 0.17)])
NITRO = [(box(0, 0.2, 0.37, 0.69, 0.3), *tones("12398A", "0B2459")), (box(0, -0.58, 0.12, 0.16, 0.03), *STEEL),
         (box(0, -0.78, 0.25, 0.07, 0.06), *DRIFTER), (box(0, 0.2, 0.34, 0.66, 0.28), *POLICE), (box(0, 0.23, 0.34, 0.39), *GLASS),
         (BOLT, *GOLD), (box(-0.23, 0.18, 0.03, 0.46, 0.03), colour("FFFFFF", 0.55), colour("FFFFFF", 0.1))]

# Where the copies lie in a pack, from the smallest pack to the largest: (x, y, scale, extra turn), back to front.
HEAPS = [
    [(-0.26, -0.1, 0.68, -14), (0.22, 0.12, 0.72, 10)],
    [(-0.42, -0.12, 0.58, -18), (0.42, -0.12, 0.58, 18), (0, 0.16, 0.72, 0)],
    [(-0.26, -0.4, 0.5, -10), (0.26, -0.4, 0.5, 10), (-0.52, 0.12, 0.5, -22), (0.52, 0.12, 0.5, 22), (0, 0.3, 0.64, 0)],
]


def draw_item(name, layers, degrees, has_packs):
    picture = Picture(256, 256)
    picture.stamp(layers, degrees=degrees)
    picture.save(f"items/{name}")
    for size, heap in enumerate(HEAPS if has_packs else [], 1):
        picture = Picture(256, 256)
        for x, y, scale, turn in heap:
            picture.stamp(layers, x, y, scale, degrees + turn)
        picture.save(f"items/{name}_pack_{size}")


def car(paint, has_light_bar):
    """Seen from above, nose to the right."""
    layers = [(box(0, 0, 1, 0.44, 0.26), *paint), (box(-0.08, 0, 0.56, 0.35, 0.2), *GLASS), (box(-0.14, 0, 0.3, 0.33, 0.1), *paint),
              (box(0.9, -0.25, 0.04, 0.09, 0.04) | box(0.9, 0.25, 0.04, 0.09, 0.04), *WHITE)]
    return layers + ([(box(-0.1, -0.14, 0.07, 0.14), *DRIFTER), (box(-0.1, 0.14, 0.07, 0.14), *POLICE)] if has_light_bar else [])


def draw_road_page(name, is_police):
    picture = Picture(800, 450)
    picture.fill(box(0, 0, 2, 1.1), *tones("E3B877", "C98F4E"))
    picture.fill(disc(0, 2.5, 2.45).outline(1.25), *tones("3A404C", "2A2F39"))
    picture.fill(disc(0, 2.5, 1.88).outline(0.018) | disc(0, 2.5, 3.02).outline(0.018), *WHITE)
    for degrees in range(-42, 43, 12):
        picture.fill(box(0, -2.45, 0.13, 0.012).placed(0, 2.5, 1, degrees), *GOLD)
    for radius in (2.62, 2.82):
        picture.fill(disc(0, 2.5, radius).outline(0.05) - box(1.9, 0, 2, 2), colour("0B0D12", 0.6))
    for puff in range(5):
        picture.fill(disc(-0.25 - 0.17 * puff, -0.24 + 0.014 * puff * puff, 0.09 + 0.025 * puff), colour("F4F1EA", 0.5 - 0.08 * puff), softness=0.16)
    picture.stamp(car(DRIFTER, False), 0.15, -0.12, 0.4, 32)
    if is_police:
        picture.stamp(car(WHITE, True), -0.95, 0.5, 0.4, -24)
    else:
        for x, y in ((0.9, -0.05), (1.2, 0.1), (1.48, 0.28)):
            picture.stamp(COIN, x, y, 0.16)
    picture.save(f"book/{name}")


def draw_ranks_page(name, paint):
    picture = Picture(800, 450)
    picture.fill(box(0, 0, 2, 1.1), *tones("232A38", "10131A"))
    shield = polygon([(0, -0.9), (0.7, -0.65), (0.66, 0.35), (0, 0.92), (-0.66, 0.35), (-0.7, -0.65)])
    for step in range(5):
        x, height = -1.24 + 0.62 * step, 0.12 + 0.11 * step
        picture.fill(box(x, 0.9 - height, 0.27, height, 0.04), *DARK_STEEL)
        layers = [(shield.grown(0.08), *(GOLD if step == 4 else STEEL)), (shield.grown(-0.04), *paint), (star(5, 0.45, 0.19), *WHITE)]
        picture.stamp(layers, x, 0.62 - 2 * height - 0.015 * step, 0.2 + 0.02 * step)
    picture.save(f"book/{name}")


TICKET_SHAPE = box(0, 0, 0.86, 0.5, 0.1) - disc(-0.86, 0, 0.16) - disc(0.86, 0, 0.16)
SPOKES = box(0, 0, 0.03, 0.26) | box(0, 0, 0.03, 0.26).placed(degrees=60) | box(0, 0, 0.03, 0.26).placed(degrees=120)
SPIN_TICKET = [(TICKET_SHAPE.grown(0.04), *tones("8A3A12", "5C2408")), (TICKET_SHAPE, *DRIFTER),
               (box(0.38, 0, 0.012, 0.4), colour("FFFFFF", 0.5)), (disc(-0.18, 0, 0.3), *GOLD),
               (disc(-0.18, 0, 0.3).outline(0.04), *BRONZE), (SPOKES.placed(-0.18, 0), *BRONZE), (disc(-0.18, 0, 0.07), *WHITE),
               (star(5, 0.17, 0.07).placed(0.62, 0), *WHITE)]
PASS_SHIELD = polygon([(0, -0.9), (0.72, -0.62), (0.66, 0.3), (0, 0.9), (-0.66, 0.3), (-0.72, -0.62)])
SEASON_PASS = [(PASS_SHIELD.grown(0.06), *BRONZE), (PASS_SHIELD, *GOLD), (PASS_SHIELD.grown(-0.12), *tones("FF8A5C", "B8300F")),
               (star(5, 0.42, 0.18).placed(0, -0.04), *GOLD), (box(0, 0.5, 0.36, 0.05, 0.03), *WHITE)]


def draw_season_pass_banner():
    picture = Picture(800, 450)
    picture.fill(box(0, 0, 2, 1.1), *tones("FF9E4A", "7A2E1C"))
    picture.fill(disc(0.9, -0.35, 0.36), colour("FFE7B0", 0.9), softness=0.2)
    for x, radius, shade in ((-1.2, 1.1, "C77A3C"), (0.5, 1.4, "A85F2E"), (1.6, 1.0, "8F4C24")):
        picture.fill(disc(x, 1.0 + radius * 0.78, radius), *tones(shade, "5C2E16"))
    picture.stamp(car(DRIFTER, False), -0.7, 0.55, 0.34, -8)
    picture.stamp(SEASON_PASS, 0.2, -0.05, 0.62)
    picture.save("items/season_pass_banner")


def main():
    draw_item("coin", COIN, 0, False)
    draw_item("decal_token", DECAL_TOKEN, 0, False)
    draw_item("key", KEY, 35, True)
    draw_item("engine_token", ENGINE_TOKEN, 0, True)
    draw_item("nitro", NITRO, 12, True)
    draw_item("spin_ticket", SPIN_TICKET, -8, False)
    draw_item("season_pass", SEASON_PASS, 0, False)
    draw_season_pass_banner()
    draw_road_page("drifter_road", False)
    draw_road_page("police_road", True)
    draw_ranks_page("drifter_ranks", DRIFTER)
    draw_ranks_page("police_ranks", POLICE)


if __name__ == "__main__":
    main()
