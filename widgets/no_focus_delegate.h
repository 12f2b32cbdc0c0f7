// NoFocusDelegate: draws item-view items as the styled delegate does, but never a focus frame.
#pragma once

#include <QStyledItemDelegate>

class NoFocusDelegate : public QStyledItemDelegate {
public:
    explicit NoFocusDelegate(QObject* parent = nullptr);
    ~NoFocusDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
