// SPDX-License-Identifier: GPL-3.0-or-later
// A game table on fake ports, loaded and ready for Game/New, with helpers that click as a player.
#pragma once

#include "game/table.h"
#include "game/tests/deal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorix::fakes {

/// Keeps every report of the table, in order; `messagesAtGameEnd` tells whether the end-of-game
/// box had been shown when the game was reported.
class RecordingGameLog final : public GameLog {
public:
    explicit RecordingGameLog(const FakeDialogs& dialogs) : dialogs_(dialogs) {}
    void HandEnded(const GameRecord& game, int hand) override {
        hands.push_back(game.hands.at(static_cast<std::size_t>(hand - 1)));
        handNumbers.push_back(hand);
    }
    void GameEnded(const GameRecord& game) override {
        games.push_back(game);
        messagesAtGameEnd.push_back(dialogs_.messages.size());
    }
    void PracticeHandEnded(const PracticeRecord& hand) override { practice.push_back(hand); }
    std::vector<HandRecord> hands;
    std::vector<int> handNumbers;
    std::vector<PracticeRecord> practice;
    std::vector<GameRecord> games;
    std::vector<std::size_t> messagesAtGameEnd;

private:
    const FakeDialogs& dialogs_;
};

/// The table after its window has loaded, with every port faked.
class GameTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.SetGameLog(log);
        table.Start();
    }

    /// Game/New with the first hands chosen (table order), the rest of the deck in order.
    void NewGame(const HandValues& hands) {
        ScriptDeal(ports.random, hands);
        table.NewGame();
    }

    /// Clicks the first available card showing `value`; fails the test if there is none.
    void ClickValue(int value) {
        for (int k = 0; k < kPositions; ++k) {
            if (table.Card(k).enabled && table.Card(k).value == value) {
                table.PlayCard(k);
                return;
            }
        }
        ADD_FAILURE() << "no available card of value " << value;
    }

    /// Clicks a sequence written as the display formula ("10x(2+3"): numbers on the cards,
    /// everything else on the operator buttons.
    void Enter(std::string_view inputs) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            if (inputs[i] >= '0' && inputs[i] <= '9') {
                int value = inputs[i] - '0';
                if (value == 1 && i + 1 < inputs.size() && inputs[i + 1] == '0') {
                    value = 10;
                    ++i;
                }
                ClickValue(value);
                continue;
            }
            bool found = false;
            for (int b = 0; b < 6 && !found; ++b) {
                if (GameTable::OperatorCaption(b)[0] == inputs[i]) {
                    table.PlayOperator(b);
                    found = true;
                }
            }
            if (!found) {
                ADD_FAILURE() << "no button for '" << inputs[i] << "'";
            }
        }
    }

    /// Types each character of `keys`.
    void Type(std::string_view keys) {
        for (char key : keys) {
            table.TypeKey(static_cast<char16_t>(static_cast<unsigned char>(key)));
        }
    }

    /// How many times the click sound played.
    int Clicks() const {
        int clicks = 0;
        for (int id : ports.wave.played) {
            clicks += id == 1005 ? 1 : 0;
        }
        return clicks;
    }

    FakePorts ports;
    GameTable table{ports.dialogs, ports.clock,    ports.random, ports.wave,
                    ports.music,   ports.settings, ports.topTen};
    RecordingGameLog log{ports.dialogs};
};

} // namespace quorix::fakes
