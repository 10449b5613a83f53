// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a web page or the readme file with the desktop's default handler.
#include "qt/opener.h"

#include "base/paths.h"

#include <QDesktopServices>
#include <QFile>

namespace quorix {

bool OpenWithDesktop(QWidget* /*owner*/, const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void OpenWebPage(QWidget* owner, const QString& address, const UrlOpener& open) {
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    // An address typed without its scheme, such as "example.org", parses as a relative path with
    // no host, so it is dropped rather than completed.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return;
    }
    (void)open(owner, url);
}

QUrl ReadmeUrl(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "readme.txt";
    // decodeName reads the path's bytes as Qt reads file names, and fromLocalFile keeps a "#" or
    // "%" in a folder name part of the path.
    return QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file.string())));
}

bool OpenReadme(QWidget* owner, const UrlOpener& open) {
    return open(owner, ReadmeUrl(DataFolder()));
}

} // namespace quorix
