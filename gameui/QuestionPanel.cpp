/*
 * Turns each request down: Open ignores its arguments and returns false.
 */
#include "gameui/QuestionPanel.h"

bool QuestionPanel::Open(int16_t, const int32_t (&)[kTextCount]) { return false; }
