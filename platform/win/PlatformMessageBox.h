#pragma once
// An OK message box with no owner window. caption and text are CP1252 (null counts as empty).
// With a display the box is SDL's, which needs no window; "caption: text" goes to stderr as
// well, box or not. Either way, when gPlatformConfig.messageBoxLog names a
// file, the box is appended to it as one UTF-8 line, line breaks in the text becoming blanks.
void PlatformMessageBox(const char* caption, const char* text);
