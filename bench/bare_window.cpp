// The reference for the start-up benchmark: an empty Qt window of the main window's size.
#include "ui/firstpaint.h"

#include <QApplication>
#include <QWidget>

/// Shows the empty window; with the first-paint variable set it quits after the first frame.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    // The main window's outer size: the 511 x 247 table under a menu bar.
    window.setFixedSize(511, 265);
    quorix::ExitAfterFirstPaintIfAsked(&window);
    window.show();
    return QApplication::exec();
}
