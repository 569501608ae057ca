#include "platform/PlatformMain.h"
int main(int, char**) { return GameMain("", 5); }
