#!/usr/bin/env python3
"""The include check on a small tree: each include against the order is reported, in src/ and in tests/, and the
includes that the order allows are not."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
import check_includes  # noqa: E402


class IncludeOrder(unittest.TestCase):
    def faults(self, files):
        with tempfile.TemporaryDirectory() as root:
            for name in ("core", "car", "camera_character", "world", "ui", "online", "content", "platform/base"):
                (pathlib.Path(root) / "src" / name).mkdir(parents=True)
            for path, text in files.items():
                file = pathlib.Path(root) / path
                file.parent.mkdir(parents=True, exist_ok=True)
                file.write_text(text)
            return [fault.split(": ", 1)[0] + " <- " + fault.split("includes ")[1].split(":")[0]
                    for fault in check_includes.main(pathlib.Path(root))]

    def test_each_include_against_the_order_is_reported(self):
        cases = {
            "src/car/a.cpp": '#include "ui/shell/x.h"\n',  # upwards
            "src/world/b.cpp": '#include "camera_character/y.h"\n',  # the same rank
            "src/core/c.h": '#include "car/car_properties.h"\n',
            "src/car/data/d.h": '#include "car/driving/z.h"\n',  # a contract that needs code
            "src/ui/e.cpp": '#include "content/f.h"\n',
            "tests/car/g_test.cpp": '#include "ui/shell/x.h"\n',
            "tests/platform/base/h_test.cpp": '#include "core/i.h"\n',
        }
        self.assertEqual(sorted(self.faults(cases)), sorted(f"{path} <- {text.split(chr(34))[1]}"
                                                            for path, text in cases.items()))

    def test_what_the_order_allows_passes(self):
        self.assertEqual(self.faults({
            "src/ui/a.cpp": '#include "car/car_properties.h"\n#include "online/x.h"\n#include "core/y.h"\n',
            "src/car/b.cpp": '#include "ui/data/message_data.h"\n#include "realtime/client/c.h"\n',
            "src/car/data/c.h": '#include "core/data/scriptable_event.h"\n#include "platform/base/json.h"\n',
            "src/content/d.cpp": '#include "ui/shell/x.h"\n',
            "tests/car/e_test.cpp": '#include "support/game_fixture.h"\n#include "content/car/f.h"\n'
                                    '#include "local_services/backend/player.h"\n',
            "tests/realtime/f_test.cpp": '#include "online/car/g.h"\n',
        }), [])


if __name__ == "__main__":
    unittest.main()
