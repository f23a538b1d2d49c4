/*
 * Draws one area's tables, or numbered slots, as touch buttons on a floor plan, and turns presses
 * and drags into table commands and layout changes. The plan keeps one state per button, keyed by
 * number, and each face looks its state up by that number when it syncs or paints. A press goes
 * from face to plan to the press routine for the plan's kind, which works on the shared command
 * record; execute then acts on the picks gathered there. A timer rereads the stored rows, updates
 * the states and syncs the faces. Layout editing stops that timer, and dragged places stay in
 * memory until saveLayout writes them.
 */
#include "ordering/table_layout.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "documents/sale_document.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "ordering/lists.h"
#include "ordering/simple_table.h"
#include "staff/chklogin.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/show_outcome.h"

namespace hd::ordering {

namespace {

// The lowest byte is red: 255 gives pure red, 65280 pure green and 16711680 pure blue.
QColor colourOf(int bgr) {
    // Colour numbers are blue-green-red, as the stored rows keep them.
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

constexpr int kRefreshMs = 10000;
// The slot grid in pixels. Six columns take 6 * (150 + 12) + 12 = 984 pixels in width, the outer
// gaps included.
constexpr int kSlotWidth = 150, kSlotHeight = 110, kSlotGap = 12, kSlotColumns = 6;

}  // namespace

// ---------------------------------------------------------------- TableFace

TableFace::TableFace(FloorPlan& plan, long long pkno, QWidget* parent)
    : QWidget(parent), plan_(plan), pkno_(pkno) {
    setObjectName(QString("Tablebtn%1").arg(pkno));
    setCursor(Qt::PointingHandCursor);
    // The rounded body leaves the corners unpainted, so the widget must not claim to cover its
    // whole rectangle; the plan's background shows there.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Pulls place, size and visibility from the plan's state. A number with no state leaves the face
// as it is. Because the state overrides the widget's geometry, a finished drag has to be written
// to the state first, which FloorPlan::placed does.
void TableFace::sync() {
    const TableButtonState* s = plan_.button(pkno_);
    if (!s) return;
    setGeometry(s->left, s->top, s->width, s->height);
    setVisible(s->visible);
    update();
}

void TableFace::click() {
    plan_.pressed(pkno_);
}

// Paints from the bottom up: body, texts, bar, lights, then the outline frame, so a pick's frame
// is never hidden by the rest.
void TableFace::paintEvent(QPaintEvent*) {
    const TableButtonState* s = plan_.button(pkno_);
    if (!s) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // tbtype acts as a percentage of full rounding, held to 0 to 99. 0 gives square corners; a 150
    // by 110 button has a body 107 high, so 50 gives a radius of 107 * 50 / 200 = 26.75.
    const double radius = std::min(body.width(), body.height()) * std::clamp(s->tbtype, 0, 99) / 200.0;
    QPainterPath outline;
    outline.addRoundedRect(body, radius, radius);
    p.fillPath(outline, colourOf(s->fill));
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawPath(outline);

    QFont name = font();
    if (!s->fontName.empty()) name.setFamily(QString::fromStdString(s->fontName));
    // Qt needs a point size above zero, so a missing or negative size falls back to 12.
    name.setPointSizeF(s->fontSize > 0 ? s->fontSize : 12);
    name.setBold(true);
    QFont small = font();
    small.setPointSizeF(9);
    const int w = width(), lineH = QFontMetrics(small).height();
    p.setPen(Qt::black);
    if (s->compact) {
        p.setFont(name);
        p.drawText(QRect(5, 3, w - 10, QFontMetrics(name).height()), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(s->caption));
        p.setFont(small);
        p.drawText(QRect(5, 14 + QFontMetrics(name).height() / 2, w - 10, lineH), Qt::AlignLeft,
                   QString::fromStdString(s->tbintime));
    } else {
        const int nameH = QFontMetrics(name).height();
        int y = 4;
        p.setFont(name);
        p.drawText(QRect(2, y, w - 4, nameH), Qt::AlignHCenter | Qt::TextWordWrap,
                   QString::fromStdString(s->caption));
        y += nameH + 1;
        p.setFont(small);
        for (const std::string* t : {&s->tbintime, &s->tbinpno, &s->tbnowcond}) {
            // Compares addresses, not texts, so just the condition line can turn green. The pen
            // stays green afterwards, which affects no other text because that line is the last of
            // the three.
            if (t == &s->tbnowcond && s->tbnowcond == kPaid) p.setPen(QColor(0, 160, 0));
            p.drawText(QRect(2, y, w - 4, lineH), Qt::AlignHCenter, QString::fromStdString(*t));
            y += lineH;
        }
    }
    // barWidth is in pixels and nothing here limits it to the button; zero or less draws no bar.
    if (s->barWidth > 0) p.fillRect(QRect(2, height() - 8, s->barWidth, 5), QColor(30, 60, 200));
    if (!s->simple) {
        // The two round lights sit at the right edge, 13 pixels apart and 10 wide, so both can
        // show at once with a gap of 3. Simple buttons skip the lights and the printer mark.
        auto light = [&](int x, QColor c) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QRect(x, 4, 10, 10));
        };
        if (s->notelight) light(w - 16, QColor(255, 160, 0));
        if (s->notelight2) light(w - 29, QColor(230, 0, 0));
        if (s->prnlight) {
            p.setPen(QPen(QColor(0, 120, 0), 1));
            p.setBrush(QColor(160, 230, 160));
            p.drawRect(QRect(4, 4, 10, 8));
        }
    }
    const OutlineStyle o = outlineStyle(s->outline);
    if (o.width > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(o.r, o.g, o.b), o.width));
        // Qt centres a pen on its path, so the frame moves in by half its width; a width of 4 is
        // inset by 2 and stays wholly inside the widget.
        const double in = o.width / 2.0;
        p.drawRect(QRectF(rect()).adjusted(in, in, -in, -in));
    }
}

