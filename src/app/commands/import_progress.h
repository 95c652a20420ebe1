// The progress of a text import on a large file, which runs on the
// history's thread: nothing for its first moment, then a dialog with the
// step, a bar and Cancel, while the window goes on answering. Cancel calls
// the import off; the history stays as it was.
#pragma once

#include "history/progress.h"

#include <QString>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;

namespace qudrim::app {

// When the dialog shows and how often it is brought up to date: often
// enough for Cancel to answer at once, seldom enough to cost the import
// nothing.
struct ImportPace {
    int delayMs = 1000;  // the import's run before the dialog shows
    int refreshMs = 50;  // between two updates of the bar
    // A step into every report of the import's progress, on the history's
    // thread, before the import hears whether it was cancelled (tests).
    std::function<void(history::ProgressStep step, size_t done)> reportStep{};
};

class ImportProgress {
public:
    // The dialog is shown over `parent` once `pace.delayMs` have passed.
    ImportProgress(QWidget* parent, const QString& title, const ImportPace& pace);
    ~ImportProgress();
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    // What the core calls on the history's thread as it reads and stores;
    // it answers false once the user has cancelled.
    history::ProgressCallback callback();
    // Takes the dialog away once the import has ended.
    void close();

private:
    // What the import reports, shared with the history's thread.
    struct Reported;
    void show();
    void refresh();

    QWidget* parent_;
    QString title_;
    ImportPace pace_;
    std::shared_ptr<Reported> reported_;
    QTimer timer_;
    std::unique_ptr<QProgressDialog> dialog_;
    std::optional<history::ProgressStep> step_;
};

}  // namespace qudrim::app
