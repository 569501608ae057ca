#include "scenario/Editor.h"

int16_t Editor::sMode = 0;
