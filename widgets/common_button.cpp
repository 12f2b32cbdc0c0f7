// Common_Button: sets the framed button style sheet, shared by every framed button.
#include "common_button.h"

#include "high_dpi_images.h"

namespace {
// Built once at start-up; the layout may replace it with a sheet of its own.
const QString kFramedButtonStyle = QStringLiteral(
    "QPushButton { background:transparent; color:black;  "
    "border-image:url(:/Main_Widget/Resources/btn_hover.png) 4 4; border-width: 4 4;} "
    "QPushButton:hover{border-image:url(:/Main_Widget/Resources/btn_pressed.png) 4 4; "
    "border-width: 4 4; } "
    "QPushButton:pressed{ border-image:url(:/Main_Widget/Resources/btn_pressed.png) 4 4; "
    "border-width:4 4;} ");
}  // namespace

Common_Button::Common_Button(QWidget* parent) : State_Button(parent) {
    setStyleSheet(kFramedButtonStyle);
    use_border_images_for_ratio(this);
}

Common_Button::~Common_Button() = default;
