// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible interfaces of the table cards and the announced labels, and the factory that
// hands them to Qt.
#include "qt/accessible.h"

#include "qt/cardimage.h"
#include "qt/twips.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <array>

namespace quorix {

namespace {

constexpr int kFaces = 40;
constexpr int kBacks = 4;

// A table card is read as a button: it takes a press exactly while the model lets the card be
// used, and the press does what a click does.
class CardAccessible final : public QAccessibleWidget {
public:
    explicit CardAccessible(CardImage* card) : QAccessibleWidget(card, QAccessible::Button) {}

    QStringList actionNames() const override {
        // A disabled card offers nothing to press, as a disabled button does.
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            static_cast<CardImage*>(widget())->Click();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The text of a label through the text interface: that is where AT-SPI clients read a label's
// text and hear its changes.
class LabelText : public QAccessibleTextInterface {
public:
    // Nothing can be selected and there is no caret in a label.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override {
        const QString shown = Shown();
        const int start = std::clamp(startOffset, 0, static_cast<int>(shown.size()));
        // AT-SPI asks for "to the end" with -1.
        const int end = endOffset < 0
                            ? static_cast<int>(shown.size())
                            : std::clamp(endOffset, start, static_cast<int>(shown.size()));
        return shown.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }

    QRect characterRect(int offset) const override {
        const QLabel* label = Label();
        const QString shown = Shown();
        if (label == nullptr || offset < 0 || offset >= shown.size()) {
            return {};
        }
        // Left-aligned and centred labels start their text at different places; the reader only
        // needs a box near the character, which this gives for either.
        const QFontMetrics metrics(label->font());
        const QRect contents = label->contentsRect();
        const int textWidth = metrics.horizontalAdvance(shown);
        int left = contents.left() + std::max(label->indent(), 0);
        if (label->alignment() & Qt::AlignHCenter) {
            left = contents.left() + (contents.width() - textWidth) / 2;
        }
        const int x = left + metrics.horizontalAdvance(shown.left(offset));
        const int y = contents.top() + (contents.height() - metrics.height()) / 2;
        const QRect local(x, y, metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return QRect(label->mapToGlobal(local.topLeft()), local.size());
    }

    int offsetAtPoint(const QPoint& point) const override {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point)) {
                return offset;
            }
        }
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

protected:
    // The label whose text this is; none once it is gone.
    virtual const QLabel* Label() const = 0;
    QString Shown() const {
        const QLabel* label = Label();
        return label != nullptr ? label->text() : QString();
    }
};

// The announced labels are static text whose content is also reachable through the text
// interface.
class AnnouncedLabelAccessible : public QAccessibleWidget, public LabelText {
public:
    explicit AnnouncedLabelAccessible(AnnouncedLabel* label,
                                      QAccessible::Role role = QAccessible::StaticText)
        : QAccessibleWidget(label, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return Shown();
        }
        return QAccessibleWidget::text(kind);
    }
    using LabelText::text;

protected:
    const QLabel* Label() const override { return static_cast<const QLabel*>(widget()); }
};

// What the status line shows, as the one item inside the status bar: a screen reader's
// status-bar command reads the items of a status bar, not the bar's own text, and so does its
// presentation of a status bar that takes the focus.
class StatusTextAccessible final : public QAccessibleInterface, public LabelText {
public:
    explicit StatusTextAccessible(QLabel* label) : label_(label) {}

