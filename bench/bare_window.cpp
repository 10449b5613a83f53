// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the start-up benchmark: an empty Qt window of the main window's size.
#include "ui/firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include <cstring>

/// Shows the empty window; with the first-paint variable set it quits after the first frame.
/// With --with-text it also carries a menu bar and a bold label: the least any window with
/// text pays (the font system's start-up), as a second reference.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    if (argc > 1 && std::strcmp(argv[1], "--with-text") == 0) {
        window.menuBar()->addMenu(QStringLiteral("&Game"))->addAction(QStringLiteral("&New"));
        auto* label = new QLabel(QStringLiteral("Enter fomula by click buttons"), &window);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        window.setCentralWidget(label);
    }
    // The main window's outer size: the 511 x 247 table under a menu bar.
    window.setFixedSize(511, 265);
    quorix::ExitAfterFirstPaintIfAsked(&window);
    window.show();
    return QApplication::exec();
}
