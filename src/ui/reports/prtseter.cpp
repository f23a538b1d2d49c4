/*
 * Builds the report bar, draws the pictures on its buttons and asks for the range of pages to
 * print. The buttons come from the table kBar, and the same table gives the rights positions that
 * are checked as the window shows, is activated or a button takes the focus. Preview, convert,
 * print and export go through runHook to the callback runbtn, whose first number tells them apart.
 * A right click on the print button asks getppage for a range and calls runbtn itself. The
 * pictures are drawn in fractions of the side they are given, so they fit any size.
 */
#include "ui/reports/prtseter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/auditlog.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/adjust.h"
#include "ui/forms/cmdmenu.h"
#include "ui/forms/stdforms.h"
#include "ui/reports/pagesetup.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_ui.h"

namespace hd::ui {

namespace {

// ---------------------------------------------------------------- pictures

void pageShape(QPainter& p, const QRectF& r, const QColor& fill) {
    // The upper right corner is cut off by 28 percent of the width, and the two lines at the end
    // draw the fold.
    const double ear = r.width() * 0.28;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - ear, r.top());
    path.lineTo(r.right(), r.top() + ear);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setBrush(fill);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - ear, r.top()), QPointF(r.right() - ear, r.top() + ear));
    p.drawLine(QPointF(r.right() - ear, r.top() + ear), QPointF(r.right(), r.top() + ear));
}

