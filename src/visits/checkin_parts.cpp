/*
 * Gives the check-in windows key fields and captions of one size, tidies the text a picker
 * returns, and finds the picture for a member without one.
 */
#include "visits/checkin_parts.h"

#include <QFileInfo>
#include <QLabel>
#include <QLayout>

#include "core/globals.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"

namespace hd::visits::checkin {

ui::FGetKey* keyField(QWidget* parent, const QString& name, const QString& caption,
                      const ui::KeyLookupOptions& lookup, int width) {
    auto* k = new ui::FGetKey(parent, name, caption);
    // Assigning through the base reference replaces only the lookup options; the name, the caption
    // and the child controls made by the constructor stay.
    static_cast<ui::KeyLookupOptions&>(*k) = lookup;
    ui::setPixelFont(k->label1, 18);
    ui::setPixelFont(k->text1, 20);
    // Its box lines up with the boxes of the caption column beside it.
    k->label1->setFixedWidth(kCaptionWidth);
    k->layout()->setSpacing(kFieldSpacing);
    k->text1->setMinimumHeight(46);
    k->text1->setMaxLength(width);
    return k;
}

QLabel* caption(QWidget* parent, const QString& text) {
    return ui::touchLabel(parent, {}, text, 18);
}

QString bare(const QString& answer) {
    return QString::fromStdString(std::string(cp950::rtrim(answer.toStdString())));
}

bool blank(const QString& answer) {
    return answer == ui::kNoShow || cp950::trim(answer.toStdString()).empty();
}

QString noPhotoFile() {
    // Looked for at each call, so a picture the site adds later is used without a restart. The
    // ":/" path is a Qt resource, which needs no file on disk.
    const QString site = QString::fromStdString((core::globals().workDir / "jpg" / "NOPHOTO.PNG").string());
    return QFileInfo::exists(site) ? site : QString(":/hd/jpg/NOPHOTO.PNG");
}

}  // namespace hd::visits::checkin
