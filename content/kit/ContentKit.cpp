#include "content/kit/ContentKit.h"
int BuildContent(const std::string&) { return 0; }
