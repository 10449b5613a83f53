// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the start-up benchmark: the plainest Qt window with a menu bar and one
// text, at the main window's size.
#include "qt/firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

/// Shows the window; with a measuring variable of qt/firstpaint.h set it reports its first
/// frame (and its stalls) like the program does. The menu bar and the bold text are the least
/// any window with text pays (the font system's start-up), so the comparison flatters nothing.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.menuBar()->addMenu(QStringLiteral("&Game"))->addAction(QStringLiteral("&New"));
    auto* label = new QLabel(QStringLiteral("Enter fomula by click buttons"), &window);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    window.setCentralWidget(label);
    // The main window's outer size: the 511 x 247 table under a menu bar.
    window.setFixedSize(511, 265);
    quorix::ExitAfterFirstPaintIfAsked(&window);
    window.show();
    return QApplication::exec();
}
