#include "ui/forms/session_memory.h"

#include <malloc.h>

#include <QApplication>
#include <QFont>
#include <QPixmapCache>
#include <QTimer>

#include "platform/report/layout.h"

namespace hd::ui {

namespace {
constexpr int kPixmapCacheKb = 1024;  // the bevels of the windows that stand
constexpr int kApartBytes = 128 * 1024;  // blocks from this size up are mapped apart
}  // namespace

void boundSessionMemory(QApplication& app) {
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
    QFont f = app.font();
    f.setFamilies({QString::fromUtf8(report::kDefaultFontFamily)});
    app.setFont(f);
    mallopt(M_MMAP_THRESHOLD, kApartBytes);
}

void returnFreedMemory() {
    static bool due = false;
    if (due || !QCoreApplication::instance()) return;
    due = true;
    QTimer::singleShot(0, [] {
        due = false;
        malloc_trim(0);
    });
}

}  // namespace hd::ui
