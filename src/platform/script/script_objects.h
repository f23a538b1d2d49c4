#pragma once
// What the script host puts into the engine: handles over the window's controls, over an export
// program's rows, and the bridge to the caller's helpers. Scripts never see the Qt objects
// themselves, only these handles, wrapped so that a control is reached by its name.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/script/script_host.h"

namespace hd::script {

class ControlHandle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool visible READ visible WRITE setVisible)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled)
    Q_PROPERTY(QVariant value READ value WRITE setValue)
    Q_PROPERTY(QString tooltip READ tooltip WRITE setTooltip)
    Q_PROPERTY(QStringList controls READ controls)
public:
    explicit ControlHandle(QObject* target) : target_(target) {}

    QString name() const;
    QString caption() const;
    void setCaption(const QString& c);
    bool visible() const;
    void setVisible(bool on);
    bool enabled() const;
    void setEnabled(bool on);
    QVariant value() const;
    void setValue(const QVariant& v);
    QString tooltip() const;
    void setTooltip(const QString& t);
    QStringList controls() const;

    // The control of that name among this one's, letter case aside; nullptr when there is none.
    Q_INVOKABLE QObject* child(const QString& name) const;

private:
    QObject* valueTarget() const;
    QPointer<QObject> target_;
};

class RowsHandle : public QObject {
    Q_OBJECT
public:
    explicit RowsHandle(ScriptRows& rows) : rows_(rows) {}
    Q_INVOKABLE QStringList columns() const { return rows_.columns(); }
    Q_INVOKABLE void rewind() { rows_.rewind(); }
    Q_INVOKABLE bool next() { return rows_.next(); }
    Q_INVOKABLE QVariantMap current() const;

private:
    ScriptRows& rows_;
};

class HelperBridge : public QObject {
    Q_OBJECT
public:
    HelperBridge(const std::map<QString, Helper>& helpers, std::function<void(bool inHelper)> pause)
        : helpers_(helpers), pause_(std::move(pause)) {}
    Q_INVOKABLE QVariant call(const QString& name, const QVariantList& args);

private:
    const std::map<QString, Helper>& helpers_;
    std::function<void(bool)> pause_;
};

}  // namespace hd::script