void textLines(QPainter& p, const QRectF& r, int n) {
    for (int i = 0; i < n; ++i) {
        // n lines split the height into n + 1 equal gaps, so none lies on the edge: four lines in
        // a height of 50 stand at 10, 20, 30 and 40.
        const double y = r.top() + r.height() * (i + 1) / (n + 1);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void magnifier(QPainter& p, const QPointF& c, double rad, const QColor& glass) {
    QPen pen = p.pen();
    pen.setWidthF(rad * 0.35);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The handle starts 0.7 of the radius across and down, which is almost exactly on the rim, and
    // is drawn first so that the glass covers its round end. The pen and brush stay changed
    // afterwards; a caller that draws on has to set its own.
    p.drawLine(c + QPointF(rad * 0.7, rad * 0.7), c + QPointF(rad * 1.7, rad * 1.7));
    pen.setWidthF(rad * 0.22);
    p.setPen(pen);
    p.setBrush(glass);
    p.drawEllipse(c, rad, rad);
}

void arrow(QPainter& p, const QPointF& from, const QPointF& to, double head) {
    p.drawLine(from, to);
    // The line is taken from the tip back to the tail, so both strokes of the head start at the
    // tip, 35 degrees to either side of the shaft.
    const QLineF l(to, from);
    QLineF a = l;
    a.setLength(head);
    a.setAngle(l.angle() + 35);
    QLineF b = l;
    b.setLength(head);
    b.setAngle(l.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

void printerShape(QPainter& p, const QRectF& r) {
    const double w = r.width(), h = r.height();
    // The order makes the overlaps: the body covers the lower end of the sheet going in, and the
    // sheet coming out is drawn over the body.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + w * 0.25, r.top(), w * 0.5, h * 0.35));  // paper in
    p.setBrush(QColor(90, 110, 140));
    p.drawRoundedRect(QRectF(r.left(), r.top() + h * 0.3, w, h * 0.42), w * 0.08, w * 0.08);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.left() + w * 0.2, r.top() + h * 0.6, w * 0.6, h * 0.4));  // paper out
    textLines(p, QRectF(r.left() + w * 0.28, r.top() + h * 0.62, w * 0.44, h * 0.34), 2);
}

// The report icons, one picture each, drawn in a square of side `s` with the pen already set.
const QColor kPaper(250, 250, 245);

QRectF iconPage(double s) {
    return {s * 0.18, s * 0.08, s * 0.56, s * 0.8};
}

// A thick round-capped pen of `colour` for the icons' arrows and strokes.
void strokePen(QPainter& p, const QColor& colour, double width) {
    QPen a(colour);
    a.setWidthF(width);
    a.setCapStyle(Qt::RoundCap);
    p.setPen(a);
}

void printIcon(QPainter& p, const QString&, double s) {
    printerShape(p, QRectF(s * 0.08, s * 0.12, s * 0.84, s * 0.78));
}

void previewIcon(QPainter& p, const QString& what, double s) {
    // "find" shares this function and gets the magnifier alone, without the page.
    if (what == "preview") {
        const QRectF page = iconPage(s);
        pageShape(p, page, kPaper);
        textLines(p, page.adjusted(s * 0.08, s * 0.2, -s * 0.12, -s * 0.1), 4);
    }
    magnifier(p, QPointF(s * 0.5, s * 0.48), s * 0.2, QColor(190, 225, 250, 220));
}

void convertIcon(QPainter& p, const QString&, double s) {
    pageShape(p, QRectF(s * 0.08, s * 0.08, s * 0.5, s * 0.72), kPaper);
    // The thick pen is set only after the page, whose outline needs the thin pen that reportIcon
    // prepared. The other icons with coloured strokes keep the same order.
    strokePen(p, QColor(30, 130, 60), s / 10);
    arrow(p, QPointF(s * 0.42, s * 0.72), QPointF(s * 0.9, s * 0.72), s * 0.2);
}

void exportIcon(QPainter& p, const QString&, double s) {
    p.setBrush(QColor(225, 245, 225));
    const QRectF g(s * 0.08, s * 0.1, s * 0.58, s * 0.62);
    p.drawRect(g);
    // Two lines each way divide the sheet into nine cells.
    for (int i = 1; i < 3; ++i) {
        p.drawLine(QPointF(g.left() + g.width() * i / 3, g.top()),
                   QPointF(g.left() + g.width() * i / 3, g.bottom()));
        p.drawLine(QPointF(g.left(), g.top() + g.height() * i / 3),
                   QPointF(g.right(), g.top() + g.height() * i / 3));
    }
    strokePen(p, QColor(30, 110, 190), s / 10);
    arrow(p, QPointF(s * 0.45, s * 0.82), QPointF(s * 0.92, s * 0.82), s * 0.2);
}

void quitIcon(QPainter& p, const QString&, double s) {
    p.setBrush(QColor(215, 60, 50));
    p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
    strokePen(p, Qt::white, s / 9);
    p.drawLine(QPointF(s * 0.34, s * 0.34), QPointF(s * 0.66, s * 0.66));
    p.drawLine(QPointF(s * 0.66, s * 0.34), QPointF(s * 0.34, s * 0.66));
}

void exitIcon(QPainter& p, const QString&, double s) {
    p.setBrush(QColor(170, 120, 80));
    p.drawRect(QRectF(s * 0.12, s * 0.08, s * 0.42, s * 0.84));
    p.setBrush(QColor(250, 220, 80));
    p.drawEllipse(QPointF(s * 0.45, s * 0.52), s * 0.04, s * 0.04);
    strokePen(p, QColor(200, 40, 40), s / 10);
    arrow(p, QPointF(s * 0.5, s * 0.5), QPointF(s * 0.92, s * 0.5), s * 0.18);
}

void printSetIcon(QPainter& p, const QString&, double s) {
    printerShape(p, QRectF(s * 0.04, s * 0.04, s * 0.66, s * 0.62));
    p.setBrush(QColor(230, 160, 40));
    const QPointF c(s * 0.7, s * 0.7);
    QPainterPath gear;
    // Eight teeth, 45 degrees apart. Each is the same small rectangle above the centre, turned
    // about it; it reaches from 0.13 to 0.27 of the side, so it overlaps the disc of radius 0.19
    // and stands out by 0.08.
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        gear.addPolygon(t.map(QPolygonF(QRectF(-s * 0.05, -s * 0.27, s * 0.1, s * 0.14))));
    }
    gear.addEllipse(c, s * 0.19, s * 0.19);
    // simplified() merges the overlapping teeth and disc into one path without crossing edges, so
    // the seams between them are not drawn.
    p.drawPath(gear.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(c, s * 0.07, s * 0.07);
}

void modifyIcon(QPainter& p, const QString&, double s) {
    const QRectF page = iconPage(s);
    pageShape(p, page, kPaper);
    textLines(p, page.adjusted(s * 0.08, s * 0.2, -s * 0.12, -s * 0.3), 3);
    // The pencil is drawn upright around the origin and turned 45 degrees clockwise, which points
    // its tip to the lower left. Save and restore keep the shift and the turn from reaching later
    // drawing.
    p.save();
    p.translate(s * 0.62, s * 0.62);
    p.rotate(45);
    p.setBrush(QColor(240, 190, 60));
    p.drawRect(QRectF(-s * 0.08, -s * 0.42, s * 0.16, s * 0.5));
    QPolygonF tip({QPointF(-s * 0.08, s * 0.08), QPointF(s * 0.08, s * 0.08), QPointF(0, s * 0.24)});
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(tip);
    p.restore();
}

void openIcon(QPainter& p, const QString&, double s) {
    p.setBrush(QColor(240, 200, 90));
    QPainterPath f;
    f.moveTo(s * 0.06, s * 0.22);
    f.lineTo(s * 0.36, s * 0.22);
    f.lineTo(s * 0.44, s * 0.3);
    f.lineTo(s * 0.94, s * 0.3);
    f.lineTo(s * 0.94, s * 0.84);
    f.lineTo(s * 0.06, s * 0.84);
    f.closeSubpath();
    p.drawPath(f);
    p.setBrush(QColor(250, 225, 130));
    p.drawPolygon(QPolygonF({QPointF(s * 0.06, s * 0.84), QPointF(s * 0.2, s * 0.42),
                             QPointF(s * 0.99, s * 0.42), QPointF(s * 0.94, s * 0.84)}));
}

// first, prev, next, last: a triangle the way it goes, with a bar at the end for first and last.
void moveIcon(QPainter& p, const QString& what, double s) {
    p.setBrush(QColor(50, 110, 190));
    const bool back = what == "first" || what == "prev";
    const double dir = back ? -1 : 1;
    // dir mirrors the whole picture. Forward, the triangle runs from 0.30 to its tip at 0.78 of
    // the side; backward, from 0.70 to 0.22.
    const double cx = s * 0.5 + dir * s * 0.06;
    p.drawPolygon(QPolygonF({QPointF(cx - dir * s * 0.26, s * 0.2), QPointF(cx + dir * s * 0.22, s * 0.5),
                             QPointF(cx - dir * s * 0.26, s * 0.8)}));
    // The bar touches the tip on its outer side. A rectangle is given by its left edge, so the
    // backward one starts a bar's width earlier: 0.12 to 0.22 for "first", 0.78 to 0.88 for
    // "last".
    if (what == "first" || what == "last")
        p.drawRect(QRectF(cx + dir * s * 0.22 - (back ? s * 0.1 : 0), s * 0.2, s * 0.1, s * 0.6));
}

void zoomIcon(QPainter& p, const QString& what, double s) {
    magnifier(p, QPointF(s * 0.4, s * 0.4), s * 0.26, QColor(255, 255, 255));
    // The magnifier leaves its own pen behind, so the sign gets a new one. The level stroke alone
    // is the minus; "zoomin" adds the upright one to make a plus.
    QPen m(QColor(40, 40, 40));
    m.setWidthF(s / 12);
    p.setPen(m);
    p.drawLine(QPointF(s * 0.28, s * 0.4), QPointF(s * 0.52, s * 0.4));
    if (what == "zoomin") p.drawLine(QPointF(s * 0.4, s * 0.28), QPointF(s * 0.4, s * 0.52));
}

void fitIcon(QPainter& p, const QString&, double s) {
    pageShape(p, iconPage(s), kPaper);
    QPen a(QColor(50, 110, 190));
    a.setWidthF(s / 14);
    p.setPen(a);
    arrow(p, QPointF(s * 0.46, s * 0.5), QPointF(s * 0.06, s * 0.5), s * 0.14);
    arrow(p, QPointF(s * 0.46, s * 0.5), QPointF(s * 0.88, s * 0.5), s * 0.14);
}

void mailIcon(QPainter& p, const QString&, double s) {
    p.setBrush(QColor(250, 245, 220));
    const QRectF e(s * 0.06, s * 0.2, s * 0.88, s * 0.6);
    p.drawRect(e);
    p.drawPolyline(QPolygonF({e.topLeft(), QPointF(s * 0.5, s * 0.56), e.topRight()}));
}

void busyIcon(QPainter& p, const QString&, double s) {
    p.setBrush(QColor(240, 200, 90));
    p.drawPolygon(
        QPolygonF({QPointF(s * 0.2, s * 0.08), QPointF(s * 0.8, s * 0.08), QPointF(s * 0.5, s * 0.5)}));
    p.drawPolygon(
        QPolygonF({QPointF(s * 0.5, s * 0.5), QPointF(s * 0.8, s * 0.92), QPointF(s * 0.2, s * 0.92)}));
}

// Any other name: the format word on a sheet.
void formatIcon(QPainter& p, const QString& what, double s) {
    static const QMap<QString, QColor> colours = {
        {"XLS", QColor(33, 115, 70)},   {"DOC", QColor(40, 90, 180)},  {"PDF", QColor(200, 40, 40)},
        {"HTML", QColor(220, 110, 30)}, {"JPG", QColor(130, 60, 160)}, {"TXT", QColor(90, 90, 90)},
        {"XFF", QColor(0, 130, 150)}};
    pageShape(p, QRectF(s * 0.14, s * 0.04, s * 0.72, s * 0.92), kPaper);
    // A format without a colour of its own gets a dark grey band.
    const QColor c = colours.value(what, QColor(80, 80, 80));
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    const QRectF band(s * 0.02, s * 0.46, s * 0.96, s * 0.36);
    p.drawRoundedRect(band, s * 0.06, s * 0.06);
    QFont f;
    f.setBold(true);
    // Words of more than three letters get the smaller font. The length is that of the name as
    // given, so "HTML" counts as four although "HTM" is drawn. At a side of 40 the sizes are 10
    // and 12 pixels.
    f.setPixelSize(static_cast<int>(s * (what.size() > 3 ? 0.26 : 0.32)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, what == "HTML" ? QString("HTM") : what);
}

using IconPainter = void (*)(QPainter&, const QString& what, double s);

IconPainter iconPainter(const QString& what) {
    static const QMap<QString, IconPainter> painters = {
        {"print", printIcon},   {"preview", previewIcon}, {"find", previewIcon}, {"convert", convertIcon},
        {"export", exportIcon}, {"exit", exitIcon},       {"quit", quitIcon},    {"printset", printSetIcon},
        {"modify", modifyIcon}, {"open", openIcon},       {"first", moveIcon},   {"prev", moveIcon},
        {"next", moveIcon},     {"last", moveIcon},       {"zoomin", zoomIcon},  {"zoomout", zoomIcon},
        {"fit", fitIcon},       {"mail", mailIcon},       {"busy", busyIcon},
    };
    // Names are matched exactly, case included; whatever is not in the table is drawn as a word on
    // a sheet, so a misspelt icon name shows up as text.
    return painters.value(what, formatIcon);
}

}  // namespace

QIcon reportIcon(const QString& what, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPen pen(QColor(40, 40, 40));
    // The outline follows the size but is never thinner than one pixel: about 1.8 at 40, and 1.0
    // at 16, where the division alone would give 0.7.
    pen.setWidthF(std::max(1.0, s / 22));
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    iconPainter(what)(p, what, s);
    // The painter has to let go of the pixmap before the icon is made from it.
    p.end();
    return QIcon(pm);
}

// ---------------------------------------------------------------- the print bar

namespace {

// One button of the bar. `name` becomes the object name, by which button() finds it and
// rightsPosition() looks up its right; `key` is the access key put into the caption; `icon` is a
// name for reportIcon().
struct BarButton {
    const char* name;
    const char* zh;
    char key;
    const char* en;
    int right;  // rights position; 0: none
    const char* icon;
};

// Seven fit a 1024-wide screen beside the busy sign.
constexpr int kBarButtonWidth = 128;

// In the order they stand on the bar.
const BarButton kBar[] = {
    {"prtbtn", "印表列印", 'W', "Print", 2, "print"},
    {"prvbtn", "螢幕預視", 'V', "Preview", 3, "preview"},
    {"trsbtn", "報表轉檔", 'T', "Convert", 4, "convert"},
    {"exportbtn", "資料匯出", 'E', "DataExprot", 6, "export"},
    {"prtsetbtn", "印表機設定", 'X', "Print Set", 5, "printset"},
    {"prgsetbtn", "程式調整", 'G', "Modify", 7, "modify"},
    {"exitbtn", "結束離開", 'H', "Exit", 0, "exit"},
};

}  // namespace

PrtSeter::PrtSeter(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    const core::Globals& g = core::globals();
    const bool en = g.english();
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    for (const auto& d : kBar) {
        auto* b = new QToolButton(this);
        b->setObjectName(d.name);
        b->setText(accessCaption(en ? QString(d.en) : QString::fromUtf8(d.zh), QChar(d.key)));
        b->setIcon(reportIcon(d.icon, 40));
        b->setIconSize(QSize(34, 34));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedHeight(76);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setMinimumWidth(kBarButtonWidth);
        // The font must be set before the measuring below, since both the size hint and the text
        // width depend on it.
        setPixelFont(b, 18);
        // A tool button elides a caption it cannot hold: the longest takes a smaller font instead.
        const int margins =
            b->sizeHint().width() - b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&'));
        // What the button needs beside its caption is taken off the fixed width: with margins of
        // 12, the caption has 116 of the 128 pixels. The "&" was left out of the measuring because
        // it marks the access key and takes no room of its own.
        b->setFont(fittingFont(b->font(), b->text(), kBarButtonWidth - margins));
        // Lets eventFilter see a button take the focus, which is one of the moments its right is
        // checked.
        b->installEventFilter(this);
        lay->addWidget(b);
    }
    button("prtbtn")->setToolTip(en ? "Press the left button to print to a printer, right-click to select print pages"
                                    : QString::fromUtf8("按左鍵列印至印表機,按右鍵可選擇列印頁數"));
    auto* run = new QPushButton(QString::fromUtf8("執行程序"), this);
    run->setObjectName("runbtn");  // the hook's place among the buttons; it is the function runbtn
    run->hide();
    runboy_ = new QLabel(this);
    runboy_->setObjectName("runboy");
    runboy_->setPixmap(reportIcon("busy", 48).pixmap(48, 48));
    runboy_->setFixedSize(48, 64);
    QSizePolicy sp = runboy_->sizePolicy();
    // The hidden sign keeps its place, so the bar's layout does not shift each time a report
    // starts and ends.
    sp.setRetainSizeWhenHidden(true);
    runboy_->setSizePolicy(sp);
    runboy_->hide();
    lay->addWidget(runboy_);
    lay->addStretch(1);

    connect(button("prvbtn"), &QAbstractButton::clicked, this, &PrtSeter::preview);
    connect(button("trsbtn"), &QAbstractButton::clicked, this, &PrtSeter::convert);
    connect(button("prtbtn"), &QAbstractButton::clicked, this, &PrtSeter::print);
    connect(button("exportbtn"), &QAbstractButton::clicked, this, &PrtSeter::exportData);
    connect(button("prtsetbtn"), &QAbstractButton::clicked, this, &PrtSeter::printerSetup);
    connect(button("prgsetbtn"), &QAbstractButton::clicked, this, &PrtSeter::modify);
    connect(button("exitbtn"), &QAbstractButton::clicked, this, &PrtSeter::exit);
    // These two buttons have a second action on the right button: the print button asks for pages,
    // and the printer set-up button offers the choice of printer.
    for (const char* n : {"prtbtn", "prtsetbtn"}) {
        QAbstractButton* b = button(n);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        // Worked out here and captured by value, as the menu request comes long after the loop has
        // ended.
        const bool print = QString(n) == "prtbtn";
        connect(b, &QWidget::customContextMenuRequested, this, [this, print] {
            if (print)
                printRange();
            else
                choosePrinter();
        });
    }
    // Both settings are read only while the bar is built; changing them later has no effect on a
    // bar that already stands.
    if (settings::on(settings::named::adjustHidden, g.flags)) {
        button("prgsetbtn")->setEnabled(false);
        button("prgsetbtn")->hide();
    }
    if (settings::on(settings::named::exportHidden, g.flags)) button("exportbtn")->hide();
}

// Null when no button has that name; checkRight accepts this, but the constructor's direct calls
// rely on the names being in kBar.
QAbstractButton* PrtSeter::button(const QString& name) const { return findChild<QAbstractButton*>(name); }

// Can be null when the bar stands outside a form set, so each user tests it first.
StdForms* PrtSeter::form() const { return FrameworkControl::formSetOf(this); }

// Case does not matter in the name. 0 means both a button that needs no right, such as the exit
// button, and a name not on the bar.
int PrtSeter::rightsPosition(const QString& name) {
    for (const auto& d : kBar)
        if (name.compare(d.name, Qt::CaseInsensitive) == 0) return d.right;
    return 0;
}

// Only ever takes a button away; nothing here shows or enables it again if the right comes back. A
// button without a rights position, or a bar without a form, is left as it is.
void PrtSeter::checkRight(QAbstractButton* b) {
    if (!b || !settings::on(settings::named::rightsCheck)) return;
    const int pos = rightsPosition(b->objectName());
    StdForms* f = form();
    if (pos == 0 || !f || f->allowed(pos)) return;
    b->setEnabled(false);
    b->hide();
}

void PrtSeter::checkRights() {
    for (const auto& d : kBar)
        if (d.right) checkRight(button(d.name));
}

bool PrtSeter::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // The filter also sits on the window, and a focus event of the window itself gives a null
        // button here, which checkRight ignores.
        checkRight(qobject_cast<QAbstractButton*>(o));
    } else if (o == window() && (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)) {
        // As the window shows and whenever it is activated, once its own opening has run.
        QTimer::singleShot(0, this, &PrtSeter::checkRights);
    }
    // The event is only watched and goes on to its receiver.
    return QWidget::eventFilter(o, e);
}

