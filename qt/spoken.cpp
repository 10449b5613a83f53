// SPDX-License-Identifier: GPL-3.0-or-later
// The signs of a formula put into words.
#include "qt/spoken.h"

#include <QCoreApplication>
#include <QStringList>

namespace quorix {
namespace {

// The words for the signs; the context is what the translations are filed under.
constexpr const char* kContext = "SpokenFormula";

QString SignWord(QChar sign) {
    switch (sign.unicode()) {
    case u'(':
        return QCoreApplication::translate(kContext, "open bracket");
    case u')':
        return QCoreApplication::translate(kContext, "close bracket");
    case u'+':
        return QCoreApplication::translate(kContext, "plus");
    case u'-':
        return QCoreApplication::translate(kContext, "minus");
    case u'x':
    case u'X':
    case u'*':
        return QCoreApplication::translate(kContext, "times");
    case u'%':
    case u'/':
        return QCoreApplication::translate(kContext, "divided by");
    case u'=':
        return QCoreApplication::translate(kContext, "equals");
    default:
        return {};
    }
}

bool IsNumberChar(QChar c) {
    return c.isDigit() || c == u'.';
}

} // namespace

QString SpokenFormula(const QString& formula) {
    QStringList words;
    qsizetype i = 0;
    while (i < formula.size()) {
        const QChar c = formula.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (IsNumberChar(c)) {
            while (end < formula.size() && IsNumberChar(formula.at(end))) {
                ++end;
            }
            words.push_back(formula.mid(i, end - i));
        } else if (c.isLetter()) {
            while (end < formula.size() && formula.at(end).isLetter()) {
                ++end;
            }
            // A lone "x" between numbers or brackets is the times sign; any other run of
            // letters is a word, with whatever stands right after it ("solution!").
            if (end - i == 1 && SignWord(c).size() > 0) {
                words.push_back(SignWord(c));
            } else {
                while (end < formula.size() && !formula.at(end).isSpace()) {
                    ++end;
                }
                words.push_back(formula.mid(i, end - i));
            }
        } else if (const QString word = SignWord(c); !word.isEmpty()) {
            words.push_back(word);
        } else {
            words.push_back(QString(c));
        }
        i = end;
    }
    return words.join(u' ');
}

} // namespace quorix
