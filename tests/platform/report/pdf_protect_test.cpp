// Password-protected PDFs: protected as asked, or refused with the reason; never a plain file in
// the place of a protected one.
#include "platform/report/pdf_protect.h"

#include <QDir>

#include "platform/report/document.h"
#include "platform/report/outputs.h"
#include "report_fixture.h"

using namespace hd::report;
using hdtest::qpath;

namespace {

const char* kLayout = R"([detail]
height = 8
field x=0 y=0 w=60 h=8 value="'機密 ' + no"
)";

class PdfProtect : public ::testing::Test {
protected:
    void TearDown() override { setPdfProtectProgram("qpdf"); }
    hdtest::TempDir dir;
};

TEST_F(PdfProtect, APasswordProtectsTheFile) {
    ASSERT_TRUE(canProtectPdf()) << "qpdf is part of the set-up (scripts/setup.sh)";
    struct Case {
        const char* user;
        const char* owner;
        bool opensWithout;  // readable without a password
    };
    for (const Case c :
         {Case{"開門 123", "owner", false}, Case{"only-user", "", false}, Case{"", "boss", true}}) {
        auto rows = hdtest::numberedRows(3);
        const QString pdf = qpath(dir / "secret.pdf");
        auto r = writePdf(hdtest::layoutOf(kLayout), rows, pdf, {}, PdfProtection{c.user, c.owner});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.files, QStringList{pdf});
        int rc = -1;
        const QString plain = hdtest::run("pdftotext", {pdf, "-"}, &rc);
        EXPECT_EQ(rc == 0, c.opensWithout) << c.user;
        const QString pw = QString(c.user).isEmpty() ? QString(c.owner) : QString(c.user);
        const QString info = hdtest::run("pdfinfo", {"-upw", QString(c.user), "-opw", QString(c.owner), pdf});
        EXPECT_TRUE(info.contains(QRegularExpression("Encrypted:\\s+yes.*AES-256"))) << info.toStdString();
        QStringList args = {QString(c.user).isEmpty() ? "-opw" : "-upw", pw, pdf, "-"};
        EXPECT_TRUE(hdtest::run("pdftotext", args).contains("機密 R00003")) << c.user;
        EXPECT_EQ(QDir(qpath(dir.path())).entryList(QDir::Files | QDir::Hidden), QStringList{"secret.pdf"});
    }
}

TEST_F(PdfProtect, WithoutTheToolTheFileIsRefusedNotWrittenPlain) {
    setPdfProtectProgram(qpath(dir / "no-such-qpdf"));
    const QString pdf = qpath(dir / "secret.pdf");
    auto rows = hdtest::numberedRows(3);
    auto r = writePdf(hdtest::layoutOf(kLayout), rows, pdf, {}, PdfProtection{"pw", ""});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("cannot be protected with a password")) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(r.files.isEmpty());

    // The same from a report document.
    rows.rewind();
    ReportDocument doc;
    ASSERT_TRUE(renderDocument(hdtest::layoutOf(kLayout), rows, doc).ok);
    auto d = doc.writePdf(pdf, {}, PdfProtection{"", "owner"});
    EXPECT_FALSE(d.ok);
    EXPECT_FALSE(QFile::exists(pdf));

    // No password asked: a plain PDF, the tool is not needed.
    rows.rewind();
    ASSERT_TRUE(writePdf(hdtest::layoutOf(kLayout), rows, pdf).ok);
    EXPECT_TRUE(hdtest::run("pdfinfo", {pdf}).contains(QRegularExpression("Encrypted:\\s+no")));
}

