// The yardstick of the start-up figure: a bare Qt Widgets program that shows one dialog and ends
// once it has been painted, as hourdesk does with HD_QUIT_AT_LOGIN at its login window.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
struct Dialog : QDialog {
    bool painted = false;
    bool event(QEvent* e) override {
        const bool r = QDialog::event(e);
        if (e->type() == QEvent::Paint && !painted) {
            painted = true;
            QTimer::singleShot(0, [] { QApplication::exit(0); });
        }
        return r;
    }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Dialog d;
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(new QLabel("帳號"));
    lay->addWidget(new QLineEdit);
    lay->addWidget(new QPushButton("確定"));
    d.resize(400, 300);
    d.show();
    return app.exec();
}
