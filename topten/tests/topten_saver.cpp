// SPDX-License-Identifier: GPL-3.0-or-later
// A second game for the concurrency test: finishes games on command and records each total in
// one top-ten file, so that two of it running at once save into the same list.
#include "topten/tests/support.h"
#include "topten/topten_file.h"
#include "base/tests/fakes.h"

#include <cstdio>
#include <cstdlib>
#include <string>

/// `topten-saver FILE PARITY`. Each line "ROUND SAVES" read from the standard input records
/// SAVES totals, ROUND * 100 + 2k + PARITY + 1 for k = 0..SAVES-1, under the names
/// "rROUND-pPARITY-kK", then prints "done". Ends at the end of the input.
int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE PARITY\n", argv[0]);
        return 2;
    }
    const quorix::TopTenPlace file(argv[1]);
    const int parity = std::atoi(argv[2]);
    quorix::fakes::FakeDialogs dialogs;
    quorix::fakes::FakeClock clock;
    int round = 0;
    int saves = 0;
    while (std::scanf("%d %d", &round, &saves) == 2) {
        for (int k = 0; k < saves; ++k) {
            using quorix::testing::Numbered;
            dialogs.answers.push_back(Numbered("r", round) + Numbered("-p", parity) +
                                      Numbered("-k", k));
            quorix::RecordGameScore(round * 100 + 2 * k + parity + 1, dialogs, clock, file);
        }
        std::printf("done\n");
        std::fflush(stdout);
    }
    return 0;
}
