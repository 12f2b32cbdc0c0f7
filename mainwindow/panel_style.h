// PanelStyle: the panel's widget style. The platform's own, except that a push button whose style
// sheet makes its background transparent draws no panel of its own, so the window's artwork
// shows through as the form intends (Fusion would fill such a panel with black).
#pragma once

#include <QProxyStyle>

class PanelStyle : public QProxyStyle {
public:
    PanelStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