    bool isValid() const override { return !label_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return label_ != nullptr ? label_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(label_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name || kind == QAccessible::Value ? Shown() : QString();
    }
    using LabelText::text;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (label_ == nullptr) {
            return {};
        }
        const QRect contents = label_->contentsRect();
        return QRect(label_->mapToGlobal(contents.topLeft()), contents.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = label_ == nullptr || !label_->isVisible();
        state.readOnly = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : nullptr;
    }

protected:
    const QLabel* Label() const override { return label_.data(); }

private:
    QPointer<QLabel> label_;
};

// The status line is a status bar holding its text as its one item; the bar keeps the text
// itself as well, for clients that read the bar.
class StatusLineAccessible final : public AnnouncedLabelAccessible {
public:
    explicit StatusLineAccessible(StatusLineLabel* label)
        : AnnouncedLabelAccessible(label, QAccessible::StatusBar) {}
    ~StatusLineAccessible() override {
        if (textId_ != 0) {
            QAccessible::deleteAccessibleInterface(textId_);
        }
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        if (index != 0) {
            return nullptr;
        }
        if (textId_ == 0) {
            textId_ = QAccessible::registerAccessibleInterface(
                new StatusTextAccessible(static_cast<QLabel*>(widget())));
        }
        return QAccessible::accessibleInterface(textId_);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && textId_ != 0 &&
                       child == QAccessible::accessibleInterface(textId_)
                   ? 0
                   : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* text = child(0);
        return text != nullptr && text->rect().contains(x, y) ? text : nullptr;
    }

private:
    mutable QAccessible::Id textId_ = 0;
};

// A link reads as one, and its press action follows it.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            static_cast<LinkLabel*>(widget())->Activate();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The application's style with its focus frame as thick as the window scale makes everything
// else (a thin line is lost at 200 %), and, for a button that asks for it, with a focus frame
// inside a focused push button: some styles draw focus and "default button" alike, so on the
// default button the focus would not show.
class KeyboardFocusStyle final : public QProxyStyle {
public:
    explicit KeyboardFocusStyle(bool frameInsideButton)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())),
          frameInsideButton_(frameInsideButton) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        const int lines = FocusFrameWidth(WindowScale());
        if (element == CE_PushButton && lines > 1 && (option->state & State_HasFocus) &&
            (option->state & State_KeyboardFocusChange)) {
            // Styles that show a focused button by the colour of its edge draw that edge one
            // pixel wide: as many more lines of that colour inside it as the scale asks.
            painter->save();
            painter->setPen(QPen(option->palette.highlight().color(), 1));
            painter->setBrush(Qt::NoBrush);
            for (int line = 1; line < lines; ++line) {
                painter->drawRect(option->rect.adjusted(line, line, -line - 1, -line - 1));
            }
            painter->restore();
        }
        if (frameInsideButton_ && element == CE_PushButton &&
            (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*option);
            focus.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
            focus.backgroundColor = option->palette.button().color();
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameFocusRect) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The style's own frame, once more a pixel further in for each step of the scale: its
        // look stays the style's, and at 100 % it is exactly the style's.
        const int lines = FocusFrameWidth(WindowScale());
        for (int line = 0; line < lines; ++line) {
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFocusRect*>(option)) {
                QStyleOptionFocusRect inner = *frame;
                inner.rect = frame->rect.adjusted(line, line, -line, -line);
                QProxyStyle::drawPrimitive(element, &inner, painter, widget);
            } else {
                QStyleOption inner = *option;
                inner.rect = option->rect.adjusted(line, line, -line, -line);
                QProxyStyle::drawPrimitive(element, &inner, painter, widget);
            }
        }
    }

private:
    bool frameInsideButton_;
};

void GiveFocusStyle(QWidget* widget, bool frameInsideButton) {
    auto* style = new KeyboardFocusStyle(frameInsideButton);
    // The widget does not own a style it is given; the style goes with it.
    style->setParent(widget);
    widget->setStyle(style);
}