// With move or resize on, a left press starts a drag and is not passed on as a table press;
// otherwise it acts at once, without waiting for the release.
void TableFace::mousePressEvent(QMouseEvent* e) {
    const TableCommand& c = plan_.command();
    if (e->button() != Qt::LeftButton) return;
    if (c.ptablemove || c.ptablesize) {
        dragging_ = true;
        moved_ = false;
        // The grab point is kept in screen coordinates because the widget moves under the pointer
        // during the drag; positions relative to the widget would shift with it.
        grab_ = e->globalPosition().toPoint();
        start_ = geometry();
        return;
    }
    click();
}

void TableFace::mouseMoveEvent(QMouseEvent* e) {
    if (!dragging_) return;
    // Each step is worked out from the starting rectangle, not from the last step, so clamping
    // does not add up. A table at x = 20 dragged 50 to the left stops at 0, and returns to 20 when
    // the pointer does. A resize stops at 30 by 24.
    const QPoint d = e->globalPosition().toPoint() - grab_;
    QRect r = start_;
    if (plan_.command().ptablesize)
        r.setSize(QSize(std::max(30, start_.width() + d.x()), std::max(24, start_.height() + d.y())));
    else
        r.moveTo(std::max(0, start_.x() + d.x()), std::max(0, start_.y() + d.y()));
    // Stays set once the rectangle has changed, even if the drag ends where it began.
    moved_ = moved_ || r != start_;
    setGeometry(r);
}

void TableFace::mouseReleaseEvent(QMouseEvent*) {
    if (!dragging_) return;
    dragging_ = false;
    // A tap without movement reports nothing, so it does not mark the table as needing a save.
    if (moved_) plan_.placed(pkno_, geometry());
}

// ---------------------------------------------------------------- FloorPlan

FloorPlan::FloorPlan(db::Database& restaurant, Kind kind, QWidget* parent)
    : QWidget(parent), rn_(restaurant), kind_(kind) {
    setObjectName(kind == Kind::Tables ? "tablebtn" : "zdtablebtn");
    setWindowTitle("桌位");
    auto* all = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    all->addLayout(bar);
    // The order matters: loadAreasAndStart comes last because it shows the first area, and that
    // uses the table container, the caption and the add-mode button made by the steps before it.
    buildCommandBar(bar, kind);
    buildSecondRow(all, bar, kind);
    buildTableArea(all, kind);
    loadAreasAndStart(kind);
}

