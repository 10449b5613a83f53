// SPDX-License-Identifier: GPL-3.0-or-later
// The main window over the real table model, its ports recorded by fakes, for the window and
// accessibility tests.
#pragma once

#include "base/tests/fakes.h"
#include "game/table.h"
#include "windows/main_window.h"
#include "windows/tests/find.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <map>
#include <memory>
#include <string>

namespace quorix::windowtest {

/// One window over one model; the settings can be given before the window loads.
struct Table {
    explicit Table(std::map<std::string, std::string> stored = {}) {
        settings.values = std::move(stored);
        model = std::make_unique<GameTable>(dialogs, clock, random, waves, music, settings, topTen);
        window = std::make_unique<MainWindow>(*model, dialogs);
        window->show();
    }
    template <typename T = QObject> T* Find(const QString& name) const {
        return windowtest::Find<T>(*window, name);
    }
    QAccessibleInterface* Accessible(const QString& name) const {
        return QAccessible::queryAccessibleInterface(Find(name));
    }
    QString Text(const char* label) const { return Find<QLabel>(label)->text(); }
    void Click(const QString& name) const {
        QTest::mouseClick(Find<QWidget>(name), Qt::LeftButton);
    }
    void Menu(const char* action) const { Find<QAction>(action)->trigger(); }
    // Next until hand `hand` is on the table (after Game/New).
    void DealHand(int hand) const {
        Menu("START");
        for (int h = 1; h < hand; ++h) {
            Find<QPushButton>("ActionCtrl0")->click();
        }
    }

    fakes::FakeDialogs dialogs;
    fakes::FakeClock clock;
    // Always 0: the card back is 40 and every shuffle swap is a cell with itself, so hand h holds
    // the four cards of value h (hand 1 the aces, which make no 24; hand 3 3x3x3-3; hand 4
    // 4x4+4+4), clubs, diamonds, hearts and spades from left to right.
    fakes::FakeRandom random = fakes::FakeRandom::Scripted();
    fakes::FakeWavePlayer waves;
    fakes::FakeMusic music;
    fakes::FakeSettings settings;
    fakes::FakeTopTen topTen;
    std::unique_ptr<GameTable> model;
    std::unique_ptr<MainWindow> window;
};

} // namespace quorix::windowtest
