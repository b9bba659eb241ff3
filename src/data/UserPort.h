#pragma once

#include <QString>

namespace sigap {

// The engine's only way to talk to the user. The desktop program answers with
// Qt dialogs; the command line and the tests answer without them.
class UserPort {
public:
    enum class Icon { None, Information, Warning, Error, Question };

    virtual ~UserPort() = default;

    // A modal message box: title ("Atenção", "Erro", ...), text with "\r" line breaks.
    virtual void message(const QString& title, const QString& text, Icon icon) = 0;
    // A Yes/No question with No preselected; true means Yes.
    virtual bool ask(const QString& title, const QString& text) = 0;
    // Progress of a long step; total 0 means unknown.
    virtual void progress(qint64 current, qint64 total) {
        (void)current;
        (void)total;
    }
    // Lets the window repaint and the stop button run during long loops.
    virtual void yield() {}
    // The stop flag: true once the user asked to stop the work in progress.
    virtual bool stopRequested() const { return false; }
    // A folder chooser; empty when cancelled or when nobody can answer.
    virtual QString chooseFolder(const QString& title) {
        (void)title;
        return {};
    }
};

} // namespace sigap
