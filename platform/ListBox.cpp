#include "platform/ListBox.h"

#include "platform/AccessibleControls.h"
#include "platform/KeyRepeat.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QToolTip>

#include <algorithm>

namespace platform {

void LineStore::append(std::string_view latin1)
{
    chars_.append(latin1);
    ends_.push_back(chars_.size());
    if (!publishQueued_) {
        publishQueued_ = true;
        QMetaObject::invokeMethod(this, &LineStore::publish, Qt::QueuedConnection);
    }
}

void LineStore::clear()
{
    beginResetModel();
    chars_.clear();
    chars_.shrink_to_fit();
    ends_.clear();
    ends_.shrink_to_fit();
    published_ = 0;
    endResetModel();
}

std::string_view LineStore::line(std::size_t index) const
{
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(chars_).substr(begin, ends_[index] - begin);
}

std::string LineStore::textWithCrLf() const
{
    std::string text;
    text.reserve(chars_.size() + 2 * ends_.size());
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        text.append(line(i));
        text.append("\r\n");
    }
    return text;
}

void LineStore::publish()
{
    publishQueued_ = false;
    const int total = static_cast<int>(ends_.size());
    if (total <= published_)
        return;
    beginInsertRows(QModelIndex(), published_, total - 1);
    published_ = total;
    endInsertRows();
}

int LineStore::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : published_;
}

QVariant LineStore::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= published_)
        return {};
    const std::string_view text = line(static_cast<std::size_t>(index.row()));
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

namespace {

// Draws a line with its tabs expanded and gives every row the same height.
class TabbedLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        if (selected)
            painter->fillRect(opt.rect, opt.palette.highlight());
        painter->setPen(selected ? opt.palette.highlightedText().color() : opt.palette.text().color());
        painter->setFont(opt.font);
        QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
        textOption.setWrapMode(QTextOption::NoWrap);
        textOption.setTabStopDistance(8 * QFontMetrics(opt.font).averageCharWidth());
        painter->drawText(QRectF(opt.rect.adjusted(2, 0, 0, 0)), opt.text, textOption);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(1, ListBox::kItemHeight);
    }
};

} // namespace

ListBox::ListBox(QWidget *parent)
    : QListView(parent)
    , store_(this)
{
    InstallAccessibleControls();
    setModel(&store_);
    setItemDelegate(new TabbedLineDelegate(this));
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(4096);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFrameShape(QFrame::NoFrame);
    WatchKeyRepeats();
}

void ListBox::addLine(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    store_.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString ListBox::line(std::size_t index) const
{
    const std::string_view text = store_.line(index);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace platform

namespace platform {

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && viewport()->rect().contains(event->position().toPoint())
        && store_.count() > 0)
        emit listClicked();
}

bool ListBox::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTipText) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), toolTipText(), viewport());
        return true;
    }
    return QListView::viewportEvent(event);
}

QModelIndex ListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const int rows = model()->rowCount();
    if (rows == 0)
        return {};
    if (!currentIndex().isValid())
        return model()->index(0, 0); // the first key picks the first line
    const int current = currentIndex().row();
    // A page is one row less than the list shows, so that a line stays in sight.
    const int page = std::max(1, viewport()->height() / kItemHeight - 1);
    int row = current;
    switch (cursorAction) {
    case MoveUp:
        row = current - 1;
        break;
    case MoveDown:
        row = current + 1;
        break;
    case MovePageUp:
        row = current - page;
        break;
    case MovePageDown:
        row = current + page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    default:
        return QListView::moveCursor(cursorAction, modifiers);
    }
    return model()->index(std::clamp(row, 0, rows - 1), 0);
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    if (!IsKeyRepeat(*event))
        pressReported_ = false;
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (!pressReported_ && currentIndex() != before && currentIndex().isValid()) {
        pressReported_ = true;
        emit listClicked();
    }
}

} // namespace platform
