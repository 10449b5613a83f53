// Starts Quorix: the main window and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName("Form_quorix");
    window.setWindowTitle("Quorix");
    QMenu* game = window.menuBar()->addMenu("&Game");
    game->setObjectName("GAME");
    QAction* exitAction = game->addAction("E&xit");
    exitAction->setObjectName("MenuEXIT");
    QObject::connect(exitAction, &QAction::triggered, &window, &QWidget::close);
    window.resize(511, 247);
    window.show();
    return QApplication::exec();
}
