// Common_Button: the framed look it starts with, drawn from stand-in border images of one flat
// colour each, and what it keeps of State_Button.
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include "common_button.h"

namespace {

// One grabbed pixel compared with these two colours tells which border image the sheet painted.
const QColor kHoverImage(220, 40, 40);    // btn_hover.png: the frame at rest
const QColor kPressedImage(40, 40, 220);  // btn_pressed.png: under the pointer and pressed

// The middle pixel of a grab, (36, 13) for the 73 by 27 buttons below; rebuilding the colour from
// rgb() makes it opaque, as the constants above are.
QColor centreOf(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    return QColor(image.pixelColor(image.width() / 2, image.height() / 2).rgb());
}

}  // namespace

class TestCommonButton : public QObject {
    Q_OBJECT

private slots:
    void styleSheets();
    void isAStateButtonToTheMetaObjectSystem();
    void framedLook_data();
    void framedLook();
    void ownerSheetReplacesFramedLook();
    void everyInsideReleaseClicks();
};

// The sheets are compared as exact strings, so a change of spacing alone fails; the framed sheet
// uses btn_hover.png at rest and btn_pressed.png for both hover and pressed.
void TestCommonButton::styleSheets() {
    State_Button plain;
    QCOMPARE(plain.styleSheet(), QString("QPushButton{background:transparent;}"));

    Common_Button framed;
    QCOMPARE(framed.styleSheet(),
             QString("QPushButton { background:transparent; color:black;  "
                     "border-image:url(:/Main_Widget/Resources/btn_hover.png) 4 4; "
                     "border-width: 4 4;} QPushButton:hover{border-image:url(:/Main_Widget/"
                     "Resources/btn_pressed.png) 4 4; border-width: 4 4; } "
                     "QPushButton:pressed{ border-image:url(:/Main_Widget/Resources/"
                     "btn_pressed.png) 4 4; border-width:4 4;} "));
}

// The meta-object reports the base class, so qobject_cast and the SIGNAL-string connections below
// treat a Common_Button as a State_Button.
void TestCommonButton::isAStateButtonToTheMetaObjectSystem() {
    Common_Button button;
    QCOMPARE(button.metaObject()->className(), "State_Button");
    QVERIFY(qobject_cast<State_Button*>(&button) != nullptr);
}

void TestCommonButton::framedLook_data() {
    QTest::addColumn<bool>("underMouse");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("at rest") << false << false << kHoverImage;
    QTest::newRow("under the pointer") << true << false << kPressedImage;
    QTest::newRow("pressed") << true << true << kPressedImage;
}

void TestCommonButton::framedLook() {
    QFETCH(bool, underMouse);
    QFETCH(bool, down);
    QFETCH(QColor, expected);

    QWidget owner;  // sets no sheet of its own
    Common_Button button(&owner);
    button.resize(73, 27);
    // Applies the style sheet now, before the state below is set.
    button.ensurePolished();
    if (underMouse) {
        // What the application delivers when the pointer comes over the button.
        button.setAttribute(Qt::WA_UnderMouse, true);
        QMouseEvent move(QEvent::MouseMove, QPointF(36, 13), button.mapToGlobal(QPoint(36, 13)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &move);
    }
    // setDown changes only the pressed state, with no press event, so no click or hold is started.
    button.setDown(down);
    QCOMPARE(centreOf(&button), expected);
}

// A sheet holding only a font replaces the framed one entirely, so the centre matches neither
// image colour.
void TestCommonButton::ownerSheetReplacesFramedLook() {
    Common_Button button;
    button.resize(73, 27);
    button.setStyleSheet("font: 10pt \"Arial\";");
    const QColor centre = centreOf(&button);
    QVERIFY(centre != kHoverImage);
    QVERIFY(centre != kPressedImage);
}

// Held until holding fires, then released inside: still exactly one clicked, carrying false, and
// no long_clicked.
void TestCommonButton::everyInsideReleaseClicks() {
    Common_Button button;
    button.resize(73, 27);
    QSignalSpy clicked(&button, SIGNAL(clicked(bool)));
    QSignalSpy longClicked(&button, SIGNAL(long_clicked()));
    QSignalSpy holding(&button, SIGNAL(holding()));

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button.mapToGlobal(QPoint(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &press);
    // Spins the event loop for up to 2000 ms so the button's timing can run; fails if holding
    // never comes.
    QVERIFY(holding.wait(2000));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), button.mapToGlobal(QPoint(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &release);

    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toBool(), false);
    QCOMPARE(longClicked.count(), 0);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestCommonButton)
#include "tst_common_button.moc"
