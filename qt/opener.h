// SPDX-License-Identifier: GPL-3.0-or-later
// Handing a web address or the readme file to the desktop, to open with its default program.
#pragma once

#include <QString>
#include <QUrl>

#include <filesystem>
#include <functional>

class QWidget;

namespace quorix {

/// Something that asks the desktop to open `url` and does not wait for the program it starts;
/// false when nothing on the desktop would take the address. The About window takes one so
/// that tests can record what would be opened.
using UrlOpener = std::function<bool(QWidget* owner, const QUrl& url)>;

/// The desktop's own opener (QDesktopServices): no shell and no command line stand in between,
/// so blanks or quotes in a path or address cannot change what is run. When nothing on the
/// desktop can open the address, nothing happens and the answer is false.
bool OpenWithDesktop(QWidget* owner, const QUrl& url);

/// Opens `address` in the desktop's default web handler through `open`. Only absolute http and
/// https addresses are handed on: a mistyped setting must not make the link start some other
/// kind of handler. Anything else opens nothing.
void OpenWebPage(QWidget* owner, const QString& address, const UrlOpener& open = OpenWithDesktop);

/// The file address of readme.txt in `folder`.
QUrl ReadmeUrl(const std::filesystem::path& folder);

/// Opens readme.txt from the program's data folder (beside it in the build tree) in the
/// desktop's default viewer for text files, through `open`; false when nothing opened it.
bool OpenReadme(QWidget* owner, const UrlOpener& open = OpenWithDesktop);

} // namespace quorix
