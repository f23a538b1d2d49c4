#include "ui/forms/cmdmenu.h"

#include <QHBoxLayout>
#include <QMessageBox>

#include "core/auditlog.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "platform/db/transaction.h"
#include "ui/forms/adjust.h"
#include "ui/forms/fpointer.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {

QString accessCaption(const QString& caption, QChar key) {
    return caption + "(&" + key + ")";
}

namespace {

struct ButtonDef {
    const char* name;
    const char* zh;
    char key;
    const char* zhTip;
    const char* en;
    const char* enTip;
};

const ButtonDef kButtons[] = {
    {"newbtn", "新增", 'A', "新增", " New", "new data"},
    {"seabtn", "查詢", 'R', "查詢", "Read", "Look for data"},
    {"editbtn", "修改", 'E', "修改", "Edit", "Edit data"},
    {"delbtn", "刪除", 'D', "刪除", " Del", "delete data"},
    {"closebtn", "離開", 'C', "離開", "Quit", "Quit"},
    {"savebtn", "存檔", 'S', "存檔", "Save", "Save data"},
    {"abortbtn", "還原", 'U', "放棄", "Undo", "abort data"},
    {"prnbtn", "列印", 'P', "列印", "Print", "Print"},
    {"showbtn", "調整", 'O', "劃面及報表調整功能", "Modi", "Modify the layout"},
};

// The code letters of onoffcmd, per button.
QString buttonOfCode(QChar c) {
    switch (c.toUpper().unicode()) {
        case 'N': case '1': return "newbtn";
        case 'S': case '2': return "seabtn";
        case 'E': case '3': return "editbtn";
        case 'D': case '4': return "delbtn";
        case 'I': case '5': return "savebtn";
        case 'A': case '6': return "abortbtn";
        case 'P': case '7': return "prnbtn";
        case 'C': case '8': return "closebtn";
    }
    return {};
}

}  // namespace

CmdMenu::CmdMenu(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    const bool en = core::globals().english();
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    for (const auto& d : kButtons) {
        auto* b = new QPushButton(this);
        b->setObjectName(d.name);
        b->setText(accessCaption(en ? QString(d.en) : QString::fromUtf8(d.zh), QChar(d.key)));
        b->setToolTip(en ? d.enTip : QString::fromUtf8(d.zhTip));
        b->setMinimumSize(88, 56);  // a finger's width on 1024 x 768
        b->setStyleSheet("font-size:18px;");
        lay->addWidget(b);
    }
    auto on = [this](const char* n, void (CmdMenu::*act)()) {
        connect(button(n), &QPushButton::clicked, this, [this, act] {
            if (StdForms* f = form()) f->commitPendingInput();
            (this->*act)();
        });
    };
    on("newbtn", &CmdMenu::newAction);
    on("seabtn", &CmdMenu::searchAction);
    on("editbtn", &CmdMenu::editAction);
    on("delbtn", &CmdMenu::deleteAction);
    on("closebtn", &CmdMenu::closeAction);
    connect(button("savebtn"), &QPushButton::clicked, this, [this] {
        if (StdForms* f = form()) f->commitPendingInput();
        saveAction();
    });
    on("abortbtn", &CmdMenu::undoAction);
    on("prnbtn", &CmdMenu::printAction);
    on("showbtn", &CmdMenu::adjustAction);
    if (settings::on(settings::named::adjustHidden)) {
        button("showbtn")->setEnabled(false);
        button("showbtn")->hide();
    }
    browseState();
}

QPushButton* CmdMenu::button(const QString& name) const { return findChild<QPushButton*>(name); }

StdForms* CmdMenu::form() const { return FrameworkControl::formSetOf(this); }

db::Cursor* CmdMenu::master() const {
    StdForms* f = form();
    return f ? f->session().cursor(ptablename.toStdString()) : nullptr;
}

std::vector<db::Cursor*> CmdMenu::details() const {
    std::vector<db::Cursor*> out;
    StdForms* f = form();
    for (const QString& n : pitemtables) {
        if (n.trimmed().isEmpty() || !f) {
            out.push_back(nullptr);
            continue;
        }
        out.push_back(f->session().cursor(n.trimmed().toStdString()));
    }
    return out;
}

bool CmdMenu::masterTableBuffered() const {
    db::Cursor* m = master();
    return m && m->buffering() == db::Buffering::Table;
}

