#include "platform/PlatformMain.h"
int GameMain(const char*, int) { return 0; }
