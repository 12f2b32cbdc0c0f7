// The window as the form builds it: every widget's class, parent, place, font, style and text.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "main_widget.h"
#include "scripted_platform.h"
#include "window_test.h"

namespace {

// kStyle1 to kStyle3 are compared character for character with each widget's styleSheet(), so the
// newline, spacing and order of declarations must match exactly what the window sets.
const QString kStyle1 = QStringLiteral("font: 75 10pt \"微软雅黑\";\nfont-size:13px;");
// Same as kStyle1 but with font-size 14px; only label_11 and label_17 use it.
const QString kStyle2 = QStringLiteral("font: 75 10pt \"微软雅黑\";\nfont-size:14px;");
// Only the "label" row on the move page uses it, where the transparent background lets the logo_bk
// image show through.
const QString kStyle3 =
    QStringLiteral("font: 75 10pt \"微软雅黑\";\nfont-size:13px;background:transparent;");
const QString kStyle4 =
    QStringLiteral("background-image: url(:/Main_Widget/Resources/logo_bk.png);");
// Background of widget_3, the page on the second tab.
const QString kStyle5 =
    QStringLiteral("background-image: url(:/Main_Widget/Resources/image_logo.png);");
// Shared by scrollAreaWidgetContents and widget_4.
const QString kStyle6 = QStringLiteral("background-image: url(:/Main_Widget/Resources/bg.png);");
const QString kStyle7 = QStringLiteral("background:transparent;");
// The QPushButton selector scopes the rule, unlike kStyle7, which is a bare declaration list;
// every State_Button drawn from an image strip, and the minimise and close buttons, expect exactly
// this text.
const QString kStateButtonStyle = QStringLiteral("QPushButton{background:transparent;}");
// Rows hold pointers to these constants, and widgets() dereferences the pointer unconditionally,
// so a row without a sheet points here rather than at null.
const QString kNone;  // no style sheet set: the widget keeps the one it was built with

// Fonts: A the application's default, B 微软雅黑 at weight 9, C Consolas, D Arial.
// The form's "font: 75 10pt": Qt 5 reads the 75 on the CSS scale into its own 0..99 one, where it
// is 9; Qt 6 keeps weights on the CSS scale. The text looks the same.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
constexpr int kStyleSheetWeight75 = 75;
#else
// Only font B rows in widgets() compare against this; font A rows check QFont::Normal, so this is
// the one expectation that depends on the Qt version.
constexpr int kStyleSheetWeight75 = 9;
#endif
// C and D check only the family, not the weight; Unset checks nothing about the font, and only
// scrollAreaWidgetContents uses it.
enum Font { A, B, C, D, Unset };

// One expected widget, found by its objectName. Its parent is matched by the parentWidget()'s
// objectName, so scrollAreaWidgetContents names the scroll area's viewport,
// qt_scrollarea_viewport, not scrollArea.
struct Row {
    // Also used as the data-row tag in widgets_data, so each name appears once.
    const char* name;
    // Compared with metaObject()->className(), which gives the most derived class: State_Button,
    // not QPushButton.
    const char* className;
    const char* parent;
    QRect geometry;  // null: not set by the form
    Font font;
    // Must never be null; see kNone.
    const QString* style;
    // An empty string still requires the widget to expose a text, and that text to be empty;
    // buttons and check boxes use this.
    const char* text;  // null: the widget has no text
};

// Geometries are relative to the parent and may be negative: widget_3 sits at y -2 and scrollArea
// at x -2.
const Row kRows[] = {
    {"tabWidget", "QTabWidget", "centralWidget", {0, 22, 380, 277}, A, &kNone, nullptr},
    {"widget", "QWidget", "tab", {0, 0, 380, 225}, A, &kStyle4, nullptr},
    {"btn_top", "State_Button", "widget", {52, 36, 70, 31}, A, &kStateButtonStyle, ""},
    {"btn_bottom", "State_Button", "widget", {54, 142, 70, 31}, A, &kStateButtonStyle, ""},
    {"btn_left", "State_Button", "widget", {16, 78, 32, 60}, A, &kStateButtonStyle, ""},
    {"btn_right", "State_Button", "widget", {130, 76, 32, 60}, A, &kStateButtonStyle, ""},
    {"btn_wide", "State_Button", "widget", {280, 144, 30, 30}, A, &kStateButtonStyle, ""},
    {"btn_tele", "State_Button", "widget", {278, 38, 30, 30}, A, &kStateButtonStyle, ""},
    {"label", "QLabel", "widget", {278, 98, 36, 19}, B, &kStyle3, "Zoom"},
    {"btn_home", "State_Button", "widget", {154, 164, 73, 27}, B, &kStyle1, "HOME"},
    {"widget_3", "QWidget", "tab_3", {0, -2, 380, 225}, A, &kStyle5, nullptr},
    {"scrollArea", "QScrollArea", "widget_3", {-2, 0, 380, 160}, A, &kNone, nullptr},
    {"scrollAreaWidgetContents",
     "QWidget",
     "qt_scrollarea_viewport",
     {0, 0, 368, 360},
     Unset,
     &kStyle6,
     nullptr},
    {"label_3", "QLabel", "scrollAreaWidgetContents", {38, 64, 45, 21}, B, &kStyle1, "Zoom"},
    {"slider_zoom", "QSlider", "scrollAreaWidgetContents", {96, 63, 207, 16}, A, &kNone, nullptr},
    {"edt_zoom", "QLineEdit", "scrollAreaWidgetContents", {323, 60, 39, 21}, B, &kStyle1, "0"},
    {"edt_brightness",
     "QLineEdit",
     "scrollAreaWidgetContents",
     {322, 92, 40, 20},
     B,
     &kStyle1,
     "0"},
    {"slider_contrast",
     "QSlider",
     "scrollAreaWidgetContents",
     {96, 124, 207, 16},
     A,
     &kNone,
     nullptr},
    {"label_4", "QLabel", "scrollAreaWidgetContents", {20, 122, 65, 21}, B, &kStyle1, "Contrast"},
    {"slider_brightness",
     "QSlider",
     "scrollAreaWidgetContents",
     {96, 94, 207, 16},
     A,
     &kNone,
     nullptr},
    {"label_5", "QLabel", "scrollAreaWidgetContents", {6, 92, 79, 21}, B, &kStyle1, "Brightness"},
    {"slider_saturation",
     "QSlider",
     "scrollAreaWidgetContents",
     {96, 154, 207, 16},
     A,
     &kNone,
     nullptr},
    {"label_6", "QLabel", "scrollAreaWidgetContents", {6, 154, 79, 21}, B, &kStyle1, "Saturation"},
    {"slider_sharpness",
     "QSlider",
     "scrollAreaWidgetContents",
     {96, 186, 207, 16},
     A,
     &kNone,
     nullptr},
    {"label_7", "QLabel", "scrollAreaWidgetContents", {8, 186, 77, 21}, B, &kStyle1, "Sharpness"},
    {"slider_3dnr", "QSlider", "scrollAreaWidgetContents", {96, 218, 207, 16}, A, &kNone, nullptr},
    {"label_8", "QLabel", "scrollAreaWidgetContents", {42, 218, 44, 21}, B, &kStyle1, "Hue"},
    {"edt_gamma", "QLineEdit", "scrollAreaWidgetContents", {322, 248, 40, 20}, B, &kStyle1, "0"},
    {"slider_gamma", "QSlider", "scrollAreaWidgetContents", {96, 248, 207, 16}, A, &kNone, nullptr},
    {"label_9", "QLabel", "scrollAreaWidgetContents", {32, 250, 55, 20}, B, &kStyle1, "Gamma"},
    {"edt_contrast", "QLineEdit", "scrollAreaWidgetContents", {322, 122, 40, 20}, B, &kStyle1, "0"},
    {"edt_saturation",
     "QLineEdit",
     "scrollAreaWidgetContents",
     {322, 152, 40, 20},
     B,
     &kStyle1,
     "0"},
    {"edt_sharpness",
     "QLineEdit",
     "scrollAreaWidgetContents",
     {322, 186, 40, 20},
     B,
     &kStyle1,
     "0"},
    {"edt_3dnr", "QLineEdit", "scrollAreaWidgetContents", {322, 216, 40, 20}, B, &kStyle1, "0"},
    {"chk_mirror", "QCheckBox", "scrollAreaWidgetContents", {72, 28, 20, 20}, C, &kNone, ""},
    {"chk_flip", "QCheckBox", "scrollAreaWidgetContents", {180, 28, 20, 20}, C, &kNone, ""},
    {"label_12", "QLabel", "scrollAreaWidgetContents", {30, 26, 39, 19}, B, &kStyle1, "Mirror"},
    {"label_13", "QLabel", "scrollAreaWidgetContents", {156, 26, 21, 19}, B, &kStyle1, "Flip"},
    {"label_11", "QLabel", "widget_3", {52, 182, 83, 20}, B, &kStyle2, "Anti-Flicker"},
    {"cbo_frequency", "QComboBox", "widget_3", {134, 180, 73, 27}, B, &kStyle1, nullptr},
    {"btn_reset", "State_Button", "widget_3", {238, 180, 73, 27}, B, &kStyle1, "Reset"},
    {"btn_min", "State_Button", "centralWidget", {338, 6, 20, 20}, D, &kStateButtonStyle, ""},
    {"btn_close", "State_Button", "centralWidget", {358, 6, 20, 20}, D, &kStateButtonStyle, ""},
    {"label_16", "QLabel", "centralWidget", {174, 36, 47, 19}, B, &kStyle1, "Camera"},
    {"widget_4", "QWidget", "centralWidget", {228, 34, 145, 21}, D, &kStyle6, nullptr},
    {"cbo_device", "QComboBox", "widget_4", {0, 0, 149, 22}, B, &kStyle1, nullptr},
    {"label_17",
     "QLabel",
     "centralWidget",
     {2, 4, 309, 16},
     B,
     &kStyle2,
     "D-EDO Voruvi Derudaviva"},
    {"btn_readme", "QPushButton", "centralWidget", {314, 6, 28, 23}, D, &kStyle7, ""},
};

// Compared exactly with window->styleSheet(), commented-out blocks, trailing spaces and the tab
// character included, so reformatting this raw literal breaks windowStyleSheetIsExact. The text
// starts right after R"( with no leading newline.
const char kWindowStyleSheet[] = R"(QCheckBox
{
    font-family:Consolas;
    height:24px;
    font-size:14px;
    border-radius:2px;
}

QCheckBox::indicator
{
    width:20px;
    height:20px;
}

/*
QLineEdit { 
  font-size: 11px "微软雅黑";
}
*/
QScrollBar:vertical
{
    width:10px;
    background:rgba(0,0,0,0%);
    margin:0px,0px,0px,0px;
    padding-top:10px;   
    padding-bottom:10px;
}

QScrollBar::handle:vertical
{
    width:10px;
    background:rgba(0,0,0,25%);
    border-radius:4px;  
    min-height:20;
}
QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical
{
    background:rgba(0,0,0,10%);
    border-radius:4px;
}
/*
QLabel {
 color:black; 
  font-size: 15px "微软雅黑";
}
*/
/*QSlider*/
QSlider::groove:horizontal {
    border-image: url(:/Main_Widget/Resources/slider_bg.png) 1 1;
    border-width: 1 1;
    height:5px; 
}

QSlider::handle:horizontal {
    border-image: url(:/Main_Widget/Resources/slider_butten.png) 4 4;
    border-width: 4 4;
    width:4px;
    height:22px;
    margin: -6px -6px;
} 

QSlider::sub-page:horizontal {
    border-image: url(:/Main_Widget/Resources/slider_now.png) 0 3 0 3;
    border-width: 0 3 0 3 ; 
    height52px;
}

/*Qtabwidget*/
QTabWidget::pane{
border:1px solid rgb(225, 225, 225);
}
QTabWidget::tab-bar{border-width:0px;

}
QTabBar::tab{
background-color: rgb(255, 209, 0);
             max-width: 47px; min-width:47px; min-height: 40px;
                 padding: 2px;
				font:10px ;
border: 1px solid rgb(225, 225, 225);
border-bottom-color:rgb(216, 216, 216);
                 }  
  
QTabBar::tab:!selected {  
    margin-top: 1px; /* make non-selected tabs look smaller */  
background-color: rgb(216,216,216);
} )";

}  // namespace

