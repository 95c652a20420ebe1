/*
 * Shows a delayed, cancellable progress dialog for an import that runs on the history's thread.
 * Through callback(), the import thread writes its latest step and counts into a shared Reported
 * block under its mutex. A single-shot timer waits delayMs; then show() creates the dialog and
 * turns the same timer into a repeating one, so that refresh() copies those values to the bar
 * every refreshMs. Cancel sets an atomic flag, and the callback returns its negation to stop the
 * import. close() stops the timer and destroys the dialog, and the destructor calls it.
 */
#include "app/commands/import_progress.h"

#include "app/commands/progress_dialog.h"

#include <QApplication>
#include <QProgressDialog>

#include <atomic>
#include <mutex>

namespace qudrim::app {

namespace {

// The bar counts in thousandths of the step.
constexpr int kSteps = 1000;

QString stepText(history::ProgressStep step)
{
    switch (step) {
    case history::ProgressStep::Loading: return QStringLiteral("正在读取历史号码文件……");
    case history::ProgressStep::Checking: return QStringLiteral("正在检查历史号码……");
    case history::ProgressStep::Storing: return QStringLiteral("正在保存历史号码……");
    }
    return {};
}

}  // namespace

struct ImportProgress::Reported {
    std::mutex mutex;
    std::optional<history::ProgressStep> step;
    size_t done = 0;
    size_t total = 0;
    std::atomic<bool> cancelled{false};
};

ImportProgress::ImportProgress(QWidget* parent, const QString& title, const ImportPace& pace)
    : parent_(parent), title_(title), pace_(pace), reported_(std::make_shared<Reported>())
{
    timer_.setSingleShot(true);
    // One timer serves both phases: before the dialog exists its timeout shows it, afterwards it
    // refreshes it.
    QObject::connect(&timer_, &QTimer::timeout, [this] { dialog_ ? refresh() : show(); });
    timer_.start(pace_.delayMs);
}

ImportProgress::~ImportProgress() { close(); }

history::ProgressCallback ImportProgress::callback()
{
    // Captures the shared block and a copy of reportStep rather than this, so the callback does
    // not reach into this object.
    return [reported = reported_, step = pace_.reportStep](history::ProgressStep s, size_t done, size_t total) {
        {
            std::lock_guard lock(reported->mutex);
            reported->step = s;
            reported->done = done;
            reported->total = total;
        }
        if (step)
            step(s, done);
        return !reported->cancelled;
    };
}

void ImportProgress::close()
{
    timer_.stop();
    dialog_.reset();
}

void ImportProgress::show()
{
    dialog_ = showProgressDialog(parent_, QStringLiteral("importProgress"), title_, kSteps);
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, [reported = reported_] { reported->cancelled = true; });
    // The arrow with the hourglass: Cancel is there to be clicked.
    QApplication::changeOverrideCursor(Qt::BusyCursor);
    timer_.setSingleShot(false);
    timer_.start(pace_.refreshMs);
    refresh();
}

void ImportProgress::refresh()
{
    std::optional<history::ProgressStep> step;
    size_t done = 0;
    size_t total = 0;
    {
        std::lock_guard lock(reported_->mutex);
        step = reported_->step;
        done = reported_->done;
        total = reported_->total;
    }
    // Nothing is reported yet, so the label and bar stay as they are.
    if (!step)
        return;
    if (step != step_)
        dialog_->setLabelText(stepText(*step));
    step_ = step;
    // With done 250 of total 1000 the part is 0.25, giving bar value 250 of kSteps; a zero total
    // shows an empty bar.
    const double part = total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total);
    dialog_->setValue(static_cast<int>(part * kSteps));
}

}  // namespace qudrim::app
