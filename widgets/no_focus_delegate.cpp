// NoFocusDelegate: hides the focus state from the styled delegate's painting.
#include "no_focus_delegate.h"

NoFocusDelegate::NoFocusDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

NoFocusDelegate::~NoFocusDelegate() = default;

void NoFocusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem without_focus(option);
    without_focus.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, without_focus, index);
}