void CmdMenu::onoffcmd(const QStringList& codes) {
    if (!codes.isEmpty() && codes.front() == "ALL") {
        browseState();
        return;
    }
    for (const QString& c : codes) {
        if (c.size() < 2) continue;
        QString n = buttonOfCode(c[0]);
        if (n.isEmpty()) continue;
        bool enable = c[1] != '0';
        button(n)->setEnabled(enable);
        if (n == "prnbtn") button("showbtn")->setEnabled(enable);
    }
    emit stateChanged();
}

void CmdMenu::onoffpor(const QStringList& codes) {
    StdForms* f = form();
    auto* nav = f ? qobject_cast<FPointer*>(f->resolve(f->ppointer)) : nullptr;
    if (!nav) return;
    QStringList cs = (!codes.isEmpty() && codes.front() == "ALL") ? QStringList{"T1", "B1", "N1", "E1"} : codes;
    for (const QString& c : cs) {
        if (c.size() < 2) continue;
        QString n;
        switch (c[0].toUpper().unicode()) {
            case 'T': case '1': n = "topbtn"; break;
            case 'B': case '2': n = "backbtn"; break;
            case 'N': case '3': n = "nextbtn"; break;
            case 'E': case '4': n = "endbtn"; break;
            default: continue;
        }
        bool enable = c[1] != '0';
        nav->button(n)->setEnabled(enable);
        if (enable) nav->button("browbtn")->setEnabled(true);
    }
    emit stateChanged();
}

void CmdMenu::browseState() { onoffcmd({"N1", "S1", "E1", "D1", "C1", "I0", "A0", "P1"}); }
void CmdMenu::editingState() { onoffcmd({"N0", "S0", "E0", "D0", "C0", "I1", "A1", "P0"}); }

void CmdMenu::navigatorEnabled(bool on) {
    StdForms* f = form();
    if (QWidget* nav = f ? f->widgetAt(f->ppointer) : nullptr)
        for (QWidget* w : nav->findChildren<QWidget*>()) w->setEnabled(on);
    emit stateChanged();
}

void CmdMenu::focusKey() {
    StdForms* f = form();
    if (QWidget* k = f ? f->widgetAt(f->pgetkey) : nullptr) k->setFocus();
}

QString CmdMenu::logDocument() const {
    StdForms* f = form();
    QObject* o = f ? f->resolve("Form1.fgetkey1.text1") : nullptr;
    return o ? o->property("text").toString() : QString();
}

void CmdMenu::newAction() {
    StdForms* f = form();
    db::Cursor* m = master();
    if (!f || !m) return;
    f->pnewflag = true;
    f->session().select(ptablename.toStdString());
    if (!m->appendBlank()) {
        core::msgbox("S" + m->lastError());
        f->pnewflag = false;
        return;
    }
    f->setMode(1);
    if (potom && pviewdbf)
        for (db::Cursor* d : details())
            if (d) d->requery();
    f->refreshForm();
    editingState();
    navigatorEnabled(false);
    focusKey();
    if (afterNew) afterNew();
}

void CmdMenu::searchAction() {
    StdForms* f = form();
    if (!f) return;
    f->setMode(2);
    f->pnewflag = false;
    onoffcmd({"N0", "S0", "E0", "D0", "C0", "I0", "A0", "P0"});
    if (seekprg) seekprg();
    browseState();
    f->refreshForm();
}

void CmdMenu::goToKey(const std::string& key) {
    StdForms* f = form();
    db::Cursor* m = master();
    if (!f || !m) return;
    m->requery();
    if (!m->locateEqual({{pmainfield.trimmed().toLower().toStdString(), db::Value(key)}})) m->goTop();
    f->session().select(ptablename.trimmed().toStdString());
    f->refreshForm();
}

void CmdMenu::editAction() {
    StdForms* f = form();
    if (!f) return;
    if (f->peoffile != "@") {
        std::string name = f->peoffile.trimmed().toStdString();
        long long rows = 0;
        if (db::Cursor* c = f->session().cursor(name)) {
            rows = c->recCount();
        } else {
            db::DataSession probe(f->session().db());
            try {
                rows = probe.use(name).recCount();
            } catch (const db::DbError&) {
                rows = 0;
            }
        }
        if (rows == 0) {
            core::msgbox("S 無資料可修改，請點選新增功能");
            return;
        }
    }
    f->setMode(3);
    f->pnewflag = false;
    f->refreshForm();
    editingState();
    navigatorEnabled(false);
    focusKey();
    if (afterEdit) afterEdit();
}