void PrtSeter::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (QWidget* w = window(); w != this) w->installEventFilter(this);  // installed once: Qt keeps one
    // Covers a bar that appears in a window already showing, where no Show event of the window
    // follows.
    QTimer::singleShot(0, this, &PrtSeter::checkRights);
}

// The common way to the callback. Pending input is committed before the report runs. The busy sign
// is touched again once the callback returns, so the callback must not delete the bar.
void PrtSeter::runHook(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
    if (StdForms* f = form()) f->commitPendingInput();
    runboy_->show();
    // Painted at once: an ordinary update would wait for the event loop, which does not get its
    // turn while the callback is working.
    runboy_->repaint();
    if (runbtn) runbtn(lnPrint, lnBpageno, lnEpageno, lcXr2exp_prg);
    runboy_->hide();
}

// The first number names the job for the callback: 1 print, 2 preview, 3 convert, 6 export. Pages
// 0 and 0 set no range; printRange passes the same for the answer "ALL".
void PrtSeter::preview() { runHook(2, 0, 0, QString()); }
void PrtSeter::convert() { runHook(3, 0, 0, QString()); }
void PrtSeter::print() { runHook(1, 0, 0, QString()); }

void PrtSeter::exportData() {
    StdForms* f = form();
    // The name passed on is built from the form's object name: a form "sales" gives "ex_sales".
    // Without a form only "ex_" is left.
    runHook(6, 0, 0, "ex_" + (f ? f->objectName() : QString()));
}

