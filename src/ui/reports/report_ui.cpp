/*
 * All callers share one ReportUi, built on the first call.
 */
#include "ui/reports/report_ui.h"

namespace hd::ui {

ReportUi& reportUi() {
    static ReportUi ui;
    return ui;
}

}  // namespace hd::ui
