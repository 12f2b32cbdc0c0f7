// NoFocusDelegate: an item holding the focus is drawn exactly like the same item without it.
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyleFactory>
#include <QtTest>

#include <memory>

#include "no_focus_delegate.h"

namespace {

// Paints item 0 of the view's model with `delegate` into a fresh image.
QImage paintItem(const QStyledItemDelegate& delegate, QListView* view, QStyle::State state) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.rect = QRect(0, 0, 120, 24);
    option.state = state;
    option.showDecorationSelected = true;

    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, view->model()->index(0, 0));
    return image;
}

}  // namespace

class TestNoFocusDelegate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void focusedItemLooksUnfocused_data();
    void focusedItemLooksUnfocused();
    void listWithFocusLooksLikeListWithout_data();
    void listWithFocusLooksLikeListWithout();

private:
    std::unique_ptr<QStyle> m_style;
    QStandardItemModel m_model;
    QListView m_view;
};

void TestNoFocusDelegate::initTestCase() {
    // The Windows style draws a focus frame around the focused item, so a fault would show.
    m_style.reset(QStyleFactory::create("Windows"));
    QVERIFY(m_style);
    m_view.setStyle(m_style.get());
    m_model.appendRow(new QStandardItem("USB Camera"));
    m_view.setModel(&m_model);
}

void TestNoFocusDelegate::focusedItemLooksUnfocused_data() {
    QTest::addColumn<int>("state");

    const QStyle::State base = QStyle::State_Enabled | QStyle::State_Active;
    QTest::newRow("plain") << int(base);
    QTest::newRow("selected") << int(base | QStyle::State_Selected);
    QTest::newRow("hovered") << int(base | QStyle::State_MouseOver);
    QTest::newRow("selected and hovered")
        << int(base | QStyle::State_Selected | QStyle::State_MouseOver);
}

void TestNoFocusDelegate::focusedItemLooksUnfocused() {
    QFETCH(int, state);
    const QStyle::State unfocused(state);
    const QStyle::State focused =
        unfocused | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;

    // The standard delegate draws the two differently: the comparison below can see a frame.
    QStyledItemDelegate standard;
    QVERIFY(paintItem(standard, &m_view, focused) != paintItem(standard, &m_view, unfocused));

    NoFocusDelegate delegate(&m_view);
    const QImage withFocus = paintItem(delegate, &m_view, focused);
    const QImage withoutFocus = paintItem(delegate, &m_view, unfocused);
    QCOMPARE(withFocus, withoutFocus);
    // The highlighting itself is still the standard delegate's.
    QCOMPARE(withoutFocus, paintItem(standard, &m_view, unfocused));
}

void TestNoFocusDelegate::listWithFocusLooksLikeListWithout_data() {
    QTest::addColumn<bool>("noFocusDelegate");
    QTest::addColumn<bool>("expectSame");

    // The standard delegate's row shows the fixture can see a focus frame at all.
    QTest::newRow("standard delegate") << false << false;
    QTest::newRow("NoFocusDelegate") << true << true;
}

void TestNoFocusDelegate::listWithFocusLooksLikeListWithout() {
    QFETCH(bool, noFocusDelegate);
    QFETCH(bool, expectSame);

    QStringListModel model({"USB Camera", "Off", "50Hz", "60Hz"});
    QListView list;
    list.setStyle(m_style.get());
    list.setModel(&model);
    if (noFocusDelegate) {
        list.setItemDelegate(new NoFocusDelegate(&list));
    }
    list.resize(160, 100);
    list.show();
    QApplication::setActiveWindow(&list);
    list.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QVERIFY(list.hasFocus());
    list.setAttribute(Qt::WA_KeyboardFocusChange);  // as after a Tab or arrow key

    // Row 2 is selected in both pictures; only the focus moves.
    const QModelIndex row = model.index(2, 0);
    list.selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
    list.selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    const QImage focused = list.grab().toImage();
    list.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    const QImage unfocused = list.grab().toImage();

    QCOMPARE(focused == unfocused, expectSame);
}

QTEST_MAIN(TestNoFocusDelegate)
#include "tst_no_focus_delegate.moc"