// These buttons merely choose the command; the run button carries it out over the picks. Slots get
// three commands, tables all seven.
void FloorPlan::buildCommandBar(QHBoxLayout* bar, Kind kind) {
    struct Cmd {
        const char* name;
        const char* text;
        int cmd;
    };
    std::vector<Cmd> cmds = {
        {"cmd0", "點餐", kOpenOrder}, {"cmd1", "清桌", kClear}, {"cmd3", "換桌", kChangeTable}};
    if (kind == Kind::Tables)
        cmds.insert(cmds.end(), {{"cmd2", "保留", kKeep},
                                 {"cmd4", "拆桌", kSplit},
                                 {"cmd5", "併桌", kMerge},
                                 {"cmd6", "併桌結帳", kMergedCheckout}});
    for (const Cmd& c : cmds) {
        QPushButton* b = ui::touchButton(this, c.name, c.text, 100, 52);
        // The number is copied into the handler, since c is gone once the loop ends.
        connect(b, &QPushButton::clicked, this, [this, n = c.cmd] { setCommand(n); });
        bar->addWidget(b);
    }
    QPushButton* run = ui::touchButton(this, "execbtn_run", "執行", 80, 52);
    connect(run, &QPushButton::clicked, this, [this] { execute(); });
    bar->addWidget(run);
    bar->addStretch();
}

void FloorPlan::buildSecondRow(QVBoxLayout* all, QHBoxLayout* bar, Kind kind) {
    // Second row: what the command is, the add mode handed to the ordering form, (server copy
    // only) the pay-lock handling of the next table pressed, the area and layout editing.
    auto* row2 = new QHBoxLayout;
    all->addLayout(row2);
    caption_ = new QLabel(this);
    caption_->setObjectName("cmdcaption");
    row2->addWidget(caption_, 1);
    // From here on the buttons go to the second row; reassigning the parameter does not affect the
    // caller's pointer.
    bar = row2;
    addMode_ = ui::touchButton(this, "paddmode", "加點", 80, 44);
    addMode_->setCheckable(true);
    connect(addMode_, &QPushButton::toggled, this, [this](bool on) { cmd_.paddmode = on; });
    bar->addWidget(addMode_);
    cmd_.psqlquery = rn_.onServer();
    // lockHandling_ stays null for slots and away from the server copy, so code using it must test
    // it first, as refresh does.
    if (kind == Kind::Tables && cmd_.psqlquery) {
        lockHandling_ = ui::touchButton(this, "stextbox1", kLockHandling, 110, 44);
        lockHandling_->setCheckable(true);
        connect(lockHandling_, &QPushButton::toggled, this, [this](bool on) {
            // The text must be set before setCommand. That call ends in refresh, which checks this
            // button by comparing stextbox1; with the old text still there it would switch the
            // button straight off again.
            cmd_.stextbox1 = on ? kLockHandling : "";
            cmd_.paddlock = on;
            if (on) setCommand(kOpenOrder);
        });
        bar->addWidget(lockHandling_);
    }
    areas_ = new QComboBox(this);
    areas_->setObjectName("areano");
    areas_->setMinimumHeight(40);
    bar->addWidget(areas_);
    QPushButton* edit = ui::touchButton(this, "editbtn", "版面編輯", 110, 44);
    edit->setCheckable(true);
    connect(edit, &QPushButton::toggled, this, [this](bool on) { setEditing(on); });
    bar->addWidget(edit);
}

