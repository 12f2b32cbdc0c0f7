// Common_Button: a State_Button that starts with the framed look drawn from two border images.
#pragma once

#include "state_button.h"

// No meta-object of its own: to signals, casts and class name it is a State_Button.
class Common_Button : public State_Button {
public:
    explicit Common_Button(QWidget* parent = nullptr);
    ~Common_Button() override;
};
