#!/usr/bin/env python3
"""Draws the thumbnails that the back-end serves for name tags, chat bubbles, and the frames and backgrounds on sale.

The results are committed; run this again after changing a colour. The game draws the same looks itself
(src/content/social/cosmetic_looks.cpp), from the same colours.
"""
import math

from draw_economy_pictures import Picture, box, colour, disc, polygon

# Top and bottom of each look's gradient.
NAME_TAGS = {
    "nametag-sand": ("E8C07A", "B98545"),
    "nametag-falcon": ("20766B", "14615A"),
    "nametag-piston": ("C9D2DE", "728299"),
    "nametag-turbo": ("FF7A3D", "E3482C"),
    "nametag-oud": ("926137", "4A2C1A"),
}
CHAT_BUBBLES = {
    "bubble-oasis": ("5ED39A", "29A371"),
    "bubble-falcon": ("6FB0FF", "5D8FEA"),
    "bubble-exhaust": ("606D82", "3A4252"),
    "bubble-redline": ("BF3A3A", "8A1A22"),
    "bubble-henna": ("B1501D", "8A2E1C"),
}

# Ring and notches of each frame on sale.
FRAMES = {
    "frame-gold-dune": ("FFB020", "FFF1C9"),
}
# Top, bottom and glow of each background on sale.
BACKGROUNDS = {
    "background-starry-camp": ("0B1530", "3A2A5C", "FFF1C9"),
}

PLATE = box(0, 0, 0.9, 0.34, 0.16)
LINES = box(-0.1, -0.06, 0.55, 0.05, 0.05) | box(-0.22, 0.1, 0.43, 0.05, 0.05)
BUBBLE = box(0, -0.12, 0.82, 0.52, 0.24) | polygon([(-0.46, 0.3), (-0.14, 0.3), (-0.52, 0.72)])
DOTS = disc(-0.36, -0.12, 0.1) | disc(0, -0.12, 0.1) | disc(0.36, -0.12, 0.1)


def main():
    for name, (top, bottom) in NAME_TAGS.items():
        picture = Picture(256, 256)
        picture.stamp([(PLATE.grown(0.05), colour("10131A"), colour("10131A")), (PLATE, colour(top), colour(bottom)),
                       (LINES, colour("FFFFFF", 0.85), colour("FFFFFF", 0.6))])
        picture.save(f"items/cosmetics/{name}")
    for name, (top, bottom) in CHAT_BUBBLES.items():
        picture = Picture(256, 256)
        picture.stamp([(BUBBLE.grown(0.05), colour("10131A"), colour("10131A")), (BUBBLE, colour(top), colour(bottom)),
                       (DOTS, colour("FFFFFF", 0.9), colour("FFFFFF", 0.7))])
        picture.save(f"items/cosmetics/{name}")
    for name, (outer, inner) in FRAMES.items():
        picture = Picture(256, 256)
        ring = disc(0, 0, 0.86).outline(0.14)
        notches = None
        for notch in range(8):
            angle = (notch / 8 + 1 / 16) * 2 * math.pi
            dot = disc(0.86 * math.cos(angle), 0.86 * math.sin(angle), 0.1)
            notches = dot if notches is None else notches | dot
        picture.stamp([(ring, colour(outer), colour(outer)), (disc(0, 0, 0.74).outline(0.05), colour(inner), colour(inner)),
                       (notches, colour(inner), colour(inner))])
        picture.save(f"items/cosmetics/{name}")
    for name, (top, bottom, glow) in BACKGROUNDS.items():
        picture = Picture(256, 256)
        picture.fill(box(0, 0, 0.92, 0.92, 0.14), colour(top), colour(bottom))
        picture.fill(disc(0.44, -0.36, 0.3), colour(glow, 0.55), softness=0.3)
        for x, y, size in [(-0.6, -0.6, 0.035), (-0.2, -0.72, 0.025), (0.1, -0.5, 0.03), (-0.45, -0.25, 0.02),
                           (0.7, 0.05, 0.025), (-0.72, 0.1, 0.03)]:
            picture.fill(disc(x, y, size), colour("FFFFFF", 0.9))
        picture.fill(polygon([(-0.5, 0.8), (-0.15, 0.3), (0.2, 0.8)]), colour("E07A45"), colour("8A2E1C"))
        picture.save(f"items/cosmetics/{name}")


if __name__ == "__main__":
    main()
