#pragma once
// The member master window `ctm`: members of CTM added, found, shown, edited and deleted, numbered
// from the counter or typed, copied from another member, with a photo; every save and delete noted
// in the change log while it is on. The balances (points, prepaid) are neither shown nor written.
//
// Opened with (menu column, menu row[, member number[, open type]]): on that member, else on the
// first member in number order.
#include <QDateTime>
#include <QVariantList>
#include <filesystem>
#include <functional>
#include <optional>

#include "members/ctm_pickers.h"
#include "members/member_log.h"
#include "ui/controls/small_classes.h"
#include "ui/forms/stdforms.h"

class QLabel;
class QPushButton;

namespace hd::ui {
class CmdMenu;
class FPointer;
class FunctionBar;
class TouchBar;
class STextBox;
class OpKey;
class ChkBox;
class TextGet;
class FGetKey;
}  // namespace hd::ui

namespace hd::members {

// The photo of the member window: the picture field over photo01, whose picture button keeps a
// path that fits (relative to the working folder when inside it) and whose picture shows the file
// by its content; no file shows the no-photo picture.
class MemberPhoto : public ui::GetImage {
    Q_OBJECT
public:
    explicit MemberPhoto(QWidget* parent, const QString& name = "getimage1");
    bool hasPicture() const { return hasPicture_; }
    void pickFile();
    void refreshFromData() override;

private:
    bool hasPicture_ = false;
};

class Ctm : public ui::StdForms {
    Q_OBJECT
public:
    explicit Ctm(const QVariantList& args = {}, QWidget* parent = nullptr);
    ~Ctm() override;

    QString pmenucol = "01", pmenurow = "02";

    ui::CmdMenu* bar = nullptr;
    ui::FPointer* nav = nullptr;
    ui::TouchBar* pics = nullptr;
    ui::FunctionBar* fun = nullptr;  // keyboard, teaching, help, adjust, copy, camera
    ui::FGetKey *number = nullptr, *salesno = nullptr;
    ui::STextBox *datadate = nullptr, *ctmname = nullptr, *ctmkname = nullptr, *vipno = nullptr,
                 *password = nullptr, *stdate = nullptr, *enddate = nullptr, *discrate = nullptr,
                 *outside = nullptr, *birthdate = nullptr, *eundem = nullptr, *idno = nullptr,
                 *addressc = nullptr, *areano = nullptr, *tel1 = nullptr, *mobtel = nullptr, *fax1 = nullptr,
                 *email = nullptr, *attention = nullptr, *ctmnamer = nullptr, *ctmidno = nullptr;
    QLabel* salesname = nullptr;
    ui::OpKey *sex = nullptr, *blood = nullptr;
    ui::ChkBox* marrymk = nullptr;
    ui::TextGet* rem = nullptr;
    MemberPhoto* photo = nullptr;
    QPushButton *copyBtn = nullptr, *keyboardBtn = nullptr, *cameraBtn = nullptr, *teachBtn = nullptr,
                *helpBtn = nullptr, *classPick = nullptr, *educationPick = nullptr, *staffPick = nullptr,
                *addressPick = nullptr;

    // The windows this one opens, replaceable for tests.
    std::function<QString()> pickStaff, enterAddress, pickCopySource;
    std::function<void(ui::CallerVar& cCtmno)> searchMember;
    std::function<QString(MemberList)> pickFromList;  // over the list just prepared and selected
    std::function<Date(const Date&)> pickDate;
    std::function<QDateTime()> now;  // the log's clock

    db::Cursor& ctm();
    bool serialNumbers() const;
    // The member text of the pending "before" of an edit ("" after New).
    const std::string& pendingBefore() const { return pendingBefore_; }

    void copyClick();
    void listClick(MemberList which);
    void staffClick();
    void addressClick();
    void dateClick(ui::STextBox* box);
    void cameraClick();

protected:
    void initFormSet() override;

private:
    void buildIdentityRows(QGridLayout* grid, const auto& caption, const auto& box, const auto& small,
                           const auto& place, const auto& dateBox);
    void buildPersonalRows(const auto& caption, const auto& box, const auto& small, const auto& place,
                           const auto& dateBox);
    void buildContactRows(QGridLayout* grid, const auto& caption, const auto& box, const auto& small,
                          const auto& place);
    void buildSidePanel(QHBoxLayout* body, const auto& caption);
    void bindButtonsAndBar();
    void searchStep();
    void afterNew();
    bool prepareSave();
    void afterSave(bool ok);
    void modeSeen(int mode);
    std::string textOf(db::Cursor& c);
    void showSalesName();
    void dropCapture();

    QVariantList args_;
    std::string pendingBefore_;
    std::string taken_;            // the serial number this entry took at a save that then failed
    std::optional<LogRow> noted_;  // the save or delete under way, while the log is on
    bool deleting_ = false, deleted_ = false;
    int lastMode_ = 2;
    // A camera capture not yet saved: the file under its temporary name, and that name.
    struct Capture {
        std::string name, stored;
        std::filesystem::path file;
    };
    std::optional<Capture> capture_;
};

}  // namespace hd::members