void CmdMenu::deleteAction() {
    StdForms* f = form();
    db::Cursor* m = master();
    if (!f || !m) return;
    const bool en = core::globals().english();
    f->setMode(4);
    f->pnewflag = false;
    onoffcmd({"N0", "S0", "E0", "D0", "C0", "I0", "A0", "P0"});
    bool yes = true;
    if (pdelask) {
        // The platform's box, not a kind letter's: its own title, and No stands ready for Enter.
        core::MsgRequest q;
        q.kind = 'Y';
        q.text = en ? "Are you sure you deleted?" : "是否確定刪除?";
        q.title = en ? "Message window" : "訊息視窗";
        q.icon = core::MsgRequest::Icon::Question;
        q.buttons = {core::kYes, core::kNo};
        q.defaultButton = 1;
        yes = core::showBox(q) == core::kYes;
    }
    if (yes && !m->eof()) {
        db::Database& db = f->session().db();
        const bool one2many = potom && pviewdbf;
        const bool marking = settings::on(settings::named::markRemovedRows) && pkillmark;
        db::WriteTransaction tx(db);
        bool ok = tx.begin();
        core::Outcome refused;
        if (ok && deleteRefusal) {
            // Under the write lock: nothing another station does meanwhile can make it wrong.
            refused = deleteRefusal();
            if (refused) {
                tx.rollback();
                ok = false;
            }
        }
        if (ok) {
            if (!(marking && pviewdbf && !one2many)) m->deleteRow();
            ok = m->commit(false, true).ok;
            if (ok && one2many) {
                for (db::Cursor* d : details()) {
                    if (!d) continue;
                    if (!marking)
                        d->scan([](db::Cursor& r) {
                            r.deleteRow();
                            return true;
                        });
                    if (!d->commit(true, true).ok) {
                        ok = false;
                        break;
                    }
                }
            }
            if (ok) tx.commit();
            else tx.rollback();
        }
        if (refused) {
            showOutcome(refused);
        } else if (!ok) {
            m->revert(false);
            if (one2many)
                for (db::Cursor* d : details())
                    if (d) d->revert(true);
            core::msgbox(en ? "SSave unsuccessful re-deposit!" : "S存檔不成功!請重存!");
            m->goBottom();
            if (one2many)
                for (db::Cursor* d : details())
                    if (d) d->requery();
        } else {
            m->skip(1);
            if (m->eof()) {
                if (one2many) m->requery();
                m->goBottom();
                onoffpor({"T1", "B1", "N0", "E0"});
            } else {
                if (one2many) {
                    db::Value key = m->value(pmainfield.toStdString());
                    m->requery();
                    if (!m->locateEqual({{pmainfield.toStdString(), key}})) m->goBottom();
                }
                onoffpor({"ALL"});
            }
            if (one2many) {
                for (db::Cursor* d : details())
                    if (d) d->requery();
                f->session().select(ptablename.toStdString());
            }
            if (afterDelete) afterDelete();
        }
    }
    f->setMode(2);
    f->refreshForm();
    browseState();
}

void CmdMenu::closeAction() {
    StdForms* f = form();
    if (!f) return;
    if (core::auditTableExists())
        core::insertlog(f->windowTitle().toStdString(), logDocument().toStdString(), "closebtn", "", "");
    f->done(QDialog::Accepted);
}