void PrtSeter::printRange() {
    const QString scope = getppage(window(), pageRangeCaption());
    // A cancelled question, or one closed without an answer, prints nothing.
    if (scope != "NOPRT" && !scope.isEmpty()) {
        // Calls the callback directly instead of through runHook, so the pending input has to be
        // committed here as well, and the busy sign stays hidden.
        if (StdForms* f = form()) f->commitPendingInput();
        // A dash marks a range: "1-20" prints pages 1 to 20. "ALL" has none and goes out as 0 and
        // 0.
        if (scope.contains('-')) {
            const auto [first, last] = pageScopeNumbers(scope);
            if (runbtn) runbtn(1, first, last, QString());
        } else if (runbtn) {
            runbtn(1, 0, 0, QString());
        }
    }
    // Runs after a cancelled question too.
    if (StdForms* f = form()) f->refreshForm();
    window()->update();
}

void PrtSeter::printerSetup() {
    if (settings::on(settings::named::ownPageSetup)) {
        // setprinter needs the form's session to make its cursor in; without a form the plain
        // dialog below is shown even with the setting on.
        if (StdForms* f = form()) {
            setprinter(f->session());
            return;
        }
    }
    pageSetupDialog(currentPrinter());
}

void PrtSeter::choosePrinter() { printerChoice(); }