// A command of a menu as a screen reader should find it: a check mark it can take is told
// when it is not there too ("not checked"), and an item that opens a menu of its own is a menu.
// Qt before 6.8 tells only a check mark that is there, and calls every item a menu item.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

    bool isValid() const override { return !menu_.isNull() && !action_.isNull(); }
    QObject* object() const override { return action_; }
    QWindow* window() const override {
        return menu_ != nullptr ? menu_->windowHandle() : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(menu_.data());
    }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && Submenu() != nullptr ? QAccessible::queryAccessibleInterface(Submenu())
                                                  : nullptr;
    }
    int childCount() const override { return Submenu() != nullptr ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && Submenu() != nullptr && child->object() == Submenu() ? 0 : -1;
    }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        switch (kind) {
        case QAccessible::Name: {
            QString name = action_->text();
            // The access key's mark goes; a doubled one is a shown "&".
            name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            name.remove(QLatin1Char('&'));
            name.replace(QStringLiteral("\x01"), QStringLiteral("&"));
            return name;
        }
        case QAccessible::Accelerator: {
            const QKeySequence key = !action_->shortcut().isEmpty()
                                         ? action_->shortcut()
                                         : QKeySequence::mnemonic(action_->text());
            return key.toString(QKeySequence::NativeText);
        }
        case QAccessible::Description:
            return action_->statusTip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect place = menu_->actionGeometry(action_);
        return {menu_->mapToGlobal(place.topLeft()), place.size()};
    }

    QAccessible::Role role() const override {
        if (!isValid()) {
            return QAccessible::MenuItem;
        }
        if (action_->isSeparator()) {
            return QAccessible::Separator;
        }
        if (Submenu() != nullptr) {
            return QAccessible::PopupMenu;
        }
        if (action_->isCheckable()) {
            return QAccessible::CheckBox;
        }
        return QAccessible::MenuItem;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        if (menu_->isHidden() || !action_->isVisible()) {
            state.invisible = true;
        }
        state.focusable = action_->isEnabled() && !action_->isSeparator();
        state.focused = menu_->activeAction() == action_;
        state.disabled = !action_->isEnabled();
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        state.hasPopup = Submenu() != nullptr;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || !action_->isEnabled() || action_->isSeparator()) {
            return {};
        }
        return {Submenu() != nullptr ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!isValid() || !action_->isEnabled()) {
            return;
        }
        if (name == pressAction()) {
            action_->trigger();
        } else if (name == showMenuAction()) {
            menu_->setActiveAction(action_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* Submenu() const { return action_ != nullptr ? action_->menu() : nullptr; }

    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// A menu whose items are MenuItemAccessible, one for each of its commands, shown or not.
class MenuAccessible final : public QAccessibleWidget {
public:
    explicit MenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}
    ~MenuAccessible() override {
        for (const QAccessible::Id id : std::as_const(items_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return static_cast<int>(Menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = Menu()->actions();
        if (index < 0 || index >= actions.size()) {
            return nullptr;
        }
        QAction* action = actions.at(index);
        auto known = items_.constFind(action);
        if (known == items_.constEnd() || QAccessible::accessibleInterface(*known) == nullptr ||
            !QAccessible::accessibleInterface(*known)->isValid()) {
            if (known != items_.constEnd()) {
                QAccessible::deleteAccessibleInterface(*known);
            }
            known = items_.insert(action, QAccessible::registerAccessibleInterface(
                                              new MenuItemAccessible(Menu(), action)));
        }
        return QAccessible::accessibleInterface(*known);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        return static_cast<int>(
            Menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
        return action != nullptr ? child(static_cast<int>(Menu()->actions().indexOf(action)))
                                 : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        QAction* active = Menu()->activeAction();
        return active != nullptr ? child(static_cast<int>(Menu()->actions().indexOf(active)))
                                 : nullptr;
    }
    // The item that opens the menu, in the menu bar or the menu above, as for Qt's own menus:
    // a screen reader finds the window of the menu through it.
    QAccessibleInterface* parent() const override {
        QAction* opener = Menu()->menuAction();
        if (opener != nullptr) {
            for (QObject* owner : opener->associatedObjects()) {
                auto* widget = qobject_cast<QWidget*>(owner);
                if (widget == nullptr || widget == Menu() ||
                    (qobject_cast<QMenu*>(widget) == nullptr &&
                     qobject_cast<QMenuBar*>(widget) == nullptr)) {
                    continue;
                }
                const qsizetype at = widget->actions().indexOf(opener);
                QAccessibleInterface* above = QAccessible::queryAccessibleInterface(widget);
                if (at >= 0 && above != nullptr) {
                    if (QAccessibleInterface* item = above->child(static_cast<int>(at))) {
                        return item;
                    }
                }
            }
        }
        return QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            QString title = Menu()->title();
            title.remove(QLatin1Char('&'));
            return title;
        }
        return QAccessibleWidget::text(kind);
    }

private:
    QMenu* Menu() const { return static_cast<QMenu*>(widget()); }

    mutable QHash<QAction*, QAccessible::Id> items_;
};

QAccessibleInterface* QuorixAccessibleFactory(const QString&, QObject* object) {
    if (auto* card = qobject_cast<CardImage*>(object)) {
        return new CardAccessible(card);
    }
    if (auto* status = qobject_cast<StatusLineLabel*>(object)) {
        return new StatusLineAccessible(status);
    }
    if (auto* label = qobject_cast<AnnouncedLabel*>(object)) {
        return new AnnouncedLabelAccessible(label);
    }
    if (auto* link = qobject_cast<LinkLabel*>(object)) {
        return new LinkAccessible(link);
    }
    if (auto* menu = qobject_cast<QMenu*>(object)) {
        return new MenuAccessible(menu);
    }
    return nullptr;
}

} // namespace

QString CardAccessibleName(int picture) {
    static const std::array<const char*, 10> kValues{"Ace", "Two",   "Three", "Four", "Five",
                                                     "Six", "Seven", "Eight", "Nine", "Ten"};
    // The suit order of the card indices.
    static const std::array<const char*, 4> kSuits{"clubs", "diamonds", "hearts", "spades"};
    if (picture >= 0 && picture < kFaces) {
        return QStringLiteral("%1 of %2")
            .arg(QString::fromLatin1(kValues[static_cast<std::size_t>(picture / 4)]),
                 QString::fromLatin1(kSuits[static_cast<std::size_t>(picture % 4)]));
    }
    if (picture >= kFaces && picture < kFaces + kBacks) {
        return QStringLiteral("Face-down card");
    }
    return QStringLiteral("Used card");
}

void InstallAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(QuorixAccessibleFactory);
        return true;
    }();
    (void)installed;
}

AnnouncedLabel::AnnouncedLabel(const QString& accessibleName, QWidget* parent) : QLabel(parent) {
    InstallAccessibleFactory();
    setAccessibleName(accessibleName);
}

void AnnouncedLabel::SetShownText(const QString& text) {
    const QString old = this->text();
    if (old == text) {
        return;
    }
    setText(text);
    QAccessibleTextUpdateEvent event(this, 0, old, text);
    QAccessible::updateAccessibility(&event);
}

int FocusFrameWidth(qreal scale) {
    return std::max(1, qRound(scale));
}

void ShowKeyboardFocus(QAbstractButton* button) {
    GiveFocusStyle(button, true);
}

void ScaleFocusFrame(QWidget* widget) {
    GiveFocusStyle(widget, false);
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    InstallAccessibleFactory();
    setText(text);
}

} // namespace quorix
