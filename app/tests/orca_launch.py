#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts the installed Orca with its debug file written line by line.

    orca_launch.py DEBUG-FILE [ORCA-OPTION...]

Orca opens its --debug-file with Python's default block buffering and never flushes it, so
the last few things it said can sit in memory until kilobytes more have been logged; a test
that waits for a line of speech would then wait for nothing. This runs /usr/bin/orca
unchanged, except that the one file it opens for writing at DEBUG-FILE is line-buffered.
"""

import builtins
import os
import runpy
import sys

ORCA = "/usr/bin/orca"


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: orca_launch.py DEBUG-FILE [ORCA-OPTION...]")
    debug_file = os.path.abspath(sys.argv[1])
    plain_open = builtins.open

    def open_debug_file_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
        if isinstance(file, str) and "w" in mode and os.path.abspath(file) == debug_file:
            buffering = 1
        return plain_open(file, mode, buffering, *args, **kwargs)

    builtins.open = open_debug_file_line_buffered
    sys.argv = [ORCA, "--debug-file=" + debug_file] + sys.argv[2:]
    runpy.run_path(ORCA, run_name="__main__")


if __name__ == "__main__":
    main()
