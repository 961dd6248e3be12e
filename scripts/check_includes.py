#!/usr/bin/env python3
"""Checks that includes run one way, and that each library is seen only by the folder that wraps it."""
import pathlib
import re
import sys

SOURCES = pathlib.Path(__file__).resolve().parent.parent / "src"

# A data/ header may include these beside platform/ and other data/ headers.
CORE_BASES = "core/base/"

LIBRARY_HOMES = {
    r"SDL2?[/._]": ("platform/render/", "platform/input/", "platform/phone/"),
    r"GLES|EGL/|stb[/_](?!image\.h)|gif_lib|theora/|ogg/": ("platform/render/",),
    # The base checks uploaded pictures by decoding them.
    r"stb_image\.h": ("platform/render/", "platform/base/"),
    r"raqm|ft2build|freetype/|hb[.-]|fribidi": ("platform/canvas/", "platform/render/"),
    r"unicode/": ("platform/base/", "platform/canvas/"),
    r"bt[A-Z]|Bullet|LinearMath/": ("platform/physics/",),
    r"AL/": ("platform/audio/",),
    r"recastnavigation/": ("platform/navigation/",),
    r"enet/": ("platform/net/",),
    r"boost/asio": ("platform/net/", "platform/base/", "local_services/"),
    r"curl/": ("platform/web/",),
    r"httplib": ("local_services/",),
    r"sqlite3|openssl/": ("platform/base/", "local_services/"),
    r"CLI/": ("apps/",),
    r"imgui": ("tools/",),
}


def is_contract(path):
    return "/data/" in path


def project_fault(source, included):
    top, included_top = source.split("/")[0], included.split("/")[0]
    if top == "apps":
        return None
    if top == "platform":
        return None if included_top == "platform" else "platform/ knows nothing of the game"
    if top in ("realtime", "chat_service"):
        return None if included_top in (top, "platform") else f"{top}/ includes only platform/"
    if top == "local_services":
        allowed = ("local_services/", "platform/base/", "platform/net/", "platform/web/", "platform/backend_client/",
                   "realtime/rpc/")
        return None if included.startswith(allowed) or is_contract(included) else "servers see only records of the game"
    if included_top in ("apps", "local_services") or (included_top == "content" and top != "content"):
        return f"only the layers above may include {included_top}/"
    if is_contract(source) and source.endswith(".h"):
        if not (included.startswith(("platform/", CORE_BASES)) or is_contract(included)):
            return f"a data/ header includes only platform/, {CORE_BASES} and data/ headers"
    return None


def library_fault(source, included):
    for pattern, homes in LIBRARY_HOMES.items():
        if re.match(pattern, included) and not source.startswith(homes):
            return "this library belongs to " + ", ".join(homes)
    return None


faults = []
for path in sorted([*SOURCES.rglob("*.h"), *SOURCES.rglob("*.cpp")]):
    source = path.relative_to(SOURCES).as_posix()
    for bracket, included in re.findall(r'^#include ([<"])([^>"]+)', path.read_text(), re.M):
        fault = library_fault(source, included) if bracket == "<" else project_fault(source, included)
        if fault:
            faults.append(f"src/{source}: includes {included}: {fault}")
sys.exit("\n".join(faults) or None)
