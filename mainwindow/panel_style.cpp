// PanelStyle: the platform's style with see-through panels for transparent push buttons.
#include "panel_style.h"

#include <QStyleOption>

// Built on the platform's own style: Fusion on Linux desktops without a theme of their own.
PanelStyle::PanelStyle() : QProxyStyle(nullptr) {}

void PanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element == PE_PanelButtonCommand && option != nullptr &&
        option->palette.brush(QPalette::Button).color().alpha() == 0) {
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
