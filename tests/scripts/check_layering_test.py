#!/usr/bin/env python3
"""Plants each kind of layering fault in a small copy of the project's shape and expects
scripts/check-layering to name it; the clean tree must pass."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-layering"

CLEAN_TREE = {
    "CMakeLists.txt": "add_library(markvault_core STATIC)\nadd_library(markvault_ui STATIC)\n",
    "platform/CMakeLists.txt": "add_library(markvault_platform STATIC Files.cpp)\n",
    "platform/Files.h": "#pragma once\n",
    "platform/Files.cpp": '#include "platform/Files.h"\n',
    "crypto/CMakeLists.txt": "target_sources(markvault_core PRIVATE Cipher.cpp)\n",
    "crypto/Cipher.h": "#pragma once\n",
    "crypto/Cipher.cpp": '#include "crypto/Cipher.h"\n',
    "store/CMakeLists.txt": "target_sources(markvault_core PRIVATE Tree.cpp)\n",
    "store/Tree.h": '#pragma once\n#include "store/Record.h"\n',
    "store/Record.h": "#pragma once\n#include <QString>\n",
    "store/Tree.cpp": '#include "store/Tree.h"\n#include "crypto/Cipher.h"\n#include "platform/Files.h"\n',
    "exchange/CMakeLists.txt": "target_sources(markvault_core PRIVATE Html.cpp)\n"
                               "target_sources(markvault_ui PRIVATE CheckDialog.cpp)\n",
    "exchange/Html.h": "#pragma once\n",
    "exchange/Html.cpp": '#include "exchange/Html.h"\n#include "store/Tree.h"\n',
    "exchange/CheckDialog.h": "#pragma once\n#include <QDialog>\n",
    "exchange/CheckDialog.cpp": '#include "exchange/CheckDialog.h"\n#include "exchange/Html.h"\n',
    "panel/CMakeLists.txt": "target_sources(markvault_ui PRIVATE View.cpp)\n",
    "panel/View.h": "#pragma once\n#include <QWidget>\n",
    "panel/View.cpp": '#include "panel/View.h"\n#include "exchange/CheckDialog.h"\n',
    "tests/store/TreeTest.cpp": '#include "panel/View.h"\n',  # tests stand above everything
}


class CheckLayeringTest(unittest.TestCase):
    def run_check(self, planted):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            for name, text in {**CLEAN_TREE, **planted}.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding="utf-8")
            done = subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)], capture_output=True, text=True,
                                  timeout=60)
            return done.returncode, done.stdout

    def test_clean_tree_passes(self):
        code, out = self.run_check({})
        self.assertEqual((code, out), (0, ""))

    def test_each_planted_fault_is_named(self):
        cases = [
            ("lower folder includes a higher one", {"store/Tree.cpp": '#include "panel/View.h"\n'},
             "store/Tree.cpp:1", "must not include panel/"),
            ("folders of equal rank", {"crypto/Cipher.cpp": '#include "platform/Files.h"\n'},
             "crypto/Cipher.cpp:1", "must not include platform/"),
            ("core file includes a ui header of its own folder",
             {"exchange/Html.cpp": '#include "exchange/CheckDialog.h"\n'}, "exchange/Html.cpp:1",
             "core code must not include a markvault_ui header"),
            ("core file includes QtWidgets", {"store/Record.h": "#pragma once\n#include <QWidget>\n"},
             "store/Record.h:2", "core code must not include QtGui/QtWidgets"),
            ("include cycle", {"store/Record.h": '#pragma once\n#include "store/Tree.h"\n'}, "store/",
             "include cycle"),
            ("unranked folder", {"gadgets/Knob.cpp": '#include "store/Tree.h"\n'}, "gadgets/Knob.cpp",
             "has no rank"),
        ]
        for name, planted, where, reason in cases:
            with self.subTest(name):
                code, out = self.run_check(planted)
                self.assertEqual(code, 1, out)
                self.assertTrue(any(where in line and reason in line for line in out.splitlines()), out)


if __name__ == "__main__":
    unittest.main()
