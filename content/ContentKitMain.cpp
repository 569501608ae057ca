/*
 * Takes exactly one argument, the output directory, creates it with its missing parents and hands
 * it to BuildContent, whose result becomes the exit code; wrong usage exits with 2 and a directory
 * that can't be made with 1.
 */
#include "content/kit/ContentKit.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skarnhold-content OUTDIR\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "skarnhold-content: cannot create %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    return BuildContent(argv[1]);
}