// Every test function gets a fresh Main_Widget from init() and loses it in cleanup(). The platform
// member lives as long as the test object.
class tst_main_window_layout : public QObject {
    Q_OBJECT

private slots:
    // The window is not shown here. Tests that need pixels or laid-out scroll bars call show()
    // themselves; the rest read properties of the hidden window.
    void init() { window = new Main_Widget; }
    // Deleting the window deletes its children too, so no pointer returned by child() may be kept
    // beyond the test function.
    void cleanup() { delete window; }

    void widgets_data();
    void widgets();
    void windowIsAFixedFramelessTranslucentImage();
    void windowStyleSheetIsExact();
    void scrolledContentsStackInTheirOrder();
    void tabsShowIconsOnlyWithOnAndOffStates();
    void pageZeroIsShownAndTheScrollAreaShowsPartOfTheContents();
    void sizePoliciesOfTheTitleAndCaption();
    void onlyZoomSliderPagesByTen();
    void captionAlignment_data();
    void captionAlignment();

private:
    template <typename T = QWidget>
    T* child(const char* name) const {
        return window_test::child<T>(window, name);
    }

    scripted::ScriptedPlatform platform;
    Main_Widget* window = nullptr;
};

// One data row per kRows entry, tagged with the widget's name and carrying only its index; the
// count comes from sizeof, so adding an entry adds a row.
void tst_main_window_layout::widgets_data() {
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(sizeof kRows / sizeof kRows[0]); ++row) {
        QTest::newRow(kRows[row].name) << row;
    }
}

