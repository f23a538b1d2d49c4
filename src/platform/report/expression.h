#pragma once
// Report expressions in JavaScript (platform/script/js_engine.h). Each expression is compiled once into a
// function whose parameters are the names visible to layouts (columns, totals, named values, page numbers),
// and called with the current values; so a million rows compile nothing again.
//
// Values go in as JavaScript values: texts as strings, numbers as numbers, dates as "yyyy/MM/dd"
// strings, empty values as "" (so that text joins never show "undefined"). Besides the standard
// library the functions fmt(value, pattern) and roc(date) are there.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace hd::js {
class Engine;
}

namespace hd::report {

class Evaluator {
public:
    // `names` are the parameters of every expression, in order; names JavaScript cannot take as a
    // parameter (reserved words, non-identifiers) are left out and their values are skipped.
    explicit Evaluator(const QStringList& names);
    ~Evaluator();
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;

    // An index for run(), or -1 with `error` set ("SyntaxError: …").
    int compile(const QString& expression, QString* error);
    // Runs with the arguments last given to setArgs(); on a thrown error returns an invalid
    // QVariant and sets `error`. A run that takes longer than the time limit is interrupted.
    QVariant run(int index, QString* error);
    void setTimeLimitMs(int ms) { limitMs_ = ms; }

    // One argument per name given to the constructor (values of left-out names are ignored).
    void setArgs(const std::vector<QVariant>& values);
    bool takesName(int i) const { return used_[static_cast<size_t>(i)]; }

    static bool isReservedWord(const QString& name);

private:
    void watch();

    std::unique_ptr<js::Engine> engine_;
    // A loop in a hand-written expression must not hang the program: a watcher thread interrupts
    // a run that goes on too long.
    int limitMs_ = 5000;
    std::atomic<long long> runStart_{0};  // steady clock in ms; 0 while no expression runs
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool stopWatch_ = false;
    std::thread watcher_;
    std::unique_ptr<QObject> helpers_;
    QStringList params_;
    std::vector<bool> used_;
    int functions_ = 0;
    QVariantList args_;
};

// True for a plain name: letters, digits, '_' and '$', not starting with a digit.
bool isPlainName(const QString& s);

}  // namespace hd::report