void FloorPlan::buildTableArea(QVBoxLayout* all, Kind kind) {
    auto* body = new QHBoxLayout;
    all->addLayout(body, 1);
    // The container has no layout: faces are placed by the pixel coordinates in their states.
    tablectn_ = new QWidget(this);
    tablectn_->setObjectName("tablectn");
    tablectn_->setAutoFillBackground(true);
    QPalette pal = tablectn_->palette();
    pal.setColor(QPalette::Window, QColor(245, 240, 228));
    tablectn_->setPalette(pal);
    body->addWidget(tablectn_, 1);

    editBox_ = new QWidget(this);
    auto* form = new QFormLayout(editBox_);
    const char* labels[] = {"型式", "寬", "高", "顏色", "字型", "桌號", "桌名", "序號", "左", "上"};
    // Fields are numbered 2 to 11, and n - 2 indexes the labels. showLayoutFields fills them in
    // this same order, and placed and saveLayout use the numbers directly, so a change of order
    // has to be made in all of them.
    for (int n = 2; n <= 11; ++n) {
        auto* e = new QLineEdit(editBox_);
        e->setObjectName(QString("getkey%1").arg(n));
        // Outline, colour, font, number and name are typed; the place and size come from dragging.
        e->setReadOnly(n == 3 || n == 4 || n == 9 || n == 10 || n == 11 || kind != Kind::Tables);
        e->setMaximumWidth(140);
        form->addRow(labels[n - 2], e);
        getkey_[n] = e;
    }
    if (kind == Kind::Tables) {
        QPushButton* move = ui::touchButton(editBox_, "movebtn", "移動", 70, 44);
        QPushButton* size = ui::touchButton(editBox_, "sizebtn", "縮放", 70, 44);
        QPushButton* save = ui::touchButton(editBox_, "savebtn", "存檔", 70, 44);
        move->setCheckable(true);
        size->setCheckable(true);
        // Move and resize exclude each other. Checking one unchecks the other first, whose own
        // handler clears its flag, and then this one's flag is set.
        connect(move, &QPushButton::toggled, this, [this, size](bool on) {
            if (on) size->setChecked(false);
            setMoving(on);
        });
        connect(size, &QPushButton::toggled, this, [this, move](bool on) {
            if (on) move->setChecked(false);
            setResizing(on);
        });
        connect(save, &QPushButton::clicked, this, [this] { saveLayout(); });
        form->addRow(move);
        form->addRow(size);
        form->addRow(save);
    }
    editBox_->setVisible(false);
    body->addWidget(editBox_);
}

// Fills the area list, shows the first area and starts the refresh. For tables the areas come from
// the area table, for slots from the slot rows themselves.
void FloorPlan::loadAreasAndStart(Kind kind) {
    timer1_ = new QTimer(this);
    timer1_->setObjectName("timer1");
    timer1_->setInterval(kRefreshMs);
    connect(timer1_, &QTimer::timeout, this, [this] { reload(); });

    if (kind == Kind::Tables)
        rn_.query(R"(SELECT "areano", "areaname" FROM "RNAREA" WHERE "_del" = 0 ORDER BY "areano")",
                  {}, [&](const db::RowReader& r) {
                      const QString no = QString::fromStdString(r.text(0)).trimmed();
                      areas_->addItem(no + " " + QString::fromStdString(r.text(1)).trimmed(), no);
                      return true;
                  });
    else
        rn_.query(R"(SELECT "areano" FROM "ZDRNTABLE" WHERE "_del" = 0 ORDER BY "areano")", {},
                  [&](const db::RowReader& r) {
                      const QString no = QString::fromStdString(r.text(0)).trimmed();
                      areas_->addItem(no, no);
                      return true;
                  });
    // Connected after the list is filled, because adding the first item to an empty combo box
    // already changes its index. The first area is therefore shown by the explicit call below.
    connect(areas_, &QComboBox::currentIndexChanged, this,
            [this](int i) { showArea(areas_->itemData(i).toString().toStdString()); });
    if (areas_->count() > 0) showArea(areas_->itemData(0).toString().toStdString());
    updateCaption();
    timer1_->start();
}

// Throws away the buttons of the previous area along with any dragged places not yet saved. The
// table picked for layout is reset too, since its number belongs to the old area.
void FloorPlan::showArea(const std::string& areano) {
    for (auto& [k, f] : faces_) delete f;
    faces_.clear();
    buttons_.clear();
    moved_.clear();
    cmd_.pnowareano = areano;
    cmd_.pprepkno = 0;
    clearPicks();
    // The table buttons come with their rows (reload); the slots of an area stand in a grid.
    if (kind_ == Kind::Slots) {
        SlotRow row;
        try {
            row = readSlotRow(rn_, areano);
        } catch (const db::DbError&) {
            ui::showOutcome(kNoChannel);
        }
        // A slot's button number is its position from 1, while cells count from 0. A slot without
        // a table number gets no button but keeps its grid place, so the others do not shift.
        for (int n = 1; n <= kSlots && row.found; ++n) {
            const SlotRow::Slot& s = row.cells[static_cast<size_t>(n - 1)];
            if (s.tabno.empty()) continue;
            TableButtonState& b = addButton(n);
            b.simple = true;
            b.ppkno = n;
            b.pnowtableno = s.tabno;
            b.caption = s.tabno;
            b.pusetime = row.usetime;
            // Slot 8, for example, is column 7 % 6 = 1 and row 7 / 6 = 1, so left = 12 + 162 = 174
            // and top = 12 + 122 = 134.
            b.left = kSlotGap + ((n - 1) % kSlotColumns) * (kSlotWidth + kSlotGap);
            b.top = kSlotGap + ((n - 1) / kSlotColumns) * (kSlotHeight + kSlotGap);
            b.width = kSlotWidth;
            b.height = kSlotHeight;
        }
    }
    reload();
}

