// SPDX-License-Identifier: GPL-3.0-or-later
// The Check Special Set window: reading the four boxes, running the search, showing its answer.
#include "windows/check_window.h"

#include "arith/numtext.h"
#include "solver/solver.h"
#include "qt/accessible.h"
#include "qt/cardart.h"
#include "qt/twips.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace quorix {

std::optional<std::int16_t> ReadBoxValue(std::string_view text) {
    const double number = LeadingNumber(text);
    if (!(number < 32767.5)) {
        return std::nullopt;
    }
    const double rounded = RoundHalfEven(number);
    if (rounded < 1.0) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

std::optional<std::string> SolutionForBoxes(const std::array<std::string, 4>& boxes) {
    std::array<std::int16_t, 4> values{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto value = ReadBoxValue(boxes[i]);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    return SolutionText(FindSolution(values[0], values[1], values[2], values[3]));
}

CheckWindow::CheckWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormCheck"));
    setWindowTitle(QStringLiteral("Check Special Set"));
    // A fixed dialog border: a close box but no resizing, minimising or maximising.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setWindowIcon(CardArt::OperatorsIcon());
    setFixedSize(TwipsToPixels(3780), TwipsToPixels(2715));
    setFont(SansSerifBold(8.25));

    // The window's grey "text colour" only applies to text drawn on the window itself, of which
    // there is none; the labels keep dark text so that they stay readable on the grey.
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    grey.setColor(QPalette::Button, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);

    auto* instruction = new QLabel(QStringLiteral("Enter any four number between (1 to 10), then "
                                                  "click Check button to find a solution."),
                                   this);
    instruction->setObjectName(QStringLiteral("Label1"));
    instruction->setGeometry(TwipsRect(0, 0, 3735, 615));
    instruction->setFrameStyle(QFrame::Box | QFrame::Plain);
    instruction->setAlignment(Qt::AlignCenter);
    instruction->setWordWrap(true);

    // The 2 x 2 grid of boxes: 0 and 1 on the upper row, 2 and 3 below.
    static constexpr std::array<const char*, 4> kBoxNames{"First number", "Second number",
                                                          "Third number", "Fourth number"};
    const std::array<QPoint, 4> places{QPoint(840, 720), QPoint(2280, 720), QPoint(840, 1200),
                                       QPoint(2280, 1200)};
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("cards%1").arg(i));
        box->setProperty("index", static_cast<int>(i));
        box->setGeometry(TwipsRect(places[i].x(), places[i].y(), 495, 375));
        // The instruction above the boxes is their only caption; each needs its own name.
        box->setAccessibleName(QString::fromLatin1(kBoxNames[i]));
        boxes_[i] = box;
    }

    auto* checkButton = new QPushButton(QStringLiteral("&Check"), this);
    checkButton->setObjectName(QStringLiteral("btCheck"));
    checkButton->setGeometry(TwipsRect(480, 1680, 855, 375));
    // Enter in a box runs Check, the one thing the window is for.
    checkButton->setDefault(true);

    auto* exitButton = new QPushButton(QStringLiteral("E&xit"), this);
    exitButton->setObjectName(QStringLiteral("btOK"));
    exitButton->setGeometry(TwipsRect(2160, 1680, 855, 375));
    // Check is the default button, which looks the same focused or not without a focus frame.
    ShowKeyboardFocus(checkButton);
    ShowKeyboardFocus(exitButton);

    // The answer is read as the window's result and heard when it changes.
    result_ = new AnnouncedLabel(QStringLiteral("Result"), this);
    result_->setObjectName(QStringLiteral("MsgPanel"));
    result_->setGeometry(TwipsRect(0, 2280, 3852, 492));
    result_->setFrameStyle(QFrame::Box | QFrame::Plain);

    setTabOrder(boxes_[0], boxes_[1]);
    setTabOrder(boxes_[1], boxes_[2]);
    setTabOrder(boxes_[2], boxes_[3]);
    setTabOrder(boxes_[3], checkButton);
    setTabOrder(checkButton, exitButton);

    connect(checkButton, &QPushButton::clicked, this, &CheckWindow::ShowSolutionForBoxes);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CheckWindow::ShowSolutionForBoxes() {
    std::array<std::string, 4> boxes;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes[i] = boxes_[i]->text().toStdString();
    }
    if (const auto answer = SolutionForBoxes(boxes)) {
        result_->SetShownText(QString::fromStdString(*answer));
    }
}

} // namespace quorix
