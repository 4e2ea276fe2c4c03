// The accessible objects of the controls an assistive tool acts on, built
// on Qt's public accessibility classes (QAccessibleWidget and the action,
// value, text and editable-text interfaces). What they tell is what Qt's
// own objects for these controls tell; what acts goes through
// RunWhenNotWaiting.
#include "platform/AccessibleControls.h"

#include "platform/AccessibleItem.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/QtVersions.h"
#include "platform/UpDown.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace platform {

namespace {

// How soon a tool's request is done outside a wait.
enum class When {
    AtOnce,   // before the tool is answered, as Qt's own objects do it
    NextTurn, // at the next turn of the event loop: a click, which may run a
              // whole solve, answers the tool first (Qt's own objects
              // click a pressed button from a timer)
};

// Does what a tool asked of `widget`, now or, during a wait, at its end.
// Nothing happens once the widget is gone or while it is disabled, as with
// a click.
template <typename Widget>
void Act(Widget *widget, std::function<void(Widget &)> action, When when = When::AtOnce)
{
    QPointer<Widget> target(widget);
    auto work = [target, action = std::move(action)] {
        if (target && target->isEnabled())
            action(*target);
    };
    if (when == When::AtOnce)
        RunWhenNotWaiting(widget, std::move(work));
    else
        PostWhenNotWaiting(widget, std::move(work));
}

// The action every focusable widget has: it takes the focus (a window is
// activated first), as QAccessibleWidget does it.
void TakeFocus(QWidget &widget)
{
    if (widget.isWindow())
        widget.activateWindow();
    widget.setFocus();
}

// A caption's text without its mnemonic marks: "&&" is an ampersand, a
// lone '&' marks the next letter.
QString WithoutMnemonic(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (++i == caption.size())
                break;
        }
        text.append(caption.at(i));
    }
    return text;
}

// A widget's accessible object whose focus action waits as every action
// does. The controls' own objects below derive from it.
class ActingWidget : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    void doAction(const QString &action) override
    {
        if (action == setFocusAction())
            Act<QWidget>(widget(), TakeFocus);
    }
};

// A push button, a check box, a radio button, an up-down's arrow: "Press"
// clicks it, "Toggle" toggles it.
class ButtonAccessible : public ActingWidget {
public:
    explicit ButtonAccessible(QAbstractButton *button)
        : ActingWidget(button, QAccessible::Button)
    {
        addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
    }

    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }

    QAccessible::Role role() const override
    {
        if (button()->isCheckable())
            return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                name = WithoutMnemonic(button()->text());
            if (!name.isEmpty())
                return name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const QAbstractButton *b = button();
        if (b->isCheckable())
            state.checkable = true;
        if (b->isChecked())
            state.checked = true;
        if (b->isDown())
            state.pressed = true;
        if (const auto *push = qobject_cast<const QPushButton *>(b); push && push->isDefault())
            state.defaultButton = true;
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            if (button()->isCheckable())
                names << toggleAction();
            if (!button()->isCheckable() || (HANOI_QT_CHECK_BOX_PRESS_ACTION && role() == QAccessible::CheckBox))
                names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            Act<QAbstractButton>(button(), [](QAbstractButton &b) { b.click(); }, When::NextTurn);
        else if (action == toggleAction())
            Act<QAbstractButton>(button(), [](QAbstractButton &b) { b.toggle(); });
        else
            ActingWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction())
            return {button()->shortcut().toString()};
        return {};
    }
};

