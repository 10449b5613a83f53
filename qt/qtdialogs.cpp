// SPDX-License-Identifier: GPL-3.0-or-later
// Modal boxes on Qt widgets.
#include "qt/qtdialogs.h"

#include "qt/accessible.h"

#include <QAbstractButton>
#include <QEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QString>

namespace quorix {

namespace {

// Takes the pictures off a box's buttons as it is shown, and gives them a focus frame so that
// the default button shows when it has the focus: an input box makes its buttons only then.
class BoxButtonsPreparer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            for (QAbstractButton* button : watched->findChildren<QAbstractButton*>()) {
                button->setIcon(QIcon());
                if (button->property("quorixFocusShown").isNull()) {
                    button->setProperty("quorixFocusShown", true);
                    ShowKeyboardFocus(button);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void PrepareBoxButtons(QWidget* box) {
    // Some desktop styles put a tick or a cross on every OK and Cancel; the boxes show none.
    box->installEventFilter(new BoxButtonsPreparer(box));
}

void ShowMessageBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorix"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("QuorixMessageBox"));
    PrepareBoxButtons(&box);
    box.exec();
}

void QtDialogs::MessageBox(const std::string& text) {
    ShowMessageBox(parent_, QString::fromStdString(text));
}

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText) {
    QInputDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("QuorixInputBox"));
    dialog.setInputMode(QInputDialog::TextInput);
    // An empty title would leave the box nameless; the program's title stands in for it.
    dialog.setWindowTitle(title.empty() ? QStringLiteral("Quorix") : QString::fromStdString(title));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(defaultText));
    PrepareBoxButtons(&dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue().toStdString();
}

} // namespace quorix
