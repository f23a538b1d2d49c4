#pragma once
// Key lookup fields: a box for the key of another record (a member, a goods item, a document …)
// that opens its picker on a double click or F2 and tests on leaving that the typed key exists.
// As the primary key of the record being added (pmainkey) it takes input only while adding and
// the key must not exist yet.
//
//   FGetKey  the labelled field: the caption "label1" and the key box "text1"
//   BGetKey  the box alone (range boxes, grid cells)
//
// The picker is reached through `picker`, else the pick window registered under pshowform (the
// member picker seekctm by default). Its answer "NOSHOW" leaves the box alone; any other answer,
// an empty one included, becomes the box's value.
#include <QWidget>

#include "ui/controls/controls.h"

namespace hd::ui {

struct KeyLookupOptions {
    QString pshowform = "seekctm";  // the picker window
    int pshowrow = 5, pshowcol = 20;  // handed to the picker
    QString pshowselect = "ctm";    // the table the key must be in
    QString pshowkey = "ctmno";     // its key field
    QString pshoworder = "ctmn";    // its index tag on that key
    QString pexitcond = ".f.";      // ".t.": a key that is not on file passes
    bool pmainkey = false;          // the key of the record itself
    bool psqlview = false;          // server variant of the test (no server: refused)
    QString psqlwhere;
    Picker picker;                      // replaces the window named in pshowform
    std::function<bool()> exitcond;     // replaces pexitcond
};
// The options of a key field over `table`: its picker, its key field and the tag on that key.
KeyLookupOptions keyLookup(const QString& picker, const QString& table, const QString& key, const QString& tag);

class KeyBox;

class FGetKey : public QWidget, public KeyLookupOptions {
    Q_OBJECT
    Q_PROPERTY(QString pshowform MEMBER pshowform)
    Q_PROPERTY(QString pshowselect MEMBER pshowselect)
    Q_PROPERTY(QString pshowkey MEMBER pshowkey)
    Q_PROPERTY(QString pshoworder MEMBER pshoworder)
    Q_PROPERTY(QString pexitcond MEMBER pexitcond)
    Q_PROPERTY(bool pmainkey MEMBER pmainkey)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit FGetKey(QWidget* parent, const QString& name = "fgetkey1", const QString& caption = "欄位說明");
    bool pquickseek = false;  // test by a search on pshoworder instead of an exact match
    SLabel* label1;
    KeyBox* text1;
    void setCaption(const QString& c) { label1->setCaption(c); }
    QString caption() const { return label1->caption(); }
    void bind(const QString& source);
    QString text() const;
    // The existence test of leaving the box: true accepts.
    bool check();
    // The lookup of a double click or F2.
    void lookup();
};

// The key box of FGetKey and, as BGetKey, a field of its own.
class KeyBox : public InputBox {
    Q_OBJECT
public:
    KeyBox(QWidget* parent, const QString& name, KeyLookupOptions* options, bool single);
    bool accepts() const override;
    bool check();
    void lookup();
    void refreshFromData() override;
    void typeText(const QString& t) override;
    KeyLookupOptions& options() { return *opt_; }
    // Runs once the box was left with its key accepted and written (what a window shows or fills
    // from the key: a name beside it, defaults of the row).
    std::function<void()> afterLeave;

protected:
    bool leaving() override;
    void entered() override;
    void doubleClicked() override { lookup(); }
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    enum class Match { Exact, Prefix, Seek };
    std::optional<long long> find(StdForms& f, Match m, const QString& value);
    KeyLookupOptions* opt_;
    bool single_;
    std::optional<QString> picked_;  // the picker's answer while the box still holds it
};

class BGetKey : public KeyBox, public KeyLookupOptions {
    Q_OBJECT
    Q_PROPERTY(QString pshowform MEMBER pshowform)
    Q_PROPERTY(QString pshowselect MEMBER pshowselect)
    Q_PROPERTY(QString pshowkey MEMBER pshowkey)
    Q_PROPERTY(QString pshoworder MEMBER pshoworder)
    Q_PROPERTY(QString pexitcond MEMBER pexitcond)
    Q_PROPERTY(bool pmainkey MEMBER pmainkey)
    Q_PROPERTY(int pdispvalue MEMBER pdispvalue)
public:
    explicit BGetKey(QWidget* parent, const QString& name = "bgetkey1");
    int pdispvalue = 0;  // range preset: 0 none, 1 the lowest key, 2 the highest
};

}  // namespace hd::ui
