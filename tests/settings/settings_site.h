#pragma once
// What the settings window tests share: a started working folder with a back-office user, the
// settings file read back, counter fields, the window's controls pressed and typed as the operator
// does, and a second station on the same folder (setmark_child).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QRadioButton>
#include <QStringList>

#include "../core/site.h"
#include "../ui/window_env.h"
#include "core/globals.h"
#include "core/settings_file.h"
#include "platform/text/cp950.h"
#include "settings/settings_form.h"

namespace hdtest {

struct SettingsSite : StartedSite {
    SettingsSite() {
        hd::core::globals()._xloginsmark = 1;  // a back-office user, as the menu lets in
    }
    hd::core::Globals& g() { return hd::core::globals(); }
    std::string said() const { return lastText(); }
    bool saidPart(const std::string& part) const {
        for (const auto& a : drawer.asked)
            if (a.text.find(part) != std::string::npos) return true;
        return false;
    }
    hd::core::SettingsValues onFile() {
        hd::core::SettingsValues v;
        hd::core::SettingsFile::load(g().settingsPath(), v);
        return v;
    }
    // A field of the first row of a table, "<none>" without a row.
    std::string field(const char* table, const char* name) {
        hd::db::DataSession s(data());
        hd::db::Cursor& c = s.use(table);
        c.goTop();
        return c.eof() ? "<none>" : std::string(hd::cp950::rtrim(c.str(name)));
    }
    // Puts a value into a field of the first row, making the row when there is none.
    void setField(const char* table, const char* name, const std::string& value) {
        hd::db::DataSession s(data());
        hd::db::Cursor& c = s.use(table);
        c.goTop();
        if (c.eof()) c.appendBlank();
        c.replace(name, hd::db::Value(value));
    }
    long long rows(const char* sql) { return scalar(*g().free, sql); }
    QString dir() { return QString::fromStdString(g().workDir.string()); }
};

// The settings file cannot be written while this lives: a read-only folder stops anyone but root;
// for root the new file's name is taken by a folder.
class UnwritableSettings {
public:
    explicit UnwritableSettings(const std::filesystem::path& workDir)
        : dir_(workDir), root_(::geteuid() == 0) {
        if (root_)
            std::filesystem::create_directory(dir_ / "sysinit.ovl.new");
        else
            std::filesystem::permissions(
                dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    ~UnwritableSettings() {
        if (root_)
            std::filesystem::remove(dir_ / "sysinit.ovl.new");
        else
            std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    }
    UnwritableSettings(const UnwritableSettings&) = delete;
    UnwritableSettings& operator=(const UnwritableSettings&) = delete;

private:
    std::filesystem::path dir_;
    bool root_;
};

inline hd::ui::STextBox* text(hd::settings::SettingsForm& w, const QString& name) {
    return w.control<hd::ui::STextBox>(name);
}
inline void press(hd::settings::SettingsForm& w, const QString& name) {
    w.button(name)->click();
}
inline void option(hd::settings::SettingsForm& w, const QString& name, int n) {
    w.control<hd::ui::OpKey>(name)->button(n)->click();
}
// Typing into a box and leaving it, as the operator does.
inline void type(QLineEdit* box, const QString& t) {
    box->setText(t);
    box->setModified(true);
}

// The second station: "take <folder> <n> [field]" takes n numbers of a SEQNO counter, "save5
// <folder> <text>" saves string 5 from 1 as another settings window would, "flag <folder> <string>
// <pos> <text>" saves that text at that place of any string.
inline void runChild(const QStringList& args) {
    QProcess p;
    p.start(QString::fromStdString((binDir() / "setmark_child").string()), args);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

}  // namespace hdtest
