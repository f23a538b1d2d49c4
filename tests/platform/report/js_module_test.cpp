// The JavaScript engine is a module of its own, loaded the first time an expression runs; a module
// that cannot be had is said with its name and what it serves.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/libs/libs.h"
#include "platform/report/expression.h"

namespace {

bool mapped(const char* library) {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

TEST(JsModule, TheEngineAndItsLibraryAreMappedOnlyOnceAnExpressionIsMade) {
    // Each test runs in a process of its own under ctest; run together, an earlier one may have
    // loaded the engine.
    if (mapped("libhdjs.so")) GTEST_SKIP() << "an earlier test of this process loaded the engine";
    EXPECT_FALSE(mapped("libQt6Qml")) << "the program maps the QML library at start";
    EXPECT_FALSE(mapped("libhdjs.so"));
    hd::report::Evaluator e({"qty", "price"});
    QString error;
    const int f = e.compile("fmt(qty * price, '#,###') + ' / ' + roc(new Date(2025, 0, 2))", &error);
    ASSERT_GE(f, 0) << error.toStdString();
    e.setArgs({QVariant(1200), QVariant(3.5)});
    EXPECT_EQ(e.run(f, &error).toString().toStdString(), "4,200 / 114/01/02") << error.toStdString();
    EXPECT_TRUE(mapped("libQt6Qml"));
    EXPECT_TRUE(mapped("libhdjs.so"));
}

TEST(JsModule, AModuleThatCannotBeHadIsSaidWithItsNameAndWhatItServes) {
    try {
        hd::libs::moduleSymbol("libhdjs.so", "no_such_function");
        FAIL() << "a missing function was found";
    } catch (const hd::libs::Unavailable& u) {
        EXPECT_EQ(u.told(), "無法載入程式庫 libhdjs.so(報表運算式與網站程式):no function no_such_function");
    }
    try {
        hd::libs::moduleSymbol("libhdnothere.so", "f");
        FAIL() << "a missing module was loaded";
    } catch (const hd::libs::Unavailable& u) {
        EXPECT_NE(u.reason.find("libhdnothere.so not found"), std::string::npos) << u.reason;
    }
}

}  // namespace