bool FloorPlan::reload() {
    try {
        if (kind_ == Kind::Tables) {
            // Another station may have split, restored or moved tables since: the plan follows the
            // rows, but for the places this plan has moved and not saved yet.
            std::set<long long> seen;
            for (const TableFullRow& r : areaTables(rn_, cmd_.pnowareano)) {
                seen.insert(r.pkno);
                TableButtonState* b = button(r.pkno);
                if (!b) b = &addButton(r.pkno);
                // A table dragged but not yet saved keeps its place on the plan, while its other
                // details are still drawn from the row.
                if (!moved_.count(r.pkno)) placeFromRow(*b, r);
                drawFromRow(*b, r, colours_, nowSeconds(), amountDecimals());
            }
            // The vanished tables are gathered first and removed afterwards, because removeButton
            // erases from the very map this loop walks.
            std::vector<long long> gone;
            for (const auto& [k, b] : buttons_)
                if (!seen.count(k)) gone.push_back(k);
            for (long long k : gone) removeButton(k);
        } else {
            const SlotRow row = readSlotRow(rn_, cmd_.pnowareano);
            for (auto& [n, b] : buttons_)
                drawSlot(b, row, static_cast<int>(n), colours_, nowSeconds(), amountDecimals());
        }
    } catch (const db::DbError&) {
        return false;  // the file is out of reach for now: the next refresh tries again
    }
    refresh();
    return true;
}

// Forgets the picks and their outlines but keeps the layout pick, which setEditing clears when
// editing ends. It changes state only, so callers follow it with refresh or reload to make the
// faces show it.
void FloorPlan::clearPicks() {
    cmd_.ppklist.clear();
    cmd_.paddtableno.clear();
    cmd_.paddtablepk = 0;
    cmd_.poldpkno = 0;
    cmd_.poldtableno.clear();
    cmd_.poldtradeno.clear();
    for (auto& [k, b] : buttons_)
        if (b.outline != Outline::LayoutPick) b.outline = Outline::None;
}

void FloorPlan::setCommand(int pcmdtype) {
    clearPicks();
    cmd_.pcmdtype = pcmdtype;
    refresh();
}

// Commands without a branch here, such as opening an order or changing tables, just have their
// picks cleared. Apart from the early return for a missing main table, a run ends with the command
// back at opening orders, even when the action was refused.
void FloorPlan::execute() {
    const int c = cmd_.pcmdtype;
    const std::string area = cmd_.pnowareano;
    if (c == kClear) {
        if (kind_ == Kind::Tables) {
            // A lock left by a station that is gone goes with its table when a manager confirms: the
            // signed-in back-office user, or one confirming on the keypad.
            ui::showOutcome(clearTables(rn_, area, cmd_.ppklist, [this] {
                                return core::globals()._xloginsmark == 1 ||
                                       staff::confirmManager(this).manager();
                            }).said);
        } else {
            ui::showOutcome(clearSlots(rn_, area, cmd_.ppklist).said);
        }
    } else if (c == kKeep) {
        ui::showOutcome(keepTables(rn_, area, cmd_.ppklist).said);
    } else if ((c == kMerge || c == kMergedCheckout) && cmd_.paddtablepk == 0) {
        core::msgbox("W請先點選主桌");
        // Returns with the command and picks kept, so the main table can still be picked and the
        // command run again.
        return;
    } else if (c == kMerge) {
        ui::showOutcome(mergeTables(rn_, area, cmd_.paddtablepk, cmd_.ppklist).said);
    } else if (c == kMergedCheckout) {
        // Copied because clearPicks sets paddtablepk to 0 before the main table is pressed below.
        const long long main = cmd_.paddtablepk;
        const MergedOrder merged = mergedCheckout(rn_, area, main, cmd_.ppklist);
        ui::showOutcome(merged.said);
        if (merged.order) {
            reload();
            // The press acts on the current command, so it has to be opening an order before
            // tablePress runs.
            cmd_.pcmdtype = kOpenOrder;
            clearPicks();
            tablePress(*this, main);  // the main table's order, now with its partners', to check out
        }
    }
    clearPicks();
    cmd_.pcmdtype = kOpenOrder;
    reload();
}

