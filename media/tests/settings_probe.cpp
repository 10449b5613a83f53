// SPDX-License-Identifier: GPL-3.0-or-later
// A second program for the settings tests: stores or loads one setting, then exits, so a
// value can be seen surviving from one run of a program to the next.
#include "media/settings.h"

#include <cstdio>
#include <cstring>

/// `store KEY VALUE`, or `load KEY...`: prints each value in brackets on a line of its own, all
/// read by one store as the game reads its two keys. Exit code 2 on misuse.
int main(int argc, char* argv[]) {
    quorix::QtSettingsStore store;
    if (argc == 4 && std::strcmp(argv[1], "store") == 0) {
        store.StoreSetting(argv[2], argv[3]);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "load") == 0) {
        for (int k = 2; k < argc; ++k) {
            std::printf("[%s]\n", store.LoadSetting(argv[k]).c_str());
        }
        return 0;
    }
    std::fprintf(stderr, "usage: %s store KEY VALUE | load KEY...\n", argv[0]);
    return 2;
}
