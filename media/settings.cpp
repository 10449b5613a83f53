// The settings store over QSettings.
#include "media/settings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace quorix {
namespace {

QString SettingsKey(const std::string& key) {
    return QStringLiteral("Settings/") + QString::fromStdString(key);
}

} // namespace

std::string QtSettingsStore::LoadSetting(const std::string& key) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Quorix", "Quorix");
    const QString value = settings.value(SettingsKey(key), QStringLiteral("On")).toString();
    // Asked after the read, so that the read's own failure counts.
    if (settings.status() != QSettings::NoError) {
        return {};
    }
    return value.toStdString();
}

void QtSettingsStore::StoreSetting(const std::string& key, const std::string& value) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Quorix", "Quorix");
    // Writing over a file we could not read would throw away whatever else it holds. The
    // status is only known once something has been read.
    const bool known = settings.contains(SettingsKey(key));
    if (!known && settings.status() != QSettings::NoError) {
        return;
    }
    settings.setValue(SettingsKey(key), QString::fromStdString(value));
    settings.sync();
}

} // namespace quorix
