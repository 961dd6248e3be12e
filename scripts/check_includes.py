#!/usr/bin/env python3
"""Checks that includes run one way, in src/ and in tests/, and that each library is seen only by the folder that
wraps it. The order of the game's folders is drawn in docs/architecture.md."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# The game's folders, lowest first. A folder includes its own headers and those of the ranks below it, never those of
# a folder of its own rank or above. Any folder's data/ headers are open to all, since they are the contracts.
GAME_RANKS = [
    ("core",),
    ("backend", "economy", "services"),
    ("car",),
    ("camera_character", "world"),
    ("gameplay", "social"),
    ("online",),
    ("ui",),
    # Development builds only: nothing of the game includes it.
    ("debug",),
]
RANK = {folder: rank for rank, folders in enumerate(GAME_RANKS) for folder in folders}
# Below the game: what every game folder may include.
ENGINE = ("platform", "realtime", "chat_service")

# The parts of tests/ that are not tests of one folder: helpers, the scenario driver, its probes, benchmarks, fuzzers.
HARNESS = ("support", "driver", "probes", "benchmarks", "fuzz")

# A data/ header may include these beside platform/ and other data/ headers.
CORE_BASES = "core/base/"

LIBRARY_HOMES = {
    r"SDL2?[/._]": ("platform/render/", "platform/input/", "platform/phone/", "platform/audio/"),
    r"GLES|stb[/_](?!image\.h)|gif_lib|theora/": ("platform/render/",),
    # The base checks uploaded pictures by decoding them.
    r"stb_image\.h": ("platform/render/", "platform/base/"),
    r"ft2build|hb[.-]|fribidi": ("platform/canvas/", "platform/render/"),
    r"unicode/": ("platform/base/", "platform/canvas/"),
    r"bt[A-Z]": ("platform/physics/",),
    r"AL/|opus/|speex/": ("platform/audio/",),
    r"recastnavigation/": ("platform/navigation/",),
    r"enet/": ("platform/net/",),
    r"curl/": ("platform/web/",),
    r"httplib": ("local_services/",),
    r"sqlite3|openssl/": ("platform/base/", "local_services/"),
    r"CLI/": ("apps/",),
}


def is_contract(path):
    return "/data/" in path


def game_fault(top, included_top):
    """For a game folder: whether it may include from included_top."""
    if included_top == top or included_top in ENGINE:
        return None
    if included_top in RANK and RANK[included_top] < RANK[top]:
        return None
    if included_top in RANK:
        return f"{top}/ comes before {included_top}/ in the game's order, so it reaches it by an event or a data/ contract"
    return f"only the layers above may include {included_top}/"


def project_fault(source, included):
    top, included_top = source.split("/")[0], included.split("/")[0]
    if top == "apps":
        return None
    if top == "platform":
        return None if included_top == "platform" else "platform/ knows nothing of the game"
    if top in ("realtime", "chat_service"):
        return None if included_top in (top, "platform") else f"{top}/ includes only platform/"
    if top == "local_services":
        allowed = ("local_services/", "platform/base/", "platform/net/", "platform/backend_client/", "realtime/rpc/")
        return None if included.startswith(allowed) or is_contract(included) else "servers see only records of the game"
    if top == "content":
        return None if included_top not in ("apps", "local_services") else f"only apps/ may include {included_top}/"
    if is_contract(source) and source.endswith(".h"):
        if not (included.startswith(("platform/", CORE_BASES)) or is_contract(included)):
            return f"a data/ header includes only platform/, {CORE_BASES} and data/ headers"
        return None
    if is_contract(included) and included_top in RANK:
        return None
    return game_fault(top, included_top)


def test_fault(source, included):
    """tests/X/ sees what src/X/ sees, and besides the builders of content/, the servers of local_services/ and the
    programs of apps/, since tests play the whole system. The harness sees everything, and the tests of the network
    stacks see what online/ sees."""
    top, included_top = source.split("/")[0], included.split("/")[0]
    if not (ROOT / "src" / included_top).is_dir() or top in HARNESS:
        return None  # the harness's own headers, or the harness itself
    if top == "platform":
        return None if included_top == "platform" else "the engine's tests see only platform/"
    if included_top in ("content", "local_services", "apps"):
        return None
    if top in ("realtime", "chat_service", "local_services"):
        top = "online"
    return project_fault(f"{top}/{source.split('/', 1)[1]}", included)


# Where tests/ may see a library beyond the homes above: the driver reads options, and tests of settings serve HTTP.
TEST_LIBRARY_HOMES = {r"CLI/": ("driver/",), r"httplib": ("core/", "local_services/")}


def library_fault(source, included, homes_of=LIBRARY_HOMES):
    for pattern, homes in homes_of.items():
        if re.match(pattern, included) and not source.startswith(homes):
            return "this library belongs to " + ", ".join(homes)
    return None


def faults_in(folder, fault_of, library_homes):
    for path in sorted([*folder.rglob("*.h"), *folder.rglob("*.cpp")]):
        source = path.relative_to(folder).as_posix()
        for bracket, included in re.findall(r'^#include ([<"])([^>"]+)', path.read_text(), re.M):
            fault = library_fault(source, included, library_homes) if bracket == "<" else fault_of(source, included)
            if fault:
                yield f"{folder.name}/{source}: includes {included}: {fault}"


def main(root):
    global ROOT
    ROOT = root
    return [*faults_in(root / "src", project_fault, LIBRARY_HOMES),
            *faults_in(root / "tests", test_fault, {**LIBRARY_HOMES, **TEST_LIBRARY_HOMES})]


if __name__ == "__main__":
    faults = main(pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else ROOT)
    sys.exit("\n".join(faults) or None)