void tst_main_window_layout::widgets() {
    QFETCH(int, row);
    const Row& expected = kRows[row];
    QWidget* widget = child(expected.name);
    // QTest compares two const char* values by their contents, not by pointer.
    QCOMPARE(widget->metaObject()->className(), expected.className);
    // Checked before the next line dereferences the parent, so a missing parent fails the row
    // instead of crashing the run.
    QVERIFY(widget->parentWidget() != nullptr);
    QCOMPARE(widget->parentWidget()->objectName(), QString::fromLatin1(expected.parent));
    QCOMPARE(widget->geometry(), expected.geometry);
    // kNone rows thus require an empty sheet: one set on the widget by the window would fail here.
    QCOMPARE(widget->styleSheet(), *expected.style);

    const QFont font = widget->font();
    switch (expected.font) {
        case A:
            // Font A is whatever QApplication::font() gives, so this row depends on the platform's
            // default family, not on a fixed name.
            QCOMPARE(font.family(), QApplication::font().family());
            QCOMPARE(int(font.weight()), int(QFont::Normal));
            break;
        case B:
            QCOMPARE(font.family(), QStringLiteral("微软雅黑"));
            QCOMPARE(int(font.weight()), kStyleSheetWeight75);
            QVERIFY(!font.italic());
            break;
        case C:
            QCOMPARE(font.family(), QStringLiteral("Consolas"));
            break;
        case D:
            QCOMPARE(font.family(), QStringLiteral("Arial"));
            break;
        case Unset:
            break;
    }

    if (expected.text != nullptr) {
        QString text;
        // QCheckBox derives from QAbstractButton, so the check-box rows take this branch.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            text = field->text();
        } else {
            // The combo boxes have null text in their rows, so only a table error reaches this.
            QFAIL("row has a text but the widget shows none");
        }
        QCOMPARE(text, QString::fromUtf8(expected.text));
    }
}

