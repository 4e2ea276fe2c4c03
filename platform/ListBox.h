// A list box for hundreds of thousands of short lines: the lines live in one
// byte buffer (one byte per character) and the view is told about new rows
// in batches, when Qt next processes events. Tab characters expand to tab
// stops every eight average character widths.
#pragma once

#include <QAbstractListModel>
#include <QListView>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LineStore : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Lines are stored as Latin-1 bytes; characters outside it become '?'.
    void append(std::string_view latin1);
    void clear();
    std::size_t count() const { return ends_.size(); }
    std::string_view line(std::size_t index) const;
    // The whole list, every line followed by CR LF.
    std::string textWithCrLf() const;

    // Tells attached views about lines appended since the last call.
    void publish();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::string chars_;
    std::vector<std::size_t> ends_;
    int published_ = 0;
    bool publishQueued_ = false;
};

class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    void addLine(std::string_view latin1) { store_.append(latin1); }
    void addLine(const QString &text);
    void clear() { store_.clear(); }
    std::size_t count() const { return store_.count(); }
    QString line(std::size_t index) const;
    const LineStore &lines() const { return store_; }
    LineStore &lines() { return store_; }

    static constexpr int kItemHeight = 14;

    // The tooltip's text, asked for each time the tooltip is about to show.
    std::function<QString()> toolTipText;

signals:
    // A click in the list while it holds a line, or a key press that moves
    // the selected line: once per press, at the first move. A held key
    // moves the line on with its repeats, which report nothing.
    void listClicked();

protected:
    bool viewportEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The arrow, page, Home and End keys move by whole rows, counted from
    // the row numbers. The view lays out a long list in batches and starts
    // again whenever lines are added, so while a solve lists its moves only
    // the first batch has places; a search by places stops there, and a
    // page key can spend many seconds looking beyond it.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    LineStore store_;
    bool pressReported_ = false; // the key press being held has moved the line
};

} // namespace platform
