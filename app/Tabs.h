// The tabs of the window, in order: what the shell builds, dispatches to, saves and exports
// by walking this list, and what the tests, screenshots and benchmarks walk too. A new tab is
// one entry.
#pragma once

#include <vector>

class Page;
class TForm1;

struct TabEntry {
    const char *objectName;  // the page's objectName
    const char *caption;     // the tab's caption, UTF-8
    Page *(*make)(TForm1 &form, const char *objectName);
};

// The tabs of Korvel.
const std::vector<TabEntry> &Tabs();