void tst_main_window_layout::windowIsAFixedFramelessTranslucentImage() {
    QCOMPARE(window->objectName(), QStringLiteral("Main_WidgetClass"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Parolux USB Camera Controller"));
    QCOMPARE(window->size(), QSize(380, 300));
    QCOMPARE(window->maximumSize(), QSize(500, 400));
    // Every hint of an ordinary window stays: on Windows a frameless window keeps its taskbar
    // minimise only with the system-menu and minimise hints.
    QCOMPARE(window->windowFlags(), QMainWindow().windowFlags() | Qt::FramelessWindowHint);
    QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
    // The central widget is compared by identity with the child named centralWidget, whose fixed
    // 380 x 300 matches the window.
    QCOMPARE(window->centralWidget(), child("centralWidget"));
    QCOMPARE(child("centralWidget")->minimumSize(), QSize(380, 300));
    QCOMPARE(child("centralWidget")->maximumSize(), QSize(380, 300));
    QVERIFY(!window->windowIcon().isNull());
    // value(0) gives an empty QSize if no size is listed; the line above rules that case out.
    QCOMPARE(window->windowIcon().availableSizes().value(0), QSize(80, 80));

    // The window paints bg22.png under everything: wherever no widget lies over it, the shown
    // window is that image, pixel for pixel.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Both images go to ARGB32 so pixel() yields comparable unpremultiplied values whatever format
    // the grab or the PNG had.
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(380, 300));
    const QImage background = QImage(QStringLiteral(":/Main_Widget/Resources/bg22.png"))
                                  .convertToFormat(QImage::Format_ARGB32);
    // Every visible descendant is subtracted at its window position. The central widget is skipped
    // because it covers the whole window, and subtracting it would leave nothing to compare.
    QRegion uncovered(shown.rect());
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget != window->centralWidget()) {
            uncovered -= QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
        }
    }
    int compared = 0;
    for (const QRect& area : uncovered) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                ++compared;
                if (shown.pixel(x, y) != background.pixel(x, y)) {
                    // Stops at the first differing pixel and prints both values as 8-digit hex.
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, bg22.png has %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(shown.pixel(x, y), 8, 16)
                                         .arg(background.pixel(x, y), 8, 16)));
                }
            }
        }
    }
    // Keeps the test from passing with nothing compared, should the widgets come to cover nearly
    // everything.
    QVERIFY2(compared > 2000, qPrintable(QString::number(compared)));
}