// Puts every button in or out of layout mode. The refresh timer rests meanwhile, since a sync in
// mid-drag would snap the face back to the place in its state. Leaving the mode does not drop
// unsaved places: they stay in moved_ until a save, a change of area or the table's removal.
void FloorPlan::setEditing(bool on) {
    editing_ = on;
    for (auto& [k, b] : buttons_) {
        b.prunmode = on ? 1 : 0;
        if (!on && b.outline == Outline::LayoutPick) b.outline = Outline::None;
    }
    if (!on) {
        cmd_.ptablemove = cmd_.ptablesize = false;
        cmd_.pprepkno = 0;
    }
    editBox_->setVisible(on && kind_ == Kind::Tables);  // a slot has no layout fields
    if (on)
        timer1_->stop();
    else
        timer1_->start();
    refresh();
}

void FloorPlan::setMoving(bool on) {
    cmd_.ptablemove = on;
    if (on) cmd_.ptablesize = false;
}
void FloorPlan::setResizing(bool on) {
    cmd_.ptablesize = on;
    if (on) cmd_.ptablemove = false;
}

// Saves in two steps: first all dragged places, then the typed fields of the picked table. If the
// places fail, moved_ is kept and a later save sends them again; if the typed fields fail, the
// places are already stored.
bool FloorPlan::saveLayout() {
    std::vector<TablePlace> places;
    for (long long k : moved_)
        if (const TableButtonState* b = button(k))
            places.push_back({k, b->top, b->left, b->width, b->height});
    if (!places.empty()) {
        if (const core::Reply saved = saveTablePlaces(rn_, cmd_.pnowareano, places); !saved) {
            ui::showOutcome(saved.said);
            return false;
        }
    }
    // Cleared before the reload below, so that the tables take their places from the rows again.
    moved_.clear();
    // The picked table's typed fields, when they differ from its row.
    if (kind_ == Kind::Tables && cmd_.pprepkno != 0) {
        const TableFullRow r = readTableRow(rn_, cmd_.pnowareano, cmd_.pprepkno);
        const TableLook look{getkey_[2]->text().trimmed().toInt(), getkey_[5]->text().trimmed().toInt(),
                             getkey_[6]->text().trimmed().toStdString(),
                             getkey_[7]->text().trimmed().toStdString(),
                             getkey_[8]->text().trimmed().toStdString()};
        if (r.found && (look.tbtype != r.tbtype || look.tbcolor != r.tbcolor || look.tbfont != r.tbfont ||
                        look.tableno != r.tableno || look.tablename != r.tablename)) {
            if (const core::Reply saved = saveTableLook(rn_, cmd_.pnowareano, cmd_.pprepkno, look); !saved) {
                ui::showOutcome(saved.said);
                return false;
            }
            if (TableButtonState* b = button(cmd_.pprepkno))
                placeFromRow(*b, readTableRow(rn_, cmd_.pnowareano, cmd_.pprepkno));
        }
    }
    reload();
    core::msgbox("S桌位版面已存檔!");
    return true;
}

// Takes over the end of a drag: the state gets the new rectangle and the table is marked for
// saving. If it is the table whose layout fields are shown, its size and place fields follow.
void FloorPlan::placed(long long pkno, const QRect& r) {
    TableButtonState* b = button(pkno);
    if (!b) return;
    b->left = r.x();
    b->top = r.y();
    b->width = r.width();
    b->height = r.height();
    moved_.insert(pkno);
    if (pkno == cmd_.pprepkno) {
        getkey_[3]->setText(QString::number(b->width));
        getkey_[4]->setText(QString::number(b->height));
        getkey_[10]->setText(QString::number(b->left));
        getkey_[11]->setText(QString::number(b->top));
    }
    if (TableFace* f = face(pkno)) f->sync();
}

