#include "content/kit/ContentKit.h"
#include <cstdio>
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skarnhold-content OUTDIR\n");
        return 2;
    }
    return BuildContent(argv[1]);
}
