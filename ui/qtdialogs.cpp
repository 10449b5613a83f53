// Modal boxes on Qt widgets.
#include "ui/qtdialogs.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QString>

namespace quorix {

void QtDialogs::MessageBox(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorix"), QString::fromStdString(text),
                    QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("QuorixMessageBox"));
    box.exec();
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
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue().toStdString();
}

} // namespace quorix
