/*
 * Builds the Chinese texts of the history warnings for the Prompter. Each warning has a title, a
 * main text giving what was refused, why, and what to do, and a detail carrying the database's own
 * words. The helpers choose their words from the session's readOnly(), failure(), damage() and
 * fault(), as of the last answered job. Causes with no words of their own fall back to a general
 * text. failureAdvice() is shared by the warnings shown after a failure. historyOpenFor() and
 * historyWritableFor() are guards a command calls before running: each warns and returns false
 * when the command must not run.
 */
#include "app/session/session_warnings.h"

#include "app/commands/command_context.h"
#include "app/desktop/file_paths.h"
#include "app/desktop/prompter.h"
#include "app/session/history_session.h"
#include "domain/plain_text.h"

#include <map>

namespace qudrim::app {

namespace {

// Both paths come from the status as of the last answered job.
QString fileOf(const HistorySession& history) { return toQString(history.databasePath()); }
QString folderOf(const HistorySession& history) { return toQString(history.folder()); }

// The granting of a permission, in the words of a desktop's file manager.
const QString kGiveWrite = QStringLiteral("在它的“属性”→“权限”中允许自己写入");

// What makes the program folder or the history file writable again.
QString folderWritableTodo(const QString& folder)
{
    // %1 is the folder and %2 the permission words; the same advice serves a folder that blocks
    // the file and one that blocks the log beside it.
    return QStringLiteral("请让程序文件夹 %1 可以写入（%2），或者把本程序安装到可以写入的文件夹，然后重新启动本程序。")
        .arg(folder, kGiveWrite);
}
QString fileWritableTodo()
{
    return QStringLiteral("请让这个文件可以写入（%1），然后重新启动本程序。").arg(kGiveWrite);
}

// Why the history may only be read, and what makes it writable again.
struct ReadOnlyWords {
    QString why;
    QString todo;
};

// Folder and Log have their own words; File and None fall through to the words for a file that is
// itself read-only.
ReadOnlyWords readOnlyWords(const HistorySession& history)
{
    const QString file = fileOf(history);
    const QString folder = folderOf(history);
    switch (history.readOnly()) {
    case store::ReadOnlyCause::Folder:
        return {
            QStringLiteral(
                "程序文件夹 %1 不能写入，所以历史数据库文件 %2 只能读取：程序无法在它旁边建立写入时需要的日志文件。")
                .arg(folder, file),
            folderWritableTodo(folder)};
    case store::ReadOnlyCause::Log:
        // QString::arg replaces every %1, so one argument fills all three places: a file "h.db"
        // gives h.db-wal and h.db-shm.
        return {
            QStringLiteral("历史数据库文件 %1 旁边的日志文件 %1-wal 和 %1-shm 只能读取，所以历史数据库只能读取。")
                .arg(file),
            QStringLiteral(
                "请让这两个文件可以写入（%1；它们属于另一个用户时，请那个用户或者管理员处理），然后重新启动本程序。")
                .arg(kGiveWrite)};
    case store::ReadOnlyCause::None:
    case store::ReadOnlyCause::File: break;
    }
    return {QStringLiteral("历史数据库文件 %1 只能读取，不能写入。").arg(file), fileWritableTodo()};
}

// The technical account of a history open for reading only, for the detail.
QString readOnlyDetail(const HistorySession& history)
{
    const QString file = fileOf(history);
    switch (history.readOnly()) {
    case store::ReadOnlyCause::Folder:
        return QStringLiteral("%1 以只读方式打开：它所在的文件夹 %2 不能写入。").arg(file, folderOf(history));
    case store::ReadOnlyCause::Log: return QStringLiteral("%1 以只读方式打开：%1-wal 或 %1-shm 不能写入。").arg(file);
    case store::ReadOnlyCause::None:
    case store::ReadOnlyCause::File: break;
    }
    return QStringLiteral("%1 以只读方式打开：这个文件不能写入。").arg(file);
}

// Appended after the why of an Unreadable fault, as a text of its own sentence.
const QString kNoMoreWrites =
    QStringLiteral("程序不再写入这个文件；在换上完好的文件并重新启动本程序之前，不能输入号码，也不能检索或修改历史。");
const QString kCloseOthers = QStringLiteral("请关闭可能正在使用这个文件的其他程序，然后再试一次。");

// Why a stored draw is no draw, in the words of a history line's faults.
QString faultyDrawText(const draw::FaultyDraw& faulty)
{
    const draw::DrawCheck& c = faulty.check;
    // The number named by OutOfRange, Repeated and ColumnDisagrees, as twoDigits formats it.
    const QString number = QString::fromStdString(twoDigits(c.number));
    switch (c.fault) {
    case draw::DrawFault::OutOfRange:
        return QStringLiteral("第 %1 期的号码 %2 不在 01～49 之间。").arg(faulty.issue).arg(number);
    case draw::DrawFault::Repeated:
        return QStringLiteral("第 %1 期的号码 %2 出现了两次。").arg(faulty.issue).arg(number);
    case draw::DrawFault::IssueNotAscending:
        // previousIssue is the issue it was stored after: issue 5 stored after issue 7 reads 第 5
        // 期排在第 7 期之后.
        return QStringLiteral("第 %1 期排在第 %2 期之后，期号没有逐期增大。").arg(faulty.issue).arg(c.previousIssue);
    case draw::DrawFault::IssueNotPositive:
        // Here issue is the invalid issue number itself, such as 0 or a negative one.
        return QStringLiteral("其中一期的期号是 %1，不是有效的期号。").arg(faulty.issue);
    case draw::DrawFault::ColumnDisagrees: break;
    }
    // The kind whose column disagrees, by the column's last letter.
    static const std::map<char, QString> kinds = {
        {'A', QStringLiteral("号码")}, {'B', QStringLiteral("生肖")}, {'C', QStringLiteral("波色")},
        {'E', QStringLiteral("头数")}, {'F', QStringLiteral("尾数")}, {'H', QStringLiteral("段数")},
    };
    // An empty column name, or a last letter not in the map, gives the general word 属性.
    const auto kind = c.column.empty() ? kinds.end() : kinds.find(c.column.back());
    // issue fills %1, and the two-argument arg() fills %2 with the number and %3 with the kind.
    return QStringLiteral("第 %1 期记录的号码 %2 的%3与号码本身不符。")
        .arg(faulty.issue)
        .arg(number, kind == kinds.end() ? QStringLiteral("属性") : kind->second);
}

// Why a file could not be opened as the history, as far as the program can tell.
QString notOpenedText(const QString& file)
{
    return QStringLiteral("历史数据库文件 %1 无法打开：它可能已经损坏、不是本程序的历史数据库，或者正被其他程序占用。")
        .arg(file);
}

// Why the history could not be opened at start-up, by what the failure came down to.
struct NotOpenedWords {
    QString title;
    QString why;
    QString todo;
};

// NotAHistory is checked before the failure: the file opened but holds no table of draws. Failures
// not listed in the switch fall back to the general not-opened text.
NotOpenedWords notOpenedWords(const HistorySession& history)
{
    const QString file = fileOf(history);
    const QString folder = folderOf(history);
    // Used only by that general fallback at the end.
    const QString again = QStringLiteral(
        "请关闭可能正在使用这个文件的其他程序，然后重新启动本程序。如果文件已经损坏，可以把它移到别处保存，"
        "本程序下次启动时会建立一个新的空历史数据库。");
    if (history.damage() == store::Damage::NotAHistory)
        return {QStringLiteral("无法打开历史数据库"),
                QStringLiteral("历史数据库文件 %1 不是本程序的历史数据库：其中没有历史号码的表。").arg(file),
                QStringLiteral("请换上本程序的历史数据库文件；或者把这个文件移到别处保存，本程序下次启动时会建立一个新"
                               "的空历史数据库。")};
    switch (history.failure()) {
    case store::Failure::ReadOnlyFolder:
        return {QStringLiteral("无法建立历史数据库"),
                QStringLiteral("程序文件夹 %1 不能写入，历史数据库文件 %2 无法在其中建立或者打开。").arg(folder, file),
                folderWritableTodo(folder)};
    case store::Failure::ReadOnlyFile:
        // At start-up, ReadOnlyFile means the file exists, is empty and cannot be written, so no
        // history could be built in it.
        return {QStringLiteral("无法建立历史数据库"),
                QStringLiteral("历史数据库文件 %1 是空的，而且只能读取，程序无法在其中建立历史数据库。").arg(file),
                fileWritableTodo()};
    case store::Failure::DiskFull:
        return {QStringLiteral("磁盘已满"),
                QStringLiteral("程序文件夹 %1 所在的磁盘已满，历史数据库文件 %2 无法建立或者打开。").arg(folder, file),
                QStringLiteral("请删除不需要的文件，腾出磁盘空间，然后重新启动本程序。")};
    case store::Failure::NoAccess:
        return {QStringLiteral("无法打开历史数据库"), QStringLiteral("没有读取历史数据库文件 %1 的权限。").arg(file),
                QStringLiteral(
                    "请让这个文件可以读取和写入（在它的“属性”→“权限”中允许自己读写），然后重新启动本程序。")};
    case store::Failure::Busy:
        return {QStringLiteral("无法打开历史数据库"),
                QStringLiteral("另一个程序正在使用历史数据库文件 %1，程序没有能够读取它。").arg(file),
                QStringLiteral("请关闭正在使用这个文件的其他程序，然后重新启动本程序。")};
    case store::Failure::DiskError:
        return {QStringLiteral("无法打开历史数据库"),
                QStringLiteral("读取历史数据库文件 %1 时磁盘报告了错误。").arg(file),
                QStringLiteral("请检查这个磁盘，然后重新启动本程序；如果文件已经损坏，请换上备份的历史数据库。")};
    case store::Failure::ReadOnlyLog:
    case store::Failure::Damaged:
    case store::Failure::Other: break;
    }
    return {QStringLiteral("无法打开历史数据库"), notOpenedText(file), again};
}

// What a check found damaged, for the main text: the file's name and the
// damage, without SQLite's words (those go into the detail).
QString damageText(const HistorySession& history)
{
    const QString file = fileOf(history);
    switch (history.damage()) {
    // The main file is empty or missing while its -wal still holds data, so the words point at
    // truncation.
    case store::Damage::EmptyBesideLog:
        return QStringLiteral("历史数据库文件 %1 是空的（或者不见了），但它旁边的日志文件 %1-wal 中还有历史数据："
                              "这个文件很可能被其他工具或者磁盘故障截断了。")
            .arg(file);
    case store::Damage::Draws:
        // Draws damage without a recorded faulty draw breaks to the general integrity text.
        if (const auto& faulty = history.faultyDraw())
            return QStringLiteral("历史数据库文件 %1 已经损坏：%2").arg(file, faultyDrawText(*faulty));
        break;
    case store::Damage::None:
    case store::Damage::Pages:
    case store::Damage::NotAHistory: break;
    }
    return QStringLiteral("历史数据库文件 %1 已经损坏：完整性检查发现其中的数据或者索引不完整。").arg(file);
}

}  // namespace

// Returns nothing for Busy and Other, so each caller supplies its own fallback through value_or.
std::optional<QString> failureAdvice(const HistorySession& history, store::Failure failure)
{
    const QString file = fileOf(history);
    const QString folder = folderOf(history);
    switch (failure) {
    // "Try again" where the condition may pass on its own (disk full, disk error); elsewhere the
    // text asks for a restart.
    case store::Failure::DiskFull:
        return QStringLiteral("程序文件夹 %1 所在的磁盘已满。请删除不需要的文件，腾出磁盘空间，然后再试一次。")
            .arg(folder);
    case store::Failure::ReadOnlyFile:
        return QStringLiteral("历史数据库文件 %1 只能读取，不能写入。请让这个文件可以写入（%2），然后重新启动本程序。")
            .arg(file, kGiveWrite);
    case store::Failure::ReadOnlyFolder:
        return QStringLiteral("程序文件夹 %1 不能写入。请让这个文件夹可以写入（%2），然后重新启动本程序。")
            .arg(folder, kGiveWrite);
    case store::Failure::ReadOnlyLog:
        return QStringLiteral("历史数据库文件 %1 旁边的日志文件 %1-wal 或 %1-shm "
                              "不能写入。请让它们可以写入（%2），然后重新启动本程序。")
            .arg(file, kGiveWrite);
    case store::Failure::NoAccess:
        return QStringLiteral(
                   "没有读写历史数据库文件 %1 的权限。请在它的“属性”→“权限”中允许自己读写，然后重新启动本程序。")
            .arg(file);
    case store::Failure::DiskError:
        return QStringLiteral("读写程序文件夹 %1 所在的磁盘时出错。请检查这个磁盘，然后再试一次。").arg(folder);
    case store::Failure::Damaged:
        return QStringLiteral("历史数据库文件 %1 可能已经损坏。请换上备份的历史数据库，然后重新启动本程序。").arg(file);
    case store::Failure::Busy:
    case store::Failure::Other: break;
    }
    return std::nullopt;
}

QString adviceParagraph(const HistorySession& history, store::Failure failure)
{
    const auto advice = failureAdvice(history, failure);
    // Two newlines set the advice apart as its own paragraph; the result is empty when there is
    // none, so callers can always append it.
    return advice ? QStringLiteral("\n\n") + *advice : QString();
}

void warnHistoryNotOpen(Prompter& prompter, QWidget* parent, const HistorySession& history, const QString& refused)
{
    const QString file = fileOf(history);
    QString why;
    // Kept only for HistoryFault::None; every other fault replaces it.
    QString todo = QStringLiteral("请关闭可能正在使用这个文件的其他程序，然后重新启动本程序。");
    switch (history.fault()) {
    case HistoryFault::None: why = QStringLiteral("历史数据库 %1 已经关闭。").arg(file); break;
    case HistoryFault::NotOpened: {
        const NotOpenedWords words = notOpenedWords(history);
        // The start-up reason is prefixed with 程序启动时, and the title of NotOpenedWords is not used
        // here.
        why = QStringLiteral("程序启动时") + words.why;
        todo = words.todo;
        break;
    }
    case HistoryFault::Damaged:
        why = damageText(history);
        todo = QStringLiteral("请换上完好的历史数据库文件（或者把这个文件移到别处，让本程序建立一个新的空历史数据库），"
                              "然后重新启动本程序。");
        break;
    case HistoryFault::Unreadable:
        why = QStringLiteral("读取历史数据库文件 %1 时出错，它可能已经损坏，程序已经停止使用这个文件。").arg(file);
        // A failure with no advice of its own (Busy, Other) falls back to replacing the file.
        todo = failureAdvice(history, history.failure())
                   .value_or(QStringLiteral("请换上完好的历史数据库文件，然后重新启动本程序。"));
        break;
    }
    // The English fallback detail is used only when the connection left no error text.
    const QString& openError = history.openError();
    prompter.warning(parent, QStringLiteral("历史数据库没有打开"),
                     QStringLiteral("%1：历史数据库没有打开。\n\n%2\n\n%3").arg(refused, why, todo),
                     openError.isEmpty() ? QStringLiteral("The history database is not open.") : openError);
}

bool historyOpenFor(const CommandContext& context, const QString& refused)
{
    if (context.history.isOpen())
        return true;
    warnHistoryNotOpen(context.prompter, context.window, context.history, refused);
    return false;
}

void warnHistoryNotWritable(Prompter& prompter, QWidget* parent, const HistorySession& history, const QString& refused)
{
    const ReadOnlyWords words = readOnlyWords(history);
    prompter.warning(parent, QStringLiteral("历史数据库只能读取"),
                     QStringLiteral("%1：历史数据库只能读取。\n\n%2\n\n%3").arg(refused, words.why, words.todo),
                     readOnlyDetail(history));
}

bool historyWritableFor(const CommandContext& context, const QString& refused)
{
    // Open is checked first, so a closed history gets the not-open warning rather than the
    // read-only one.
    if (!historyOpenFor(context, refused))
        return false;
    if (context.history.writable())
        return true;
    warnHistoryNotWritable(context.prompter, context.window, context.history, refused);
    return false;
}

void warnHistoryReadOnly(Prompter& prompter, QWidget* parent, const HistorySession& history)
{
    const ReadOnlyWords words = readOnlyWords(history);
    prompter.warning(parent, QStringLiteral("历史数据库只能读取"),
                     words.why +
                         QStringLiteral(
                             "\n\n程序照常显示历史号码，也可以检索（检索的结果不写入历史数据库）；但是在重新启动之前，"
                             "不能输入号码，也不能读入、更新、删除或者清空历史号码。\n\n") +
                         words.todo,
                     readOnlyDetail(history));
}

void warnCommandNotRun(Prompter& prompter, QWidget* parent, const HistorySession& history, const Settled& settled)
{
    const QString file = fileOf(history);
    // Fault None means settle() went well, and nothing is shown.
    switch (settled.fault) {
    case Settled::Fault::None: return;
    case Settled::Fault::MarksNotWritten:
        prompter.warning(parent, QStringLiteral("命令没有执行"),
                         QStringLiteral(
                             "上一次检索的结果没有能够写入历史数据库 %1，结果列表已清空，这个命令没有执行。\n\n"
                             "历史号码本身没有改变。")
                                 .arg(file) +
                             failureAdvice(history, settled.failure).value_or(kCloseOthers),
                         QString::fromStdString(settled.detail));
        return;
    case Settled::Fault::Busy:
        prompter.warning(parent, QStringLiteral("命令没有执行"),
                         QStringLiteral(
                             "另一个程序正在使用历史数据库 %1，历史号码没有能够重新读取，这个命令没有执行。\n\n")
                                 .arg(file) +
                             kCloseOthers,
                         QString::fromStdString(settled.detail));
        return;
    case Settled::Fault::Unreadable:
        prompter.warning(parent, QStringLiteral("命令没有执行"),
                         (history.damage() == store::Damage::Draws
                              ? damageText(history) +
                                  QStringLiteral("这个命令没有执行。\n\n列表中仍是上次读到的历史号码。")
                              : QStringLiteral("读取历史数据库文件 %1 时出错，它可能已经损坏，这个命令没有执行。\n\n"
                                               "列表中仍是上次读到的历史号码。")
                                    .arg(file)) +
                             kNoMoreWrites,
                         QString::fromStdString(settled.detail));
        return;
    }
}

void warnViewNotFollowing(Prompter& prompter, QWidget* parent, const HistorySession& history, const Settled& settled)
{
    const QString file = fileOf(history);
    // None and MarksNotWritten show nothing here; only Busy and Unreadable after a command's
    // change are warned of.
    switch (settled.fault) {
    case Settled::Fault::None:
    case Settled::Fault::MarksNotWritten: return;
    case Settled::Fault::Busy:
        prompter.warning(parent, QStringLiteral("历史数据库正被占用"),
                         QStringLiteral("历史号码已经改动，但另一个程序正在使用历史数据库 %1，列表没有能够重新读取；"
                                        "下一个命令之前会再读一次。")
                             .arg(file),
                         QString::fromStdString(settled.detail));
        return;
    case Settled::Fault::Unreadable:
        prompter.warning(parent, QStringLiteral("历史数据库无法读取"),
                         QStringLiteral("历史号码已经改动，但读取历史数据库文件 %1 时出错，它可能已经损坏。\n\n"
                                        "列表中仍是改动前读到的历史号码。")
                                 .arg(file) +
                             kNoMoreWrites,
                         QString::fromStdString(settled.detail));
        return;
    }
}

void warnHistoryNotOpened(Prompter& prompter, QWidget* parent, const HistorySession& history)
{
    // Damaged gets its own warning, and its last paragraph depends on whether the log still holds
    // part of the history.
    if (history.fault() == HistoryFault::Damaged) {
        const bool logHoldsIt = history.damage() == store::Damage::EmptyBesideLog;
        prompter.warning(
            parent, QStringLiteral("历史数据库已经损坏"),
            damageText(history) +
                QStringLiteral(
                    "\n\n程序没有读取其中的历史号码，列表因此是空的；这个文件和它旁边的日志文件都保持原样，没有被改动。"
                    "在换上完好的文件并重新启动本程序之前，不能输入号码，也不能检索或修改历史。\n\n") +
                (logHoldsIt
                     ? QStringLiteral(
                           "请不要删除日志文件 %1-wal：其中是历史的一部分。请换上备份的历史数据库；没有备份时，"
                           "可以把这两个文件一起移到别处保存，本程序下次启动时会建立一个新的空历史数据库，再读入历史号"
                           "码文本。")
                           .arg(fileOf(history))
                     : QStringLiteral("可以把这个文件移到别处保存（用数据库工具也许还能救出其中的历史号码），换上备份的"
                                      "历史数据库；"
                                      "没有备份时，本程序下次启动会建立一个新的空历史数据库，再读入历史号码文本。")),
            history.openError());
        return;
    }
    // Every other start-up fault uses the NotOpenedWords chosen by damage() and failure().
    const NotOpenedWords words = notOpenedWords(history);
    prompter.warning(parent, words.title,
                     words.why +
                         QStringLiteral("\n\n程序以空的历史记录启动，这个文件保持原样，没有被改动；在重新启动之前，不能"
                                        "输入号码，也不能检索。\n\n") +
                         words.todo,
                     history.openError());
}

void warnHistoryHeldElsewhere(Prompter& prompter, QWidget* parent, const HistorySession& history)
{
    // The detail is the holder as the note beside the file tells it, through lockHolder().
    prompter.warning(parent, QStringLiteral("历史已经打开"),
                     QStringLiteral("这个程序文件夹的历史数据库 %1 已经在另一个窗口中打开。\n\n"
                                    "同一份历史同时只能在一个窗口中使用。本窗口没有读取或改动任何文件，现在关闭；"
                                    "请回到已经打开的窗口继续使用。")
                         .arg(fileOf(history)),
                     history.lockHolder());
}

void warnClosingFailures(Prompter& prompter, QWidget* parent, const HistorySession& history, const Closed& closed)
{
    // marksLost and logKept are checked separately, so when both are set two warnings are shown,
    // the marks one first.
    if (closed.marksLost)
        prompter.warning(
            parent, QStringLiteral("检索结果没有保存"),
            QStringLiteral("上一次检索的结果没有能够写入历史数据库 %1：%2\n\n")
                    .arg(fileOf(history),
                         failureAdvice(history, closed.marksFailure)
                             .value_or(QStringLiteral("另一个程序一直占用着这个文件。"))) +
                QStringLiteral("历史号码本身都已经保存好，没有丢失；只是这次检索留在历史数据库中的标记和统计没有写入，"
                               "下次检索时会重新写入。"),
            QString::fromStdString(*closed.marksLost));
    // The log could not be folded in, and the advice falls back to naming another program or the
    // disk.
    if (closed.logKept) {
        const QString file = fileOf(history);
        prompter.warning(
            parent, QStringLiteral("日志文件必须保留"),
            QStringLiteral(
                "历史数据库的日志文件 %1-wal 没有能够并入历史数据库文件 %1：%2\n\n"
                "日志文件中保存着历史的一部分，必须留在 %1 旁边：请不要删除或移走它；复制或者移动历史数据库时，"
                "要把 %1 和 %1-wal 一起复制或者移动。下次启动本程序时，它会把日志并入历史数据库。")
                .arg(file,
                     failureAdvice(history, closed.logFailure)
                         .value_or(QStringLiteral("另一个程序正在使用这个文件，或者磁盘出了问题。"))),
            QString::fromStdString(*closed.logKept));
    }
}

}  // namespace qudrim::app
