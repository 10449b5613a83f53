// SPDX-License-Identifier: GPL-3.0-or-later
// Modal boxes on Qt widgets.
#include "qt/qtdialogs.h"

#include "qt/accessible.h"
#include "qt/announcer.h"
#include "qt/twips.h"

#include <QAbstractButton>
#include <QEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include <utility>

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

// An input box that OK closes only over a good entry; over a refused one it stays, the entry
// in it selected, what is wrong written above the prompt and said to a screen reader.
class CheckedInputDialog final : public QInputDialog {
public:
    CheckedInputDialog(QWidget* parent, QString prompt, Dialogs::EntryCheck check)
        : QInputDialog(parent), prompt_(std::move(prompt)), check_(std::move(check)) {}

    void done(int result) override {
        if (result == QDialog::Accepted && !textValue().isEmpty()) {
            const QString wrong = QString::fromStdString(check_(textValue().toStdString()));
            if (!wrong.isEmpty()) {
                setLabelText(wrong + QLatin1Char('\n') + prompt_);
                if (auto* edit = findChild<QLineEdit*>()) {
                    edit->selectAll();
                    edit->setFocus(Qt::OtherFocusReason);
                }
                Announce(wrong);
                return;
            }
        }
        QInputDialog::done(result);
    }

private:
    QString prompt_;
    Dialogs::EntryCheck check_;
};

void SetUpInputBox(QInputDialog& dialog, const std::string& prompt, const std::string& title,
                   const std::string& defaultText) {
    dialog.setObjectName(QStringLiteral("QuorixInputBox"));
    dialog.setInputMode(QInputDialog::TextInput);
    // An empty title would leave the box nameless; the program's title stands in for it.
    dialog.setWindowTitle(title.empty() ? QStringLiteral("Quorix") : QString::fromStdString(title));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(defaultText));
    PrepareBoxButtons(&dialog);
}

} // namespace

void PrepareBoxButtons(QWidget* box) {
    // Some desktop styles put a tick or a cross on every OK and Cancel; the boxes show none.
    box->installEventFilter(new BoxButtonsPreparer(box));
    // At the table's size, as the windows are.
    if (const qreal scale = WindowScale(); scale != 1.0) {
        QFont font = box->font();
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * scale);
        } else {
            font.setPixelSize(qRound(font.pixelSize() * scale));
        }
        box->setFont(font);
    }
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
    SetUpInputBox(dialog, prompt, title, defaultText);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue().toStdString();
}

std::string QtDialogs::CheckedInputBox(const std::string& prompt, const std::string& title,
                                       const std::string& defaultText, const EntryCheck& check) {
    CheckedInputDialog dialog(parent_, QString::fromStdString(prompt), check);
    SetUpInputBox(dialog, prompt, title, defaultText);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue().toStdString();
}

bool QtDialogs::AskYesNo(const std::string& question) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorix"), QString::fromStdString(question),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    box.setDefaultButton(QMessageBox::No);
    PrepareBoxButtons(&box);
    return box.exec() == QMessageBox::Yes;
}

} // namespace quorix
