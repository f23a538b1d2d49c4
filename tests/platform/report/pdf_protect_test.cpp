// Password-protected PDFs: protected as asked, or refused with the reason; never a plain file in
// the place of a protected one.
#include "platform/report/document.h"
#include "platform/report/outputs.h"
#include "platform/report/pdf_protect.h"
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
    for (const Case c : {Case{"開門 123", "owner", false}, Case{"only-user", "", false}, Case{"", "boss", true}}) {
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
        EXPECT_FALSE(QFile::exists(pdf + ".plain"));
        EXPECT_FALSE(QFile::exists(pdf + ".part"));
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