void tst_main_window_layout::windowStyleSheetIsExact() {
    QCOMPARE(window->styleSheet(), QString::fromUtf8(kWindowStyleSheet));
}

// QObject::children() lists widgets in stacking order, the last drawn on top, so this pins which
// overlapping widget paints over which.
void tst_main_window_layout::scrolledContentsStackInTheirOrder() {
    const QStringList expected = {
        "slider_sharpness",  "label_7",           "edt_sharpness", "slider_zoom",
        "label_6",           "slider_brightness", "edt_zoom",      "edt_contrast",
        "edt_gamma",         "edt_brightness",    "edt_3dnr",      "edt_saturation",
        "label_3",           "slider_contrast",   "label_4",       "label_5",
        "slider_saturation", "slider_3dnr",       "label_8",       "slider_gamma",
        "label_9",           "chk_mirror",        "chk_flip",      "label_12",
        "label_13"};
    QStringList stacked;
    for (QObject* object : child("scrollAreaWidgetContents")->children()) {
        // children() may also hold objects that are not widgets, and those are skipped.
        if (object->isWidgetType()) {
            stacked << object->objectName();
        }
    }
    QCOMPARE(stacked, expected);
}

void tst_main_window_layout::tabsShowIconsOnlyWithOnAndOffStates() {
    auto* tabs = child<QTabWidget>("tabWidget");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->widget(0), child("tab"));
    QCOMPARE(tabs->widget(1), child("tab_3"));
    // The icon size is 40 x 47, the same as the tab minimum width and height in kWindowStyleSheet.
    QCOMPARE(tabs->iconSize(), QSize(40, 47));
    QCOMPARE(tabs->elideMode(), Qt::ElideNone);
    QVERIFY(!tabs->usesScrollButtons());
    struct Tab {
        const char* off;
        const char* on;
    };
    const Tab expected[] = {{"PTZ01.png", "ptz00.png"}, {"image01.png", "image00.png"}};
    for (int index = 0; index < 2; ++index) {
        QVERIFY(tabs->tabText(index).isEmpty());
        const QIcon icon = tabs->tabIcon(index);
        // Off must give the unselected image and On the selected one; both sides become
        // premultiplied ARGB32 so a format difference alone cannot fail QCOMPARE.
        const QImage off = icon.pixmap(QSize(40, 47), QIcon::Active, QIcon::Off).toImage();
        const QImage on = icon.pixmap(QSize(40, 47), QIcon::Active, QIcon::On).toImage();
        const QString resources = QStringLiteral(":/Main_Widget/Resources/");
        QCOMPARE(off.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 QImage(resources + expected[index].off)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(on.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 QImage(resources + expected[index].on)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    QVERIFY(!child<QPushButton>("btn_readme")->icon().isNull());
    // btn_top has an icon size equal to its 70 x 31 geometry but no icon; its look comes from
    // elsewhere.
    QCOMPARE(child<QPushButton>("btn_top")->iconSize(), QSize(70, 31));
    QVERIFY(child<QPushButton>("btn_top")->icon().isNull());
}

void tst_main_window_layout::pageZeroIsShownAndTheScrollAreaShowsPartOfTheContents() {
    QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 0);
    auto* scroll = child<QScrollArea>("scrollArea");
    QCOMPARE(scroll->widget(), child("scrollAreaWidgetContents"));
    QVERIFY(scroll->widgetResizable());
    QCOMPARE(child("scrollAreaWidgetContents")->minimumSize(), QSize(360, 360));
    window->show();
    // Switching to page 1 before waiting for exposure makes the scroll area lay out, so the scroll
    // bar values below are real.
    child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // 10 comes from width:10px under QScrollBar:vertical in the window style sheet.
    QCOMPARE(scroll->verticalScrollBar()->width(), 10);
    // The contents are at least 360 tall and the scroll area is 160 tall, so some range to scroll
    // must remain.
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
}

void tst_main_window_layout::sizePoliciesOfTheTitleAndCaption() {
    const QSizePolicy caption = child("label_16")->sizePolicy();
    QCOMPARE(caption.horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(caption.verticalPolicy(), QSizePolicy::Fixed);
    const QSizePolicy title = child("label_17")->sizePolicy();
    QCOMPARE(title.horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(title.verticalPolicy(), QSizePolicy::Expanding);
}

void tst_main_window_layout::onlyZoomSliderPagesByTen() {
    // Every slider is horizontal, and only slider_zoom pages by 10; all others page by 1.
    for (QSlider* slider : window->findChildren<QSlider*>()) {
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->pageStep(), slider->objectName() == "slider_zoom" ? 10 : 1);
    }
    // Checked after the loop so the loop cannot pass by finding no sliders; seven QSlider rows in
    // kRows make the 7.
    QCOMPARE(window->findChildren<QSlider*>().size(), 7);
}

void tst_main_window_layout::captionAlignment_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("right");
    // The captions to the left of the sliders are right aligned. label_12 and label_13 share their
    // parent but are left aligned, as are the labels elsewhere.
    for (const char* name :
         {"label_3", "label_4", "label_5", "label_6", "label_7", "label_8", "label_9"}) {
        QTest::newRow(name) << name << true;
    }
    for (const char* name : {"label", "label_11", "label_12", "label_13", "label_16", "label_17"}) {
        QTest::newRow(name) << name << false;
    }
}

void tst_main_window_layout::captionAlignment() {
    QFETCH(QString, name);
    QFETCH(bool, right);
    const Qt::Alignment alignment = child<QLabel>(name.toLatin1().constData())->alignment();
    if (right) {
        // Right-aligned captions must carry exactly these three flags.
        QCOMPARE(alignment, Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    } else {
        // Left-aligned captions are checked only for the left bit, so any vertical flag is
        // allowed.
        QVERIFY(alignment & Qt::AlignLeft);
    }
}

WINDOW_TEST_MAIN(tst_main_window_layout)

#include "tst_main_window_layout.moc"
