// What the window benchmarks share: one QApplication for the whole run,
// offscreen, with the settings in a temporary folder so that the user's own
// are never read or written, and a prompter that answers every question
// with OK and counts the messages.
#pragma once

#include "app/desktop/prompter.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace qudrim::bench {

inline QApplication& application()
{
    static QTemporaryDir settingsHome;
    static int argc = 1;
    static char name[] = "qudrim_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsHome.path()));
        QSettings::setDefaultFormat(QSettings::NativeFormat);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// A benchmark that meets a message measured something else than it meant to.
class BenchPrompter final : public app::Prompter {
public:
    int warnings = 0;
    QString lastWarning;
    void warning(QWidget*, const QString&, const QString& text, const QString&) override
    {
        ++warnings;
        lastWarning = text;
    }
    bool confirm(QWidget*, const QString&, const QString&) override { return true; }
    QString getText(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString getOpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
    void openUrl(const QUrl&, std::function<void(const QString&)>) override {}
};

}  // namespace qudrim::bench
