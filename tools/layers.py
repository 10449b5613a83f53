#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the source folders stay layers.

The layers are folders of the source tree, named bottom-up. A file of a layer may include the
headers of its own layer and of the layers below it ("arith/eval.h" from game/), never those of a
layer above it; a toolkit-free layer includes no Qt header. Given the build's list of what each
target links (one line per target: name, source folder, direct links, tab-separated), no target
of a layer links a library of a layer above it, and no target of a toolkit-free layer links Qt,
directly or through any library of the build.

Prints one line per breach and exits with 1 when there is any, 0 otherwise.
"""

import argparse
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
QT_INCLUDE = re.compile(r"^\s*#\s*include\s*<(Q[A-Za-z0-9]*)[/>]")


def is_qt(link):
    return link.startswith(("Qt6::", "Qt::", "Qt5::")) or "libQt" in link


def include_breaches(source, layers, toolkit_free):
    """Breaches of the include rule in the layer folders under `source`."""
    rank = {layer: index for index, layer in enumerate(layers)}
    breaches = []
    for layer in layers:
        folder = source / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            where = path.relative_to(source)
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, start=1):
                quoted = QUOTED_INCLUDE.match(line)
                if quoted:
                    header = quoted.group(1)
                    if ".." in pathlib.PurePosixPath(header).parts:
                        breaches.append(f"{where}:{number}: includes {header} by a relative path "
                                        "out of its folder; name it from its layer instead")
                        continue
                    target_layer = header.split("/", 1)[0]
                    if "/" in header and rank.get(target_layer, -1) > rank[layer]:
                        breaches.append(f"{where}:{number}: includes {header}, of the layer "
                                        f"{target_layer}, which is above {layer}")
                qt = QT_INCLUDE.match(line)
                if qt and layer in toolkit_free:
                    breaches.append(f"{where}:{number}: includes the Qt header {qt.group(1)} "
                                    f"in the toolkit-free layer {layer}")
    return breaches


def read_links(links_file):
    """{target: (folder, [links])} from the build's list."""
    targets = {}
    for line in links_file.read_text(encoding="utf-8").splitlines():
        if not line.strip():
            continue
        name, folder, *links = line.split("\t")
        # CMake marks links made from another folder with "::@(...)" entries; they name nothing.
        links = [link for link in links if link and not link.startswith("::@")]
        targets[name] = (pathlib.Path(folder), links)
    return targets


def layer_of(folder, source, layers):
    try:
        first = folder.resolve().relative_to(source.resolve()).parts[0]
    except (ValueError, IndexError):
        return None
    return first if first in layers else None


def link_breaches(targets, source, layers, toolkit_free):
    """Breaches of the link rules in the build's list of targets and their links."""
    rank = {layer: index for index, layer in enumerate(layers)}
    layer = {name: layer_of(folder, source, layers) for name, (folder, _) in targets.items()}
    breaches = []
    for name, (_, links) in sorted(targets.items()):
        own = layer[name]
        if own is None:
            continue
        for link in links:
            other = layer.get(link)
            if other is not None and rank[other] > rank[own]:
                breaches.append(f"{name} ({own}) links {link}, of the layer {other}, "
                                f"which is above {own}")
        if own not in toolkit_free:
            continue
        # Everything reachable through the build's own libraries, with the way it was reached.
        seen = {name}
        paths = [[name]]
        while paths:
            path = paths.pop()
            for link in targets[path[-1]][1]:
                if is_qt(link):
                    breaches.append(f"{name} ({own}, toolkit-free) links Qt: "
                                    + " -> ".join(path + [link]))
                elif link in targets and link not in seen:
                    seen.add(link)
                    paths.append(path + [link])
    return breaches


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True, type=pathlib.Path,
                        help="the source tree whose top folders are the layers")
    parser.add_argument("--layers", required=True,
                        help="the layers bottom-up, separated by spaces or semicolons")
    parser.add_argument("--toolkit-free", default="",
                        help="the layers that link no toolkit, separated likewise")
    parser.add_argument("--links", type=pathlib.Path,
                        help="the build's list of each target's folder and links")
    arguments = parser.parse_args(argv)
    layers = arguments.layers.replace(";", " ").split()
    toolkit_free = set(arguments.toolkit_free.replace(";", " ").split())
    unknown = toolkit_free - set(layers)
    if unknown:
        parser.error(f"toolkit-free layers that are no layers: {' '.join(sorted(unknown))}")
    missing = [layer for layer in layers if not (arguments.source / layer).is_dir()]
    if missing:
        parser.error(f"layers without a folder: {' '.join(missing)}")

    breaches = include_breaches(arguments.source, layers, toolkit_free)
    if arguments.links is not None:
        breaches += link_breaches(read_links(arguments.links), arguments.source, layers,
                                  toolkit_free)
    for breach in breaches:
        print(breach)
    if breaches:
        print(f"{len(breaches)} breach(es) of the layers {' < '.join(layers)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
