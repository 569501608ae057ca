#pragma once
// Owns an open stdio stream and closes it when the scope ends. A caller that needs the result
// of the close (a file being written) calls std::fclose(owner.release()) itself.

#include <cstdio>
#include <memory>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using ScopedFile = std::unique_ptr<std::FILE, FileCloser>;
