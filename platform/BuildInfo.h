#pragma once
// Which build a program is, for --version: the project's version, the commit it was built from
// and the kind of build.

// "0.1.0 (build 0123456789ab, RelWithDebInfo)"; "-modified" follows the commit when the tree had
// changes that were not committed.
const char* BuildDescription();