bool CmdMenu::saveAction() {
    StdForms* f = form();
    db::Cursor* m = master();
    if (!f || !m) return false;
    if (beforeSave && !beforeSave()) return false;
    const bool en = core::globals().english();
    std::string before = f->session().selected();
    f->session().select(ptablename.toStdString());
    db::Database& db = f->session().db();
    saveCode_ = QString(11, '1');
    db::WriteTransaction tx(db);
    bool ok = tx.begin();
    if (!ok) saveCode_[0] = '0';
    bool taken = false;
    if (ok && f->pnewflag && keyTaken()) {
        // Another station saved the same new number since it was typed: nothing is written and
        // the entries stay for another number.
        tx.rollback();
        ok = false;
        taken = true;
        saveCode_[0] = '0';
    }
    bool refused = false;
    core::Outcome refusal;
    if (ok && inSave) {
        core::Reply r = inSave();
        if (!r) {
            tx.rollback();
            ok = false;
            refused = true;
            refusal = std::move(r.said);
            saveCode_[0] = '0';
        }
    }
    if (ok) {
        // One-to-many documents are written by their key whatever others did; a single table is
        // refused when another station changed the row since it was read.
        ok = m->commit(masterTableBuffered(), potom).ok;
        if (!ok) saveCode_[0] = '0';
        if (ok && potom) {
            auto ds = details();
            for (size_t i = 0; i < ds.size(); ++i) {
                if (!ds[i]) continue;
                if (!ds[i]->commit(true, true).ok) {
                    saveCode_[static_cast<int>(i) + 1] = '0';
                    ok = false;
                    break;
                }
            }
        }
        if (ok) tx.commit();
        else tx.rollback();  // the cursors take back what they had written: the entries stay
    }
    if (!ok) {
        // The typed entries stay in their buffers and the window stays in its mode, so the user
        // can put right what was refused and save again; undo still drops them.
        if (taken) {
            core::msgbox(en ? "SThis number already exists within the file" : "S此編號已存在檔內");
            focusKey();
        } else if (!refused) {
            core::msgbox(
                (en ? "SSave unsuccessful,please check and re-input!!(" : "S存檔不成功!請檢查及重新輸入!(") +
                saveCode_.toStdString() + ")");
        }
        if (!before.empty()) f->session().select(before);
        showOutcome(refusal);
        if (afterSave) afterSave(false);
        return false;
    }
    if (potom && pviewdbf)
        for (db::Cursor* d : details())
            if (d) d->requery();
    const bool wasAdding = f->pcondflag == 1;
    auto toBrowse = [&] {
        f->setMode(2);
        f->pnewflag = false;
        browseState();
        navigatorEnabled(true);
        onoffpor({"ALL"});
    };
    const bool noQuestion = settings::on(settings::named::noQuestionAfterSave);
    if (noQuestion) {
        toBrowse();
    } else if (core::msgbox(en ? "YSave success! To continue" : "Y存檔完畢!是否繼續") == core::kYes) {
        if (wasAdding) newAction();
        else editAction();
    } else {
        toBrowse();
    }
    if (!before.empty() && f->session().used(before)) f->session().select(before);
    f->refreshForm();
    // Without the question the save is still told, as the grid-edited masters tell theirs, in a
    // note that asks for no tap.
    if (noQuestion) core::passingNote(en ? "Save completed!" : "存檔完畢!");
    if (afterSave) afterSave(true);
    return true;
}

void CmdMenu::undoAction() {
    StdForms* f = form();
    db::Cursor* m = master();
    if (!f || !m) return;
    f->session().select(ptablename.toStdString());
    m->revert(masterTableBuffered());
    const bool one2many = potom && pviewdbf;
    if (one2many || potom)
        for (db::Cursor* d : details())
            if (d) d->revert(true);
    f->pcondflag = 7;  // key checks triggered meanwhile pass
    if (f->pnewflag) m->goBottom();
    if (one2many)
        for (db::Cursor* d : details())
            if (d) d->requery();
    f->pnewflag = false;
    f->setMode(2);
    core::insertlog(f->windowTitle().toStdString(), logDocument().toStdString(), "abortbtn", "", "");
    f->refreshForm();
    browseState();
    navigatorEnabled(true);
    focusKey();
    if (afterUndo) afterUndo();
}

void CmdMenu::printAction() {
    StdForms* f = form();
    if (!f) return;
    f->setMode(2);
    f->pnewflag = false;
    onoffcmd({"N0", "S0", "E0", "D0", "C0", "I0", "A0", "P0"});
    if (printprg) printprg();
    browseState();
}

void CmdMenu::adjustAction() {
    if (StdForms* f = form()) adjustFromCommandBar(*f);
}

bool CmdMenu::keyTaken() {
    StdForms* f = form();
    db::Cursor* m = master();
    const std::string field = pmainfield.trimmed().toLower().toStdString();
    if (!f || !m || m->eof() || field.empty()) return false;
    const db::FieldDef* fd = m->def().field(field);
    if (!fd) return false;
    const db::Value key = m->value(field);
    if (key.isEmptyValue() && !ptestblank) return false;
    db::DataSession& s = f->session();
    const std::string before = s.selected();
    const std::string alias = core::tempfile('C');
    long long n = 0;
    try {
        const db::Sql table = s.ident(m->tableName());
        db::Cursor& c = s.query(db::Sql("SELECT count(*) AS n FROM ") + table + R"( WHERE "_del" = 0 AND )" +
                                    db::Sql::fieldName(m->def(), field) + " = ?",
                                {db::Database::toSql(key.fitted(*fd), fd->type())}, alias);
        n = c.integer("n");
    } catch (const std::exception&) {
        n = 0;  // the write itself says what is wrong
    }
    s.close(alias);
    if (!before.empty() && s.used(before)) s.select(before);
    return n > 0;
}

}  // namespace hd::ui
