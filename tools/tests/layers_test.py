#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layers check, over small trees and link lists that each keep or break one rule."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE.parent / "layers.py"
sys.path.insert(0, str(HERE.parent))
import layers  # noqa: E402

LAYERS = ["base", "game", "qt", "windows"]
TOOLKIT_FREE = {"base", "game"}

# A tree that keeps every rule: own and lower includes, a lower layer's test helper, a file of
# the own folder by its plain name, Qt above the toolkit-free layers, and a non-layer folder.
CLEAN_TREE = {
    "base/ports.h": "#pragma once\n#include <string>\n",
    "base/tests/fakes.h": '#include "base/ports.h"\n',
    "game/table.h": '#include "base/ports.h"\n#include "game/deck.h"\n',
    "game/deck.h": "#pragma once\n",
    "game/tests/table_test.cpp": '#include "game/table.h"\n#include "base/tests/fakes.h"\n',
    "qt/twips.cpp": '#include "qt/twips.h"\n#include <QWidget>\n#include <QtCore/QString>\n',
    "qt/twips.h": "#pragma once\n",
    "windows/main_window.cpp": '#include "qt/twips.h"\n#include "game/table.h"\n'
                               '#include "main_window_test.moc"\n',
    "bench/bench.cpp": '#include "windows/main_window.h"\n',
}

INCLUDE_CASES = [
    # (what, file added to the clean tree, its text, what the breach says; None: no breach)
    ("a source including a layer above", "game/table.cpp", '#include "qt/twips.h"\n',
     "game/table.cpp:1: includes qt/twips.h, of the layer qt, which is above game"),
    ("a header including a layer above, after other lines", "base/random.h",
     '#pragma once\n\n#include "base/ports.h"\n  #  include "windows/main_window.h"\n',
     "base/random.h:4: includes windows/main_window.h, of the layer windows, which is above base"),
    ("a test helper including a layer above", "game/tests/deal.h", '#include "qt/twips.h"\n',
     "game/tests/deal.h:1: includes qt/twips.h"),
    ("a relative path out of the folder", "game/help.cpp", '#include "../qt/twips.h"\n',
     "game/help.cpp:1: includes ../qt/twips.h by a relative path"),
    ("a Qt header in a toolkit-free layer", "game/deck.cpp", "#include <QString>\n",
     "game/deck.cpp:1: includes the Qt header QString in the toolkit-free layer game"),
    ("a Qt module header in a toolkit-free layer", "base/paths.cpp", "#include <QtCore/QDir>\n",
     "the Qt header QtCore in the toolkit-free layer base"),
    ("a lower layer from above", "windows/about.cpp", '#include "base/ports.h"\n', None),
    ("a standard header that starts with Q-like letters", "base/queue.cpp", "#include <queue>\n",
     None),
]

# What the clean tree's build links; each case below changes one line.
CLEAN_LINKS = {
    "quorix_base": ("base", []),
    "base_tests": ("base/tests", ["quorix_base", "GTest::gtest"]),
    "quorix_game": ("game", ["quorix_base", "quorix_warnings"]),
    "quorix_warnings": ("", []),
    "quorix_art": ("assets", ["Qt6::Core"]),
    "quorix_qt": ("qt", ["quorix_base", "Qt6::Widgets", "quorix_art", "::@(0x1234)"]),
    "quorix_windows": ("windows", ["quorix_qt", "quorix_game"]),
    "test-windows": ("windows/tests", ["quorix_windows", "Qt6::Test"]),
}

LINK_CASES = [
    # (what, target, its folder and links, what the breach says; None: no breach)
    ("a toolkit-free library linking Qt", "quorix_game", ("game", ["quorix_base", "Qt6::Core"]),
     "quorix_game (game, toolkit-free) links Qt: quorix_game -> Qt6::Core"),
    ("a toolkit-free test linking Qt through another library", "base_tests",
     ("base/tests", ["quorix_base", "quorix_art"]),
     "base_tests (base, toolkit-free) links Qt: base_tests -> quorix_art -> Qt6::Core"),
    ("a toolkit-free library linking a Qt library by its file", "quorix_base",
     ("base", ["/usr/lib/x86_64-linux-gnu/libQt6Core.so.6"]), "quorix_base (base, toolkit-free)"),
    ("a library linking a layer above", "quorix_game", ("game", ["quorix_base", "quorix_windows"]),
     "quorix_game (game) links quorix_windows, of the layer windows, which is above game"),
    ("a toolkit-free library reaching Qt through a layer above", "quorix_base",
     ("base", ["quorix_qt"]), "quorix_base (base, toolkit-free) links Qt: quorix_base -> quorix_qt"),
    ("a window test linking lower layers and Qt", "test-windows",
     ("windows/tests", ["quorix_windows", "quorix_base", "Qt6::Test"]), None),
]


def write_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def write_links(root, targets):
    lines = []
    for name, (folder, links) in targets.items():
        lines.append("\t".join([name, str(root / folder)] + links))
    path = root / "links.tsv"
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    return path


class LayersTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.directory.name)
        write_tree(self.root, CLEAN_TREE)

    def tearDown(self):
        self.directory.cleanup()

    def run_check(self, links=None):
        arguments = ["--source", str(self.root), "--layers", ";".join(LAYERS),
                     "--toolkit-free", " ".join(sorted(TOOLKIT_FREE))]
        if links is not None:
            arguments += ["--links", str(links)]
        return subprocess.run([sys.executable, str(SCRIPT)] + arguments, capture_output=True,
                              text=True, check=False)

    def test_includes(self):
        self.assertEqual(layers.include_breaches(self.root, LAYERS, TOOLKIT_FREE), [])
        for what, name, text, breach in INCLUDE_CASES:
            with self.subTest(what):
                write_tree(self.root, {name: text})
                found = layers.include_breaches(self.root, LAYERS, TOOLKIT_FREE)
                if breach is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(breach, found[0])
                (self.root / name).unlink()

    def test_links(self):
        clean = layers.read_links(write_links(self.root, CLEAN_LINKS))
        self.assertEqual(layers.link_breaches(clean, self.root, LAYERS, TOOLKIT_FREE), [])
        for what, target, entry, breach in LINK_CASES:
            with self.subTest(what):
                changed = dict(CLEAN_LINKS, **{target: entry})
                targets = layers.read_links(write_links(self.root, changed))
                found = layers.link_breaches(targets, self.root, LAYERS, TOOLKIT_FREE)
                if breach is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(breach in line for line in found), found)

    def test_the_command_fails_on_a_breach_and_passes_without(self):
        links = write_links(self.root, CLEAN_LINKS)
        passed = self.run_check(links)
        self.assertEqual((passed.returncode, passed.stdout), (0, ""))
        write_tree(self.root, {"game/table.cpp": '#include "windows/main_window.h"\n'})
        failed = self.run_check(links)
        self.assertEqual(failed.returncode, 1)
        self.assertIn("game/table.cpp:1: includes windows/main_window.h", failed.stdout)

    def test_the_command_refuses_layers_it_cannot_find(self):
        result = subprocess.run([sys.executable, str(SCRIPT), "--source", str(self.root),
                                 "--layers", "base game missing"], capture_output=True,
                                text=True, check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("layers without a folder: missing", result.stderr)


if __name__ == "__main__":
    unittest.main()