TableFace* FloorPlan::face(long long pkno) const {
    auto it = faces_.find(pkno);
    return it == faces_.end() ? nullptr : it->second;
}

QLineEdit* FloorPlan::layoutBox(int n) const {
    auto it = getkey_.find(n);
    return it == getkey_.end() ? nullptr : it->second;
}

// Returns null for an unknown number. The pointer stays valid while other buttons are added or
// removed, as map entries do not move, but not after this button is removed or another area is
// shown.
TableButtonState* FloorPlan::button(long long pkno) {
    auto it = buttons_.find(pkno);
    return it == buttons_.end() ? nullptr : &it->second;
}

// Gives back the existing state if the number is already known, so its contents survive; a new
// state takes the current editing mode.
TableButtonState& FloorPlan::addButton(long long pkno) {
    TableButtonState& b = buttons_[pkno];
    b.ppkno = pkno;
    b.prunmode = editing_ ? 1 : 0;
    if (!faces_.count(pkno)) {
        auto* f = new TableFace(*this, pkno, tablectn_);
        faces_[pkno] = f;
        // Qt keeps a child hidden when it is added to a parent already on screen, so it has to be
        // shown explicitly.
        f->show();
    }
    return b;
}

void FloorPlan::removeButton(long long pkno) {
    buttons_.erase(pkno);
    // Dropped here too, so that a later save does not consider a table no longer on the plan.
    moved_.erase(pkno);
    if (auto it = faces_.find(pkno); it != faces_.end()) {
        delete it->second;
        faces_.erase(it);
    }
}

void FloorPlan::startTimer() {
    // Ignored during layout editing, so a caller that pauses and restarts the timer cannot bring
    // the refresh back early; setEditing starts it itself when editing ends.
    if (!editing_) timer1_->start();
}
void FloorPlan::stopTimer() {
    timer1_->stop();
}

void FloorPlan::showLayoutFields(const TableFullRow& r) {
    const QString values[] = {QString::number(r.tbtype),           QString::number(r.tbwidth),
                              QString::number(r.tbHeight),         QString::number(r.tbcolor),
                              QString::fromStdString(r.tbfont),    QString::fromStdString(r.tableno),
                              QString::fromStdString(r.tablename), QString::number(r.pkno),
                              QString::number(r.tbleft),           QString::number(r.tbtop)};
    for (int n = 2; n <= 11; ++n) getkey_[n]->setText(values[n - 2]);
}

// Seconds since midnight, from the clock given to setClock if there is one: 13:30:00 is 48600. The
// count starts again from 0 at midnight.
int FloorPlan::nowSeconds() const {
    return clock_ ? clock_() : QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

int FloorPlan::amountDecimals() const {
    return cashier::Decimals::inForce().amount;
}

void FloorPlan::pressed(long long pkno) {
    if (kind_ == Kind::Tables)
        tablePress(*this, pkno);
    else
        simpleTablePress(*this, pkno);
    // A press may have changed the main table or the table being moved from, and both are named in
    // the caption.
    updateCaption();
}

void FloorPlan::updateCaption() {
    // Indexed by command number, so the order must match the command constants. A number outside 0
    // to 6 shows no name.
    static const char* names[] = {"點餐", "清桌", "保留", "換桌", "拆桌", "併桌", "併桌結帳"};
    const int c = cmd_.pcmdtype;
    QString text = QString("目前作業:%1").arg(c >= 0 && c <= 6 ? names[c] : "");
    if (!cmd_.paddtableno.empty()) text += QString("  主桌:%1").arg(QString::fromStdString(cmd_.paddtableno));
    if (!cmd_.poldtableno.empty())
        text += QString("  換桌來源:%1").arg(QString::fromStdString(cmd_.poldtableno));
    caption_->setText(text);
}

void FloorPlan::refresh() {
    for (auto& [k, f] : faces_) f->sync();
    // A press hands the add mode over once and ends the lock handling.
    addMode_->setChecked(cmd_.paddmode);
    // When a press has emptied stextbox1, unchecking the button fires its toggled handler, which
    // also clears paddlock. setChecked signals only on a real change, so the handlers' own calls
    // to refresh do not loop.
    if (lockHandling_) lockHandling_->setChecked(cmd_.stextbox1 == kLockHandling);
    updateCaption();
}

}  // namespace hd::ordering