void PrtSeter::modify() {
    if (StdForms* f = form()) adjustFromPrintBar(*f);
}

void PrtSeter::exit() {
    StdForms* f = form();
    // The caption is read and the log entry written while the form is still open; closing comes
    // last.
    const QString caption = f ? f->windowTitle() : window()->windowTitle();
    if (core::auditTableExists())
        core::insertlog(caption.toStdString(), tr2("離開列印", "Quit print").toStdString(), "exitbtn", "", "");
    if (f)
        f->done(QDialog::Accepted);
    else
        window()->close();
}

// ---------------------------------------------------------------- the page-range dialog

GetPPage::GetPPage(QWidget* parent, QString& lcPagescope) : QWidget(parent), lcPagescope_(lcPagescope) {
    setObjectName("getppage1");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->setSpacing(12);
    // Creates both radio buttons and hands them back in all_ and pages_, so everything that uses
    // them must come after this call.
    QWidget* group =
        touchOptionGroup(this, QString::fromUtf8("全部"), QString::fromUtf8("頁數"), all_, pages_);
    // The button group makes the two choices exclude each other, which choosePages relies on.
    auto* buttons = new QButtonGroup(group);
    buttons->addButton(all_, 1);
    buttons->addButton(pages_, 2);
    all_->setChecked(true);
    lay->addWidget(group);
    auto* label = new QLabel(QString::fromUtf8("請輸入頁數範圍   [例: 1-20]"), this);
    label->setObjectName("Label1");
    setPixelFont(label, 18);
    lay->addWidget(label);
    text1_ = new QLineEdit(this);
    text1_->setObjectName("Text1");
    // Up to five digits on either side of a fixed dash, eleven characters in all. A "0" in the
    // mask allows a digit without demanding one, so either side may stay short or empty.
    text1_->setInputMask("00000-00000");
    text1_->setMaxLength(11);
    text1_->setMinimumHeight(52);
    setPixelFont(text1_, 24);
    // Matches the preset choice of all pages; choosePages opens the field when the page range is
    // chosen.
    text1_->setEnabled(false);
    lay->addWidget(text1_);
    auto* row = new QHBoxLayout;
    ok_ = new QPushButton(accessCaption(QString::fromUtf8("確定列印"), 'G'), this);
    ok_->setObjectName("Command1");
    cancel_ = new QPushButton(accessCaption(QString::fromUtf8("取消列印"), 'C'), this);
    cancel_->setObjectName("Command2");
    for (QPushButton* b : {ok_, cancel_}) {
        setPixelFont(b, 20);
        b->setMinimumSize(150, 60);
        row->addWidget(b);
    }
    ok_->setDefault(true);
    lay->addLayout(row);
    connect(pages_, &QRadioButton::toggled, this, [this](bool on) { choosePages(on); });
    connect(ok_, &QPushButton::clicked, this, &GetPPage::confirm);
    connect(cancel_, &QPushButton::clicked, this, &GetPPage::cancel);
    // PageRangeWindow takes its own size from this one right after making the panel, so it has to
    // be fixed in the constructor.
    setFixedSize(360, 300);
}

