// The common part of an accessible item that has no object of its own.
#pragma once

#include <QAccessibleInterface>

namespace platform {

// An item of an accessible list that is no widget (a rod of the board, a
// line of the list box): no object, no children, no text to set, the role
// of a list item. Its list makes it and deletes it; what the item is (its
// validity, window, parent, text, place and state) the item says.
class AccessibleItem : public QAccessibleInterface {
public:
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }
};

} // namespace platform
