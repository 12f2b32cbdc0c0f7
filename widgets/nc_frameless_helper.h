// NcFramelessHelper: lets a frameless window be dragged by its surface (by the compositor or window
// manager where there is one) and, when resizing is on, resized from a band along its edges.
#pragma once

#include <QObject>

#include <memory>

class QWidget;
class FramelessHelperOptions;

class NcFramelessHelper : public QObject {
public:
    explicit NcFramelessHelper(QObject* parent = nullptr);
    ~NcFramelessHelper() override;

    // Starts watching `widget`; a widget already watched is left as it is.
    void attachWidget(QWidget* widget);
    // Edge resizing and resize cursors, for every watched widget at once.
    void setResizeEnabled(bool enabled);

    // Never consumes an event.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<FramelessHelperOptions> d;
};
