/*
 * Turns the result of checking a typed draw into the sentence the user reads, and words the
 * warning shown when the history's next issue moved while a draw was typed. Every box message
 * starts with the box's name.
 */
#include "app/commands/entry_fault_text.h"

namespace qudrim::app {

namespace {

// Boxes 1 to 6 are named by number, so box 3 gives "第3个号码框"; box 7 is the special-number box.
QString boxName(int box) { return box == 7 ? QStringLiteral("特码框") : QStringLiteral("第%1个号码框").arg(box); }

}  // namespace

QString entryFaultText(const draw::EntryCheck& c)
{
    const QString boxText = QString::fromStdString(c.boxText);
    switch (c.fault) {
    case draw::EntryFault::None: return {};
    case draw::EntryFault::Incomplete:
        return boxName(c.faultyBox) + QStringLiteral("没有输入完整，每个号码必须是两位数字（01～49）。");
    case draw::EntryFault::OutOfRange:
        return boxName(c.faultyBox) + QStringLiteral("的号码 %1 不在 01～49 之间。").arg(boxText);
    case draw::EntryFault::Repeated:
        // Both boxes are named: faultyBox 5 repeating earlierBox 2 reads as box 5 clashing with
        // box 2.
        return boxName(c.faultyBox) +
            QStringLiteral("的号码 %1 与%2重复，七个号码必须各不相同。").arg(boxText, boxName(c.earlierBox));
    case draw::EntryFault::IssueNotNumber: return QStringLiteral("期号必须是一个正整数，例如 2026001。");
    case draw::EntryFault::IssueNotAfter:
        return QStringLiteral("期号 %1 必须大于最后一期历史号码的期号 %2。").arg(c.issue).arg(c.lastIssue);
    }
    return {};
}

QString issueMovedTitle() { return QStringLiteral("期号已经改变"); }

QString issueMovedText(const QString& shown, const QString& expected)
{
    // Both %2 markers take `expected`, since arg with two strings fills every marker of each
    // number.
    return QStringLiteral(
               "输入号码时显示的是第 %1 期，但在此期间另一个程序改动了历史数据库，现在历史的下一期是第 %2 期。\n\n"
               "这些号码没有保存，输入框中的号码保持不变。请先核对历史列表的最后几期：如果这些号码已经在其中，"
               "就不必再保存；如果要把它们保存为第 %2 期，请在特码框中重新输入特码。")
        .arg(shown, expected);
}

}  // namespace qudrim::app
