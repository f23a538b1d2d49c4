#pragma once
// Password protection of PDF files. Qt writes PDFs without encryption; the encryption is done by
// the qpdf program (Debian package qpdf) with 256-bit AES. Without it a protected PDF cannot be
// made, and the caller is told so: never an unprotected file in place of a protected one.
#include <QString>

namespace hd::report {

struct PdfProtection {
    QString userPassword;   // needed to open the file; empty: anyone opens it
    QString ownerPassword;  // needed to change its permissions; empty: the user password
    bool requested() const { return !userPassword.isEmpty() || !ownerPassword.isEmpty(); }
};

// Whether protection can be done here; the reason when not.
bool canProtectPdf(QString* why = nullptr);
// Encrypts `plainPdf` into `target` (which may not be the same file). False with `error` set when
// it fails; `target` is then not written.
bool protectPdf(const QString& plainPdf, const QString& target, const PdfProtection& protection, QString* error);

// The encryption program, "qpdf" on the search path by default (tests point it elsewhere).
void setPdfProtectProgram(const QString& program);
QString pdfProtectProgram();

}  // namespace hd::report
