// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a control of a window under test by its name.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace quorix::windowtest {

/// The child of `parent` named `name`, as a T. A missing control stops the test there and names
/// it: nothing after it could be checked, and a null pointer would only crash further on.
template <typename T = QObject> T* Find(const QObject& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (found == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return found;
}

} // namespace quorix::windowtest
