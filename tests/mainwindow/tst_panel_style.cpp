// The panel's style lets the artwork show through push buttons with a transparent background.
#include <QPushButton>
#include <QtTest>

#include "panel_style.h"

class tst_panel_style : public QObject {
    Q_OBJECT

private slots:
    void transparentButtonShowsItsParent_data();
    void transparentButtonShowsItsParent();
};

void tst_panel_style::transparentButtonShowsItsParent_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("seeThrough");
    QTest::newRow("transparent") << "QPushButton{background:transparent;}" << true;
    QTest::newRow("plain") << "" << false;
    QTest::newRow("coloured") << "QPushButton{background:blue;}" << false;
}

// A red-filled parent holds a 70 by 31 button at (10, 10); pixel (45, 25) lies inside the button,
// so it is red only when the button paints no background of its own: the transparent sheet gives
// red, while the empty and blue sheets do not.
void tst_panel_style::transparentButtonShowsItsParent() {
    QFETCH(QString, sheet);
    QFETCH(bool, seeThrough);
    PanelStyle style;
    QWidget parent;
    parent.setStyle(&style);
    parent.resize(100, 50);
    // autoFillBackground makes the parent paint its Window colour, red, behind the button.
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, Qt::red);
    parent.setPalette(palette);
    QPushButton button(&parent);
    button.setStyle(&style);
    button.setGeometry(10, 10, 70, 31);
    button.setStyleSheet(sheet);
    const QColor middle = parent.grab().toImage().pixelColor(45, 25);
    QCOMPARE(middle == QColor(Qt::red), seeThrough);
}

QTEST_MAIN(tst_panel_style)
#include "tst_panel_style.moc"
