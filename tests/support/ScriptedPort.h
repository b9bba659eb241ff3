#pragma once

#include "data/UserPort.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace sigap::test {

// A UserPort for tests: answers come from a queue (No when it runs dry) and
// every message and question is recorded.
class ScriptedPort : public UserPort {
public:
    struct Shown {
        QString title;
        QString text;
        Icon icon = Icon::None;
        bool question = false;
    };

    QQueue<bool> answers;
    QList<Shown> shown;
    bool stop = false;
    qint64 lastCurrent = -1, lastTotal = -1;

    void message(const QString& title, const QString& text, Icon icon) override {
        shown.append({title, text, icon, false});
    }
    bool ask(const QString& title, const QString& text) override {
        shown.append({title, text, Icon::Question, true});
        return answers.isEmpty() ? false : answers.dequeue();
    }
    void progress(qint64 current, qint64 total) override {
        lastCurrent = current;
        lastTotal = total;
    }
    bool stopRequested() const override { return stop; }

    // The answers to the next questions, in order, instead of what is queued.
    void answer(const QList<bool>& next) {
        answers.clear();
        for (bool b : next)
            answers.enqueue(b);
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }
};

} // namespace sigap::test
