/*
 * Builds the number boxes and captioned rows of the points windows, and supplies the texts they
 * show.
 */
#include "cashier/points_kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "cashier/reads.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "ui/controls/dialog_kit.h"
#include "ui/style.h"

namespace hd::cashier {

QLineEdit* pointField(QWidget* parent, const char* name, bool editable) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumHeight(44);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setPixelFont(e, 22);
    // Read-only alone would still let the box take the focus, so the focus policy is cleared too.
    if (!editable) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setStyleSheet(ui::css("QLineEdit{background:@entryGround;}"));
    }
    return e;
}

// 12.6 shows as 13.
QString wholeNumber(const Decimal& d) {
    return q(d.round(0).toString(0));
}

// A blank number returns empty without a query; otherwise the number goes through keyText at width
// 10 before the lookup.
std::string ctmName(db::Database& db, const std::string& ctmno) {
    if (cp950::trim(ctmno).empty()) return {};
    auto m = readFirst(db, "CTM", db::Sql(R"("ctmno" = ?)"), {keyText(ctmno, 10)}, R"("ctmno")");
    return m ? m->text("ctmname") : std::string();
}

// Captions are named lbl1, lbl2 and so on from 1 in each call, whatever the starting row.
void labelledRows(QGridLayout* lay, QWidget* parent, int row,
                  const std::vector<std::pair<const char*, QLineEdit*>>& rows, int span) {
    int i = 0;
    for (const auto& [caption, box] : rows) {
        lay->addWidget(ui::touchLabel(parent, QString("lbl%1").arg(i + 1), caption, 20), row + i, 0);
        lay->addWidget(box, row + i, 1, 1, span);
        ++i;
    }
}

}  // namespace hd::cashier