void GetPPage::choosePages(bool pages) {
    // Called from code, this checks the matching radio button, whose toggled signal calls the
    // method again with the state now right. The outer call then repeats the two steps below with
    // the same result.
    if (pages != pages_->isChecked()) (pages ? pages_ : all_)->setChecked(true);  // comes back here
    text1_->setEnabled(pages);
    // The four spaces put the 1 in the last of the five places before the dash. Each new choice of
    // the range starts from this text again, so a range typed earlier is lost.
    if (pages) text1_->setText("    1-100");
}

void GetPPage::confirm() {
    // The answer goes into the caller's string before the signal is sent, because the signal
    // closes the window and the caller then reads the string. cancel() keeps the same order.
    lcPagescope_ = all_->isChecked() ? QString("ALL") : text1_->text().trimmed();
    emit answered();
}

void GetPPage::cancel() {
    lcPagescope_ = "NOPRT";
    emit answered();
}

// The string is shared with the panel by reference and must outlive the window. Empty means that
// no answer has been given yet.
PageRangeWindow::PageRangeWindow(QString& lcPagescope, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      lcPagescope_(lcPagescope) {
    setObjectName("getppagewindow");
    setWindowTitle(caption);
    setWindowIcon(QApplication::windowIcon());
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    panel_ = new GetPPage(this, lcPagescope);
    lay->addWidget(panel_);
    setFixedSize(panel_->size());
    // Both answers, the cancelled one included, close the window as accepted; only the string
    // tells them apart, not the dialog's result.
    connect(panel_, &GetPPage::answered, this, [this] { QDialog::accept(); });
    const QRect area = parent ? parent->window()->geometry()
                              : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect());
    // The difference of the two centres is the new upper left corner. For a 1024 by 768 area at
    // the origin and this 360 by 300 window, it is (511, 383) less (179, 149), so (332, 234).
    if (area.isValid()) move(area.center() - rect().center());
}

void PageRangeWindow::reject() {
    // Escape and the title bar's close: the question is cancelled.
    if (lcPagescope_.isEmpty()) lcPagescope_ = "NOPRT";
    QDialog::reject();
}

QString pageRangeCaption() { return tr2("列印頁數選擇視窗", "Print pages to select"); }

QString getppage(QWidget* parent, const QString& caption) {
    // The replacement's answer is passed on as it comes, even when empty, so printRange tests for
    // an empty one itself.
    if (reportUi().askPageScope) return reportUi().askPageScope(parent, caption);
    QString lcPagescope;
    PageRangeWindow w(lcPagescope, caption, parent);
    w.exec();
    return lcPagescope.isEmpty() ? QString("NOPRT") : lcPagescope;
}

// "3-7" gives 3 and 7, and "5" gives 5 and 0. A side that is empty or no number reads as 0, so "-"
// gives 0 and 0, the same pair that printRange sends for all pages.
std::pair<int, int> pageScopeNumbers(const QString& scope) {
    const qsizetype dash = scope.indexOf('-');
    if (dash < 0) return {scope.trimmed().toInt(), 0};
    return {scope.left(dash).trimmed().toInt(), scope.mid(dash + 1).trimmed().toInt()};
}

}  // namespace hd::ui
