/*
 * Builds the range rows that the cloud windows place in their grids and reads the dates back out
 * of them. The buttons it adds write into the range's own boxes, so readRange sees the text in the
 * same way whether it was typed or picked.
 */
#include "cloud/window_kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/globals.h"
#include "core/msgbox.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/range_selectors.h"
#include "ui/dialogs/calendar.h"
#include "ui/forms/keyboard_button.h"
#include "ui/forms/stdforms.h"

namespace hd::cloud {

// `pick` is kept as a pointer and examined at each press, so a window may fill its DatePicker
// after building the row. The object it points to must live as long as the buttons do.
ui::PChoiceX* addDateRange(ui::StdForms& f, QGridLayout* lay, int row, int col, const QString& name,
                           const QString& caption, const QString& from, const QString& to,
                           const DatePicker* pick) {
    auto* range = new ui::PChoiceX(f.Form1(), name);
    range->Slabel1->setCaption(caption);
    range->Slabel2->setCaption("至");
    range->xbeginno->setText(from);
    range->xendno->setText(to);
    ui::trackKeyboardInput(f, range->xbeginno, caption);
    ui::trackKeyboardInput(f, range->xendno, caption);
    lay->addWidget(range, row, col);
    auto* cal = new QHBoxLayout;
    for (ui::STextBox* b : {range->xbeginno, range->xendno}) {
        const bool end = b == range->xendno;
        QPushButton* p = ui::touchButton(f.Form1(), name + (end ? "_cal2" : "_cal1"),
                                         end ? "日曆(至)" : "日曆(從)", 100, 40);
        QObject::connect(p, &QPushButton::clicked, &f, [&f, b, pick] {
            ui::pickDateInto(b, [&f, pick](const Date& given) {
                return pick && *pick ? (*pick)(given) : ui::Calendar::pick(given, &f, &f.session());
            });
        });
        cal->addWidget(p);
    }
    cal->addStretch(1);
    lay->addLayout(cal, row, col + 1);
    return range;
}

void addKeySearch(ui::StdForms& f, QGridLayout* lay, int row, int col, ui::InputBox* from, ui::InputBox* to,
                  const QString& name, const QString& picker) {
    auto* h = new QHBoxLayout;
    for (ui::InputBox* b : {from, to}) {
        const bool end = b == to;
        QPushButton* p = ui::touchButton(f.Form1(), name + (end ? "_seek2" : "_seek1"),
                                         end ? "查詢(至)" : "查詢(從)", 100, 40);
        QObject::connect(p, &QPushButton::clicked, &f, [&f, b, picker] {
            // A press is ignored while the form takes no input, so no pick window opens over a
            // busy form.
            if (!f.acceptsInput()) return;
            ui::PickCall call;
            call.caller = &f;
            call.field = b;
            call.value = QString(20, ' ');
            // Trimmed before the tests, so an answer of blanks counts as no choice and the box
            // keeps its text. The focus returns to the box in either case.
            const QString got = ui::openPickWindow(picker, {}, call).trimmed();
            if (!got.isEmpty() && got != ui::kNoShow) b->typeText(got);
            b->setFocus();
        });
        h->addWidget(p);
    }
    h->addStretch(1);
    lay->addLayout(h, row, col);
}

// Stops at the first box it cannot read. `out` is filled as it goes, so after a false result
// `from` may already be new; use the range only when true comes back.
bool readRange(ui::PChoiceX* r, DateRange& out, bool emptyAllowed) {
    core::Globals& g = core::globals();
    for (ui::STextBox* b : {r->xbeginno, r->xendno}) {
        const std::string text = b->text().trimmed().toStdString();
        Date& d = b == r->xbeginno ? out.from : out.to;
        if (text.empty() && emptyAllowed) {
            d = Date();
            continue;
        }
        core::Outcome refusal;
        auto parsed = g.parseDate(text, &refusal);
        if (!parsed) {
            // The parser's own refusal is preferred; the general text stands in when it gives
            // none.
            core::msgbox(refusal ? refusal : core::Outcome::info("日期錯誤"));
            b->setFocus();
            return false;
        }
        d = *parsed;
    }
    return true;
}

}  // namespace hd::cloud
