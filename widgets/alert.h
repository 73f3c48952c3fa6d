#pragma once
// Alert dialog boxes: a modal box with a small picture, up to ten lines of text and up to six
// push buttons, described by one string of four bracketed parts: the picture type, the lines
// separated by "|", the button labels separated by "|", and optionally one hot key a button,
// as in "[2][|The file already exists||Do you wish to|Overwrite, Append, or Cancel?|]
// [Overwrite |Append |Cancel ][OAC]" (one string, without the line break).

#include <cstdint>

#include "base/pstring.h"

// Shows the alert with its top-left corner at screen cell (x, y), 0 centring it on that axis,
// and returns the button chosen (1 .. number of buttons), or -1 when the user pressed ESC.
// The caller's screen state is saved and restored around it. A type that is not a digit and
// more than ten lines are fatal stops.
int16_t WDoDialogBox(uint8_t x, uint8_t y, uint8_t windowBack, uint8_t pictureColour,
                     uint8_t textFore, uint8_t normalFore, uint8_t normalBack,
                     uint8_t currentFore, uint8_t currentBack, uint8_t buttonStyle,
                     uint8_t currentStyle, const PString& description);
// Centred, in the dialog colours and button styles of the screen settings.
int16_t WAlert(const PString& description);
// WAlert for alerts whose only button is an acknowledgement.
void WNotify(const PString& description);
