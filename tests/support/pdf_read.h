#pragma once
// A PDF read back as a reader would: its text (pdftotext) and what a code scanner reads off its
// first page (pdftoppm at 600 dpi, then zbarimg), the codes' raw bytes one after another.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace hdtest {

inline QByteArray runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// The text of the PDF laid out as on the page.
inline QString pdfLayoutText(const QString& pdf) {
    return QString::fromUtf8(runTool("pdftotext", {"-layout", pdf, "-"}));
}

// Everything zbarimg reads off the first page of the PDF, as raw bytes.
inline QByteArray codesOnPdf(const QString& pdf) {
    runTool("pdftoppm", {"-r", "600", "-gray", "-png", "-singlefile", pdf, pdf});
    return runTool("zbarimg", {"--raw", "-q", "--nodbus", "-Sbinary", pdf + ".png"});
}

}  // namespace hdtest