// A tool standing in for qpdf that notes what it was given while it runs, then does its work (or
// fails when asked): where the clear copy lies and who may read it, what the target's folder
// holds meanwhile, and its arguments and input.
struct RecordingTool {
    hdtest::TempDir& dir;
    QString path;
    explicit RecordingTool(hdtest::TempDir& d, int exitCode) : dir(d), path(qpath(d / "record-qpdf")) {
        hdtest::writeFile(dir / "record-qpdf", QString(R"SH(#!/bin/sh
log="%1"
for a in "$@"; do echo "arg $a" >> "$log"; done
in="$2"; out="$3"
echo "in $in" >> "$log"
echo "mode $(stat -c %a "$in") dirmode $(stat -c %a "$(dirname "$in")")" >> "$log"
ls -A "$(dirname "$out")" | sed 's/^/target-folder /' >> "$log"
echo "outmode $(stat -c %a "$out")" >> "$log"
sed 's/^/stdin /' >> "$log"
[ %2 -eq 0 ] && cp "$in" "$out"
exit %2
)SH")
                                                   .arg(qpath(d / "record.log"))
                                                   .arg(exitCode));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        QFile::remove(qpath(d / "record.log"));
    }
    QStringList log() const {
        QFile f(qpath(dir / "record.log"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QString value(const QString& key) const {
        for (const QString& l : log())
            if (l.startsWith(key + " ")) return l.mid(key.size() + 1);
        return {};
    }
};

TEST_F(PdfProtect, TheClearCopyIsPrivateAndGoneOnEveryPath) {
    // Temporary files go to a folder of the test's own, so that what is left can be counted.
    QDir().mkpath(qpath(dir / "tmp"));
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(qpath(dir / "tmp")));
    QDir().mkpath(qpath(dir / "out"));
    const QString pdf = qpath(dir / "out" / "secret.pdf");
    auto tmpEntries = [&] {
        return QDir(qpath(dir / "tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };

    struct Case {
        const char* what;
        int toolExit;
        const char* layout;  // the report run
        bool ok;
    };
    const char* failing = R"([detail]
height = 8
field x=0 y=0 w=60 h=8 value="no == 'R00002' ? undefinedName : no"
)";
    for (const Case c : {Case{"protected", 0, kLayout, true}, Case{"the tool fails", 2, kLayout, false},
                         Case{"the report fails", 0, failing, false}}) {
        SCOPED_TRACE(c.what);
        QFile::remove(pdf);
        RecordingTool tool(dir, c.toolExit);
        setPdfProtectProgram(tool.path);
        auto rows = hdtest::numberedRows(3);
        auto r = writePdf(hdtest::layoutOf(c.layout), rows, pdf, {}, PdfProtection{"user pw", "owner pw"});
        EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
        EXPECT_EQ(QFileInfo::exists(pdf), c.ok);
        EXPECT_TRUE(tmpEntries().isEmpty()) << tmpEntries().join(", ").toStdString();
        EXPECT_EQ(QDir(qpath(dir / "out")).entryList(QDir::Files | QDir::Hidden),
                  c.ok ? QStringList{"secret.pdf"} : QStringList{});
        if (QString(c.what) == "the report fails") {
            EXPECT_TRUE(tool.log().isEmpty());  // nothing to protect
            continue;
        }
        // While the tool ran: the clear copy in a folder of its own, readable by its owner alone,
        // and nothing in the target's folder but the file the tool writes, private before it does.
        const QString in = tool.value("in");
        EXPECT_FALSE(in.isEmpty());
        EXPECT_FALSE(in.startsWith(qpath(dir / "out"))) << in.toStdString();
        EXPECT_TRUE(in.startsWith(qpath(dir / "tmp") + "/")) << in.toStdString();
        EXPECT_EQ(tool.value("mode"), "600 dirmode 700");
        EXPECT_EQ(tool.log().filter("target-folder").join('|'), "target-folder secret.pdf.part");
        EXPECT_EQ(tool.value("outmode"), "600");
        // The passwords come on its input, not on its command line.
        EXPECT_EQ(tool.log().filter("arg ").join('|'), "arg @-|arg " + in + "|arg " + pdf + ".part");
        EXPECT_TRUE(tool.log().contains("stdin user pw"));
        EXPECT_TRUE(tool.log().contains("stdin owner pw"));
    }
    qputenv("TMPDIR", oldTmp);
    if (oldTmp.isEmpty()) qunsetenv("TMPDIR");
}

TEST_F(PdfProtect, AFailingToolLeavesNoFile) {
    // A tool that runs but fails (here: refuses everything).
    const QString fake = qpath(dir / "fake-qpdf");
    hdtest::writeFile(dir / "fake-qpdf", "#!/bin/sh\necho 'qpdf: damaged input' >&2\nexit 2\n");
    QFile::setPermissions(fake, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    setPdfProtectProgram(fake);
    const QString pdf = qpath(dir / "secret.pdf");
    auto rows = hdtest::numberedRows(2);
    auto r = writePdf(hdtest::layoutOf(kLayout), rows, pdf, {}, PdfProtection{"pw", "pw2"});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("damaged input")) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(pdf + ".plain"));
}

}  // namespace
