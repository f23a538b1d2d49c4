#pragma once
// The maintenance console typed at as its operator does: a line into the field it waits on, then
// Enter; an empty line clears the field. Characters past ASCII go in as an input method commits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "ui/dialogs/zdtool.h"

namespace hdtest {

inline void typeInto(hd::ui::Zdtool& z, const QString& text, const char* expect = nullptr) {
    QLineEdit* e = z.input();
    ASSERT_TRUE(e) << text.toStdString();
    if (expect) {
        ASSERT_EQ(e->objectName().toStdString(), expect) << text.toStdString();
    }
    e->selectAll();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else if (ascii)
        QTest::keyClicks(e, text);
    else
        e->insert(text);  // what an input method commits
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
}

}  // namespace hdtest
