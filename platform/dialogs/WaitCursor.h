#pragma once
// The wait cursor over every window of the program while work runs; nested uses keep it until
// the outermost ends.

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void BeginWaitCursor();
void EndWaitCursor();
