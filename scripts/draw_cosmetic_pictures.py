#!/usr/bin/env python3
"""Draws the thumbnails that the back-end serves for name tags and chat bubbles.

The results are committed; run this again after changing a colour. The game draws the same looks itself
(src/content/social/cosmetic_looks.cpp), from the same colours.
"""
from draw_economy_pictures import Picture, box, colour, disc, polygon

# Top and bottom of each look's gradient.
NAME_TAGS = {
    "nametag-sand": ("E8C07A", "B98545"),
    "nametag-falcon": ("35C2B0", "14615A"),
    "nametag-piston": ("C9D2DE", "5D6B80"),
    "nametag-turbo": ("FF7A3D", "C2341A"),
    "nametag-oud": ("A8703F", "4A2C1A"),
}
CHAT_BUBBLES = {
    "bubble-oasis": ("5ED39A", "1F7A55"),
    "bubble-falcon": ("6FB0FF", "1B5BD0"),
    "bubble-exhaust": ("8E99AB", "3A4252"),
    "bubble-redline": ("FF6B6B", "A8202A"),
    "bubble-henna": ("E07A45", "8A2E1C"),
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


if __name__ == "__main__":
    main()
