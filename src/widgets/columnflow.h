#pragma once
// Columns of widgets that reflow: as many side by side as the width takes, each next one put
// under the shortest so far. A column's height is its preferred one; the last column of a
// track takes what is left of the track's height, down to its least.
#include <QLayout>
#include <QList>

namespace widgets {

class ColumnFlowLayout : public QLayout {
public:
    explicit ColumnFlowLayout(QWidget* parent = nullptr, int spacing = 16);
    ~ColumnFlowLayout() override;

    // One way of placing the columns: its track count and the size it takes, margins included.
    struct Arrangement {
        int tracks = 0;
        QSize size;
    };
    // Every way, from all columns side by side down to one track.
    QList<Arrangement> arrangements() const;
    // The size that fits `room` and takes the least of it: the smallest of the arrangements
    // that fit wholly, else the widest that fits across with a scroll bar beside it (the
    // room's height, for a scroll), else the narrowest cut to the room.
    QSize sizeFor(const QSize& room, int scrollBarWidth) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Placed {
        QList<QList<int>> tracks;  // the items of each track, top to bottom
        QList<int> widths, heights;
    };
    Placed place(int tracks) const;
    int tracksFor(int width) const;
    QSize sizeOf(const Placed& placed) const;

    QList<QLayoutItem*> items_;
};

}  // namespace widgets
