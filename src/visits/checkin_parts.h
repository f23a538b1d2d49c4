#pragma once
// Pieces the check-in windows are built from. Internal to src/visits.
#include <QString>

#include "platform/text/cp950.h"
#include "ui/controls/keyfields.h"

class QLabel;
class QWidget;

namespace hd::visits::checkin {

// The width of the check-in windows' caption column and the space between it and the boxes.
constexpr int kCaptionWidth = 92;
constexpr int kFieldSpacing = 10;

// A key field of the check-in windows: caption, box and picker as `lookup` says, at most `width`
// places typed.
ui::FGetKey* keyField(QWidget* parent, const QString& name, const QString& caption,
                      const ui::KeyLookupOptions& lookup, int width);
QLabel* caption(QWidget* parent, const QString& text);

// A picker's answer without its trailing blanks, and whether it chose nothing (blanks, empty, or
// the pick grid's "NOSHOW").
QString bare(const QString& answer);
bool blank(const QString& answer);

// The picture of a member without one: the site's jpg/NOPHOTO.PNG, else the one that ships.
QString noPhotoFile();

}  // namespace hd::visits::checkin
