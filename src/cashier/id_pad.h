#pragma once
// The card-number and business-number keypads `idnoadd` and `idnoadd3`.
#include <QString>
#include <string>

#include "cashier/keypad_rules.h"
#include "ui/forms/stdforms.h"

class QLineEdit;
class QPushButton;

namespace hd::cashier {

enum class IdPadKind { CardNumber, BusinessNumber };

struct IdAnswer {
    bool confirmed = false;
    std::string cIdno;  // the box's text as it stands (16 blanks when nothing was typed); "" after 取消
    int nCardtype = 0;  // the card kind chosen (1 VISA … 5 其它; 1 when none was pressed); 0 after 取消
    // The callers take an answer only when it holds something other than blanks.
    bool given() const;
};
inline constexpr const char* kCardKinds[5] = {"VISA", "MASTER", "JCB", "大萊", "其它"};

class IdPad : public ui::StdForms {
    Q_OBJECT
public:
    IdPad(IdPadKind kind, QWidget* parent = nullptr, db::DataSession* callerSession = nullptr);
    IdPadKind kind() const { return kind_; }
    QLineEdit* box() const { return box_; }
    QPushButton* key(const QString& caption) const;
    int popvalue = 1;  // the card kind chosen
    const IdAnswer& answer() const { return answer_; }

    void digit(char d);
    void backspaceKey();
    void clearKey();
    void okClick();
    void cancelClick();

private:
    IdPadKind kind_;
    EntryLimit limit_;
    QLineEdit* box_ = nullptr;
    IdAnswer answer_;
};

}  // namespace hd::cashier
