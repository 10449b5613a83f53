// SPDX-License-Identifier: GPL-3.0-or-later
// The Dialogs port on Qt: modal message and input boxes titled "Quorix".
#pragma once

#include "base/ports.h"

class QString;
class QWidget;

namespace quorix {

/// Makes `box` show its buttons without pictures, whatever the style puts on them, and with a
/// focus frame while they have the keyboard focus; call it before the box is shown.
void PrepareBoxButtons(QWidget* box);

/// A modal message box titled "Quorix" showing `text`, with one OK button and no icon; returns
/// when it is closed. `parent` may be null.
void ShowMessageBox(QWidget* parent, const QString& text);

/// Message box with an OK button only and no icon, a Yes/No box, and a one-line input box; all
/// modal and titled "Quorix".
class QtDialogs final : public Dialogs {
public:
    /// `parent` centres the boxes over it; it may be null (or hidden) at any time.
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    /// Sets the window the boxes belong to (the main window, once it exists).
    void SetParent(QWidget* parent) { parent_ = parent; }
    /// Shows `text` and returns when the player has pressed OK or closed the box.
    void MessageBox(const std::string& text) override;
    /// Shows `prompt` with `defaultText` filled in; the entered text, or "" on Cancel.
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    /// The input box, kept open over a refused entry with what is wrong above the prompt (and
    /// said through the screen reader) until a good entry or Cancel.
    std::string CheckedInputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText, const EntryCheck& check) override;
    /// A message box with Yes and No, No the default ("ConfirmBox").
    bool AskYesNo(const std::string& question) override;

private:
    QWidget* parent_;
};

} // namespace quorix
