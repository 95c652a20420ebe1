// The help entries of the settings menu: a page of the help shipped beside
// the program, in the desktop's web browser.
#include "app/commands/commands.h"

#include "app/commands/command_context.h"
#include "app/desktop/prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace qudrim::app {

void openHelpPage(const CommandContext& context, const QString& fileName)
{
    // The help pages ship beside the program; an entry whose own page is not
    // there opens the main help page instead.
    const QDir docs(QDir(context.programFolder).filePath(QStringLiteral("docs")));
    QString path = docs.filePath(fileName);
    if (!QFileInfo::exists(path))
        path = docs.filePath(QStringLiteral("index.html"));
    if (!QFileInfo::exists(path)) {
        context.prompter.warning(context.window, QStringLiteral("找不到帮助页面"),
                                 QStringLiteral(
                                     "帮助页面不存在：\n%1\n\n帮助页面随程序一起安装在程序文件夹的 docs 文件夹中，"
                                     "请重新安装本程序。")
                                     .arg(QDir::toNativeSeparators(docs.filePath(fileName))));
        return;
    }
    // The answer comes once the browser has been tried; a window closed
    // meanwhile is told nothing.
    Prompter& prompter = context.prompter;
    const QPointer<QWidget> window(context.window);
    prompter.openUrl(QUrl::fromLocalFile(path), [&prompter, window, path](const QString& detail) {
        if (!window)
            return;
        prompter.warning(window, QStringLiteral("无法打开帮助页面"),
                         QStringLiteral("无法在网页浏览器中打开帮助页面：\n%1\n\n"
                                        "请确认系统中装有网页浏览器，或者直接用浏览器打开这个文件。")
                             .arg(QDir::toNativeSeparators(path)),
                         detail);
    });
}

}  // namespace qudrim::app