// An up-down: a spin button whose value is its position. A value set is
// a step to it, as its arrows make; Qt's bridge gives it the actions
// "Increase" and "Decrease" too, a step of one either way.
class UpDownAccessible : public ActingWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDown *upDown)
        : ActingWidget(upDown, QAccessible::SpinBox)
    {
    }

    UpDown *upDown() const { return static_cast<UpDown *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return ActingWidget::interface_cast(t);
    }

    // Named as its edit is, unless it has a name of its own.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(upDown()->associate()))
                return edit->text(QAccessible::Name);
        }
        if (t == QAccessible::Value)
            return QString::number(upDown()->shownPosition());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return upDown()->shownPosition(); }
    void setCurrentValue(const QVariant &value) override
    {
        bool number = false;
        const double wanted = value.toDouble(&number);
        if (!number || !std::isfinite(wanted))
            return;
        const int position = static_cast<int>(std::lround(
            std::clamp(wanted, static_cast<double>(upDown()->minimum()), static_cast<double>(upDown()->maximum()))));
        Act<UpDown>(upDown(), [position](UpDown &u) { u.stepTo(position); });
    }
    QVariant maximumValue() const override { return upDown()->maximum(); }
    QVariant minimumValue() const override { return upDown()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }
};

// A line edit: its text to read, with the caret and the selection, and to
// edit. Its characters' places are those of a line edit that shows its
// text from the start, as the program's short numbers are.
class EditAccessible : public ActingWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(QLineEdit *edit)
        : ActingWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }
    bool shown() const { return edit()->echoMode() == QLineEdit::Normal; }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return ActingWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        if (t == QAccessible::Value) {
            if (shown())
                text = edit()->text();
            else if (edit()->echoMode() != QLineEdit::NoEcho)
                text = QString(edit()->text().size(), QLatin1Char('*'));
        }
        if (text.isEmpty())
            text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Description)
            text = edit()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value)
            return;
        Act<QLineEdit>(edit(), [text](QLineEdit &e) { SetValidText(e, text); });
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        if (edit()->isReadOnly())
            state.readOnly = true;
        if (!shown())
            state.passwordEdit = true;
        state.selectableText = true;
        return state;
    }

    // Reading.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset || !shown())
            return {};
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        if (!shown())
            return hidden(startOffset, endOffset);
        return QAccessibleTextInterface::textBeforeOffset(caretFor(offset), boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        if (!shown())
            return hidden(startOffset, endOffset);
        return QAccessibleTextInterface::textAfterOffset(caretFor(offset), boundary, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        if (!shown())
            return hidden(startOffset, endOffset);
        return QAccessibleTextInterface::textAtOffset(caretFor(offset), boundary, startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return {};
        const QFontMetrics metrics(edit()->font());
        const QRect contents = edit()->contentsRect().marginsRemoved(edit()->textMargins());
        // QLineEdit keeps two pixels between its contents' edge and the text.
        constexpr int kTextIndent = 2;
        const int x = contents.x() + kTextIndent + metrics.horizontalAdvance(edit()->text().left(offset));
        const QRect local(x, edit()->textMargins().top(), metrics.horizontalAdvance(character), metrics.height());
        return local.translated(edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // A line edit's text has no attributes.
        *startOffset = *endOffset = offset;
        return {};
    }

    // Acting: the caret, the selection, the text.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Act<QLineEdit>(edit(), [](QLineEdit &e) { e.deselect(); });
    }
    void setCursorPosition(int position) override
    {
        Act<QLineEdit>(edit(), [position](QLineEdit &e) { e.setCursorPosition(position); });
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Act<QLineEdit>(edit(), [startOffset, endOffset](QLineEdit &e) {
                e.setSelection(startOffset, endOffset - startOffset);
            });
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Act<QLineEdit>(edit(), [startIndex, endIndex](QLineEdit &e) {
            e.setCursorPosition(endIndex);
            e.setCursorPosition(startIndex);
        });
    }
    void deleteText(int startOffset, int endOffset) override
    {
        Act<QLineEdit>(edit(), [startOffset, endOffset](QLineEdit &e) {
            e.setText(e.text().remove(startOffset, endOffset - startOffset));
        });
    }
    void insertText(int offset, const QString &text) override
    {
        Act<QLineEdit>(edit(), [offset, text](QLineEdit &e) { e.setText(e.text().insert(offset, text)); });
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        Act<QLineEdit>(edit(), [startOffset, endOffset, text](QLineEdit &e) {
            e.setText(e.text().replace(startOffset, endOffset - startOffset, text));
        });
    }

private:
    // The caret's offset where a tool asks for it (-2).
    int caretFor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
    static QString hidden(int *startOffset, int *endOffset)
    {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The text set, unless the edit's validator refuses it.
    static void SetValidText(QLineEdit &edit, QString text)
    {
        if (const QValidator *validator = edit.validator()) {
            int position = 0;
            if (validator->validate(text, position) != QValidator::Acceptable)
                return;
        }
        edit.setText(text);
    }
};

class ListAccessible;

// What a tool's request does to a line's selection.
enum class Selecting { Select, Unselect, Toggle };

// A line of the list box. It has no object of its own; the list makes it
// and deletes it.
class LineAccessible : public AccessibleItem, public QAccessibleActionInterface {
public:
    LineAccessible(ListAccessible *list, int row)
        : list_(list)
        , row_(row)
    {
    }

    bool isValid() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    // "Toggle" selects the line, or drops its selection.
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString &action) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QModelIndex index() const;

    ListAccessible *list_;
    int row_;
};

// The list box: a list of its lines, which a tool selects through the
// lines' actions and, where Qt has it, the selection interface.
class ListAccessible : public ActingWidget
#if HANOI_QT_HAS_SELECTION_INTERFACE
    , public QAccessibleSelectionInterface
#endif
{
public:
    explicit ListAccessible(ListBox *list)
        : ActingWidget(list, QAccessible::List)
    {
    }
    ~ListAccessible() override
    {
        for (const auto &[row, id] : lineIds_)
            QAccessible::deleteAccessibleInterface(id);
    }

    ListBox *list() const { return static_cast<ListBox *>(widget()); }

    int childCount() const override { return list()->model() ? list()->model()->rowCount() : 0; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto found = lineIds_.find(index);
        if (found == lineIds_.end())
            found = lineIds_
                        .emplace(index, QAccessible::registerAccessibleInterface(
                                            new LineAccessible(const_cast<ListAccessible *>(this), index)))
                        .first;
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (const auto &[row, id] : lineIds_)
            if (QAccessible::accessibleInterface(id) == child)
                return row < childCount() ? row : -1;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = list()->currentIndex();
        return current.isValid() ? child(current.row()) : nullptr;
    }

    // Selects line `row`, drops its selection or toggles it; as the list's
    // selection mode lets a click do it.
    void selectLine(int row, Selecting how)
    {
        Act<ListBox>(list(), [row, how](ListBox &list) {
            QItemSelectionModel *selection = list.selectionModel();
            if (!selection || !list.model() || row >= list.model()->rowCount()
                || list.selectionMode() == QAbstractItemView::NoSelection)
                return;
            const QModelIndex line = list.model()->index(row, 0);
            const bool select = how == Selecting::Toggle ? !selection->isSelected(line) : how == Selecting::Select;
            if (!select)
                selection->select(line, QItemSelectionModel::Deselect);
            else
                selection->select(line, list.selectionMode() == QAbstractItemView::SingleSelection
                                            ? QItemSelectionModel::ClearAndSelect
                                            : QItemSelectionModel::Select);
        });
    }

    // As Qt's own list, it has the focus action of a widget only where
    // Qt's has it (elsewhere a tool's focus grab is refused).
    void *interface_cast(QAccessible::InterfaceType t) override
    {
#if HANOI_QT_HAS_SELECTION_INTERFACE
        if (t == QAccessible::SelectionInterface)
            return static_cast<QAccessibleSelectionInterface *>(this);
#endif
        if (t == QAccessible::ActionInterface && !HANOI_QT_LIST_FOCUS_ACTION)
            return nullptr;
        return ActingWidget::interface_cast(t);
    }

#if HANOI_QT_HAS_SELECTION_INTERFACE

    int selectedItemCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<QAccessibleInterface *> selectedItems() const override
    {
        QList<QAccessibleInterface *> items;
        for (const QModelIndex &row : selectedRows())
            items.append(child(row.row()));
        return items;
    }
    bool select(QAccessibleInterface *item) override { return selectChild(item, Selecting::Select); }
    bool unselect(QAccessibleInterface *item) override { return selectChild(item, Selecting::Unselect); }
    bool selectAll() override
    {
        if (list()->selectionMode() != QAbstractItemView::MultiSelection
            && list()->selectionMode() != QAbstractItemView::ExtendedSelection)
            return false;
        Act<ListBox>(list(), [](ListBox &l) { l.selectAll(); });
        return true;
    }
    bool clear() override
    {
        Act<ListBox>(list(), [](ListBox &l) { l.clearSelection(); });
        return true;
    }
#endif

private:
#if HANOI_QT_HAS_SELECTION_INTERFACE
    QModelIndexList selectedRows() const
    {
        return list()->selectionModel() ? list()->selectionModel()->selectedRows() : QModelIndexList();
    }
    bool selectChild(QAccessibleInterface *item, Selecting how)
    {
        const int row = indexOfChild(item);
        if (row < 0)
            return false;
        selectLine(row, how);
        return true;
    }
#endif

    mutable std::map<int, QAccessible::Id> lineIds_;
};

bool LineAccessible::isValid() const
{
    return list_->isValid() && row_ < list_->childCount();
}

QWindow *LineAccessible::window() const
{
    return list_->window();
}

QAccessibleInterface *LineAccessible::parent() const
{
    return list_;
}

QModelIndex LineAccessible::index() const
{
    return isValid() ? list_->list()->model()->index(row_, 0) : QModelIndex();
}

QString LineAccessible::text(QAccessible::Text t) const
{
    const QModelIndex line = index();
    if (t != QAccessible::Name || !line.isValid())
        return {};
    const QString spoken = line.data(Qt::AccessibleTextRole).toString();
    return spoken.isEmpty() ? line.data(Qt::DisplayRole).toString() : spoken;
}

QRect LineAccessible::rect() const
{
    const QModelIndex line = index();
    if (!line.isValid())
        return {};
    const QWidget *viewport = list_->list()->viewport();
    return list_->list()->visualRect(line).translated(viewport->mapToGlobal(QPoint(0, 0)));
}

QAccessible::State LineAccessible::state() const
{
    QAccessible::State state;
    const QModelIndex line = index();
    if (!line.isValid()) {
        state.invalid = true;
        return state;
    }
    const ListBox *list = list_->list();
    const QRect shown(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size());
    if (!shown.intersects(rect()))
        state.invisible = true;
    if (list->selectionMode() != QAbstractItemView::NoSelection)
        state.selectable = true;
    state.focusable = true;
    if (list->selectionModel() && list->selectionModel()->isSelected(line))
        state.selected = true;
    if (list->currentIndex() == line)
        state.focused = true;
    return state;
}

void LineAccessible::doAction(const QString &action)
{
    if (action == toggleAction() && isValid())
        list_->selectLine(row_, Selecting::Toggle);
}

// The interfaces above for the controls they are for, asked for the most
// derived class of each object first; other objects are left to Qt.
QAccessibleInterface *ControlFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto *upDown = qobject_cast<UpDown *>(object))
        return new UpDownAccessible(upDown);
    if (auto *list = qobject_cast<ListBox *>(object))
        return new ListAccessible(list);
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return new EditAccessible(edit);
    if (auto *button = qobject_cast<QAbstractButton *>(object)) {
        // A button that opens a menu is Qt's.
        const auto *push = qobject_cast<QPushButton *>(button);
        const auto *tool = qobject_cast<QToolButton *>(button);
        if ((push && push->menu()) || (tool && tool->menu()))
            return nullptr;
        return new ButtonAccessible(button);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(ControlFactory);
        return true;
    }();
    (void)installed;
}

} // namespace platform
