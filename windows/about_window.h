// SPDX-License-Identifier: GPL-3.0-or-later
// The About window (Form_About): the program's name and version, the rules, the readme and the
// home page link.
#pragma once

#include "qt/opener.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace quorix {

/// The rules as the About window shows them: one paragraph assembled from its fixed pieces,
/// followed by two line ends (carriage return, line feed), so an empty line follows it.
QString AboutRulesText();

/// The maker's home page address: a setting of the build (QUORIX_HOME_PAGE), shown as the link
/// and opened by it.
QString HomePageAddress();

/// The modal About window: exec() it to open it. Its controls are named
/// "Label1", "Label2", "Label3" (the link), "Picture1", "MsgWindow" (the rules) and "Command1"
/// (OK).
class AboutWindow : public QDialog {
    Q_OBJECT

public:
    /// Builds the window; the rules are filled in each time it is shown. The link and the rules
    /// box open addresses through `open` (the desktop by default; tests pass a recorder, so
    /// that nothing is launched).
    explicit AboutWindow(QWidget* parent = nullptr, UrlOpener open = OpenWithDesktop);

protected:
    /// Every opening empties the rules box and fills it afresh, so a window opened again shows
    /// the rules once.
    void showEvent(QShowEvent* event) override;
    /// Turns a double-click on the rules box and a click on the link into their actions, and
    /// so do Enter and Space on either while it has the keyboard focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Opens the readme, or says that nothing could.
    void OpenRules();

    UrlOpener open_;
    QPlainTextEdit* rulesBox_ = nullptr;
    QLabel* homePageLink_ = nullptr;
};

} // namespace quorix
