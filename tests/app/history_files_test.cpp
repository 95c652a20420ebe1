// The history's files at the edges of a real desktop, as the window tells
// the user of them: every damage found at start-up is named in the message
// and its detail, and the file, its log and the log's index are left byte
// for byte; each cause of a history that cannot be written (a folder or
// file that may only be read, a full disk, a log that could not be folded
// in at closing) is named in Chinese with its path and what to do, and a
// history that may only be read shows its draws and searches without
// writing.
#include "app/history_window.h"
#include "store/damaged_files.h"
#include "store/database.h"
#include "support/file_rights.h"
#include "support/full_disk.h"

#include <QPushButton>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <optional>

using namespace qudrim::testing;
using namespace qudrim::testrows;
namespace fs = std::filesystem;

namespace {

fs::path beside(const fs::path& file, const char* suffix) { return fs::path(file) += suffix; }

// The files the history is made of, with their bytes (none when missing).
std::map<std::string, std::optional<std::string>> historyFiles(const fs::path& file)
{
    std::map<std::string, std::optional<std::string>> files;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path p = beside(file, suffix);
        files[p.filename().string()] = fs::exists(p) ? std::optional<std::string>(bytesOfFile(p)) : std::nullopt;
    }
    return files;
}

class HistoryFilesWindowTest : public HistoryWindowTest {
protected:
    void TearDown() override
    {
        HistoryWindowTest::TearDown();
        fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
        if (fs::exists(database()))
            fs::permissions(database(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    }
    fs::path database() const { return folder.path() / "plenvox.mdb"; }
    QString databaseText() const { return qpath(database()); }
    QString folderPath() const { return qpath(folder.path()); }
    void typeADraw()
    {
        box("MaskEdBox1_1")->setFocus(Qt::OtherFocusReason);
        typeDraw({1, 2, 3, 4, 5, 6, 7});
    }
    void click(const char* button)
    {
        QTest::mouseClick(find<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton);
        QApplication::processEvents();
        settleHistory();
    }
    // A main text in Chinese: apart from the paths it names, no Latin letters.
    void expectChinese(const Shown& shown) const
    {
        QString text = shown.text;
        text.remove(QRegularExpression(QStringLiteral("/[^\\s，。：；（）]*")));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.text.toStdString();
        EXPECT_FALSE(shown.detail.isEmpty());
    }
};

// ------------------------------------------------------------ damaged files

struct DamagedFile {
    const char* name;
    std::function<void(const fs::path& file)> damage;  // of a closed history of 2013001..2013020
    const char* says;                                  // in the main text, after the file's name
    const char* detail;                                // in the detail
};

void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

// A change another tool makes, left in the log beside the file.
std::function<void(const fs::path&)> inTheLog(const char* sql)
{
    return [sql](const fs::path& file) { commitIntoLog(file, [sql](qudrim::store::Database& db) { db.exec(sql); }); };
}

class DamagedFileTest : public HistoryFilesWindowTest, public ::testing::WithParamInterface<DamagedFile> {};

// The start says the file is damaged and what it found; the list is empty,
// nothing is written, and the file, its log and the log's index keep their
// bytes, also after the window closed.
TEST_P(DamagedFileTest, IsNamedAtStartUpAndLeftByteForByte)
{
    const DamagedFile& c = GetParam();
    fillHistory(history2013());
    c.damage(database());
    const auto before = historyFiles(database());

    open();
    activate(window.get());
    EXPECT_FALSE(databaseOpen());
    ASSERT_EQ(prompter.warnings.size(), 1u);
    const Shown& shown = prompter.warnings[0];
    EXPECT_EQ(shown.title, QStringLiteral("历史数据库已经损坏"));
    EXPECT_TRUE(shown.text.contains(databaseText() + QString::fromUtf8(c.says))) << shown.text.toStdString();
    EXPECT_TRUE(shown.detail.contains(QString::fromUtf8(c.detail))) << shown.detail.toStdString();
    expectChinese(shown);
    EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), 1);

    typeADraw();
    ASSERT_EQ(prompter.warnings.size(), 2u);
    EXPECT_EQ(prompter.warnings[1].title, QStringLiteral("历史数据库没有打开"));
    window->close();
    settleHistory();
    window.reset();
    EXPECT_EQ(historyFiles(database()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(DamagedFile{"IssueIndexLacksADraw", [](const fs::path& f) { dropFromIssueIndex(f, 2013020); },
                                  " 已经损坏：完整性检查", "LishiSQQH"},
                      DamagedFile{"PageHeaderZeroed",
                                  [](const fs::path& f) {
                                      zeroLishiPageHeader(f);
                                      commitIntoLog(f, [](qudrim::store::Database& db) {
                                          db.exec("INSERT INTO Carcu VALUES (1, 1)");
                                      });
                                  },
                                  " 已经损坏：完整性检查", "malformed"},
                      DamagedFile{"Number99", inTheLog("UPDATE Lishi SET L3A = 99 WHERE SQQH = 2013007"),
                                  " 已经损坏：第 2013007 期的号码 99 不在 01～49 之间", "2013007"},
                      DamagedFile{"Number0", inTheLog("UPDATE Lishi SET L7A = 0 WHERE SQQH = 2013012"),
                                  " 已经损坏：第 2013012 期的号码 00 不在 01～49 之间", "2013012"},
                      DamagedFile{"NumberTwice", inTheLog("UPDATE Lishi SET L2A = L1A WHERE SQQH = 2013004"),
                                  " 已经损坏：第 2013004 期的号码", "twice"},
                      DamagedFile{"IssueZero", inTheLog("UPDATE Lishi SET SQQH = 0 WHERE SQQH = 2013001"),
                                  " 已经损坏：其中一期的期号是 0", "issue 0"},
                      DamagedFile{"ZodiacCodeOutOfRange", inTheLog("UPDATE Lishi SET L2B = 99 WHERE SQQH = 2013015"),
                                  " 已经损坏：第 2013015 期记录的号码", "L2B"},
                      DamagedFile{"AscendingOrderDisagrees", inTheLog("UPDATE Lishi SET D1A = 49 WHERE SQQH = 2013003"),
                                  " 已经损坏：第 2013003 期记录的号码", "D1A"},
                      DamagedFile{"EmptyBesideACommittedDraw",
                                  [](const fs::path& f) {
                                      commitIntoLog(f, [](qudrim::store::Database& db) {
                                          insertRowElsewhere(db, {2013021, 2013021, {1, 2, 3, 4, 5, 6, 7}});
                                      });
                                      std::ofstream(f, std::ios::trunc);
                                  },
                                  " 是空的（或者不见了），但它旁边的日志文件", "holds"}),
    [](const ::testing::TestParamInfo<DamagedFile>& p) { return p.param.name; });

// Another program writes a draw no draw can be while the window runs: the
// next command finds it, names the draw, and the file is no longer written.
TEST_F(HistoryFilesWindowTest, ADrawNoDrawCanBeWrittenMeanwhileIsFoundByTheNextCommand)
{
    fillHistory(history2013());
    open();
    activate(window.get());
    {
        qudrim::store::Database other(database(), qudrim::store::Database::Mode::OpenExisting);
        other.exec("UPDATE Lishi SET L5A = 77 WHERE SQQH = 2013009");
    }
    click("Command4");
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(prompter.warnings[0].title, QStringLiteral("命令没有执行"));
    EXPECT_TRUE(prompter.warnings[0].text.contains(QStringLiteral("第 2013009 期的号码 77 不在 01～49 之间")))
        << prompter.warnings[0].text.toStdString();
    EXPECT_TRUE(prompter.opened.empty());
    EXPECT_FALSE(databaseOpen());
    EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), 21);
}

// ------------------------------------------------------------------ causes

enum class Setup {
    FolderReadOnlyWithoutFile,
    FolderReadOnly,
    FileReadOnly,
    DiskFullWithoutFile,
};

struct Cause {
    const char* name;
    Setup setup;
    const char* title;          // of the message at start-up
    std::vector<QString> says;  // in its text; "{file}" and "{folder}" stand for the paths
    bool opens;                 // the draws show
};

void PrintTo(const Cause& c, std::ostream* os) { *os << c.name; }

class CauseAtStartUpTest : public HistoryFilesWindowTest, public ::testing::WithParamInterface<Cause> {
protected:
    QString withPaths(QString text) const
    {
        return text.replace(QStringLiteral("{file}"), databaseText()).replace(QStringLiteral("{folder}"), folderPath());
    }
};

// Each cause is named once at start-up, in Chinese, with the path and what
// to do; nothing is called damaged that is not, and nothing is written
// beside the history; a history that opens shows its draws, and a command
// that would write is refused with the same reason.
TEST_P(CauseAtStartUpTest, IsNamedWithItsPathAndWhatToDo)
{
    const Cause& c = GetParam();
    std::optional<FullDisk> full;
    switch (c.setup) {
    case Setup::FolderReadOnlyWithoutFile:
        fs::permissions(folder.path(), fs::perms::owner_write, fs::perm_options::remove);
        break;
    case Setup::FolderReadOnly:
        fillHistory(history2013());
        fs::permissions(folder.path(), fs::perms::owner_write, fs::perm_options::remove);
        break;
    case Setup::FileReadOnly:
        fillHistory(history2013());
        fs::permissions(database(), fs::perms::owner_write, fs::perm_options::remove);
        break;
    case Setup::DiskFullWithoutFile: full.emplace(folder.path()); break;
    }
    const auto before = historyFiles(database());
    WithoutSuperuserFileRights asAUser;

    open();
    activate(window.get());
    ASSERT_EQ(prompter.warnings.size(), 1u);
    const Shown& shown = prompter.warnings[0];
    EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
    for (const QString& part : c.says) {
        EXPECT_TRUE(shown.text.contains(withPaths(part)))
            << shown.text.toStdString() << "\nlacks " << part.toStdString();
    }
    EXPECT_FALSE(shown.text.contains(QStringLiteral("损坏"))) << shown.text.toStdString();
    expectChinese(shown);
    EXPECT_EQ(databaseOpen(), c.opens);
    EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), c.opens ? 21 : 1);

    if (c.opens) {
        typeADraw();
        ASSERT_EQ(prompter.warnings.size(), 2u);
        EXPECT_EQ(prompter.warnings[1].title, QStringLiteral("历史数据库只能读取"));
        EXPECT_TRUE(prompter.warnings[1].text.contains(QStringLiteral("无法保存")));
        for (const QString& part : c.says) {
            EXPECT_TRUE(prompter.warnings[1].text.contains(withPaths(part))) << prompter.warnings[1].text.toStdString();
        }
        EXPECT_FALSE(prompter.warnings[1].text.contains(QStringLiteral("其他程序")));
        EXPECT_EQ(text("MaskEdBox1_7"), QStringLiteral("07"));
        EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), 21);
    }
    window->close();
    settleHistory();
    window.reset();
    if (c.setup != Setup::DiskFullWithoutFile) {
        EXPECT_EQ(historyFiles(database()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CauseAtStartUpTest,
    ::testing::Values(
        Cause{"FolderReadOnlyWithoutAHistory",
              Setup::FolderReadOnlyWithoutFile,
              "无法建立历史数据库",
              {QStringLiteral("程序文件夹 {folder} 不能写入"), QStringLiteral("请让程序文件夹 {folder} 可以写入")},
              false},
        Cause{"FolderReadOnly",
              Setup::FolderReadOnly,
              "历史数据库只能读取",
              {QStringLiteral("程序文件夹 {folder} 不能写入"), QStringLiteral("请让程序文件夹 {folder} 可以写入")},
              true},
        Cause{"FileReadOnly",
              Setup::FileReadOnly,
              "历史数据库只能读取",
              {QStringLiteral("历史数据库文件 {file} 只能读取"), QStringLiteral("请让这个文件可以写入")},
              true},
        Cause{"DiskFullWithoutAHistory",
              Setup::DiskFullWithoutFile,
              "磁盘已满",
              {QStringLiteral("程序文件夹 {folder} 所在的磁盘已满"), QStringLiteral("腾出磁盘空间")},
              false}),
    [](const ::testing::TestParamInfo<Cause>& p) { return p.param.name; });

// A search on a history that may only be read shows its result and says
// nothing; its marks are not written, and the file keeps its bytes.
TEST_F(HistoryFilesWindowTest, ASearchOnAHistoryThatMayOnlyBeReadShowsItsResultAndWritesNothing)
{
    fillHistory(history2013());
    fs::permissions(database(), fs::perms::owner_write, fs::perm_options::remove);
    const auto before = historyFiles(database());
    WithoutSuperuserFileRights asAUser;
    open();
    activate(window.get());
    ASSERT_EQ(prompter.warnings.size(), 1u);

    click("Command1");
    QApplication::processEvents();
    EXPECT_EQ(prompter.warnings.size(), 1u) << prompter.warnings.back().text.toStdString();
    EXPECT_GT(gridRows(QStringLiteral("MSFlexGrid3")), 1);
    click("Command2");
    EXPECT_EQ(prompter.warnings.size(), 1u) << prompter.warnings.back().text.toStdString();
    window->close();
    settleHistory();
    window.reset();
    EXPECT_EQ(historyFiles(database()), before);
}

// Once the file may be written again, the next start writes: nothing the
// read-only run left behind keeps it from it.
TEST_F(HistoryFilesWindowTest, AFileMadeWritableAgainIsWrittenAtTheNextStart)
{
    fillHistory(history2013());
    fs::permissions(database(), fs::perms::owner_write, fs::perm_options::remove);
    WithoutSuperuserFileRights asAUser;
    open();
    activate(window.get());
    click("Command1");
    window->close();
    settleHistory();
    window.reset();

    fs::permissions(database(), fs::perms::owner_write, fs::perm_options::add);
    prompter.warnings.clear();
    open();
    activate(window.get());
    typeADraw();
    EXPECT_TRUE(prompter.warnings.empty()) << prompter.warnings[0].text.toStdString();
    EXPECT_EQ(storedIssues().back(), 2013021);
}

// A full disk: an import that cannot fit names the disk and its folder, and
// the history stays as it was.
TEST_F(HistoryFilesWindowTest, AnImportThatCannotFitSaysTheDiskIsFull)
{
    fillHistory(history2013());
    const auto file = writeHistoryFile("big.txt", syntheticHistory(600, 9));
    open();
    activate(window.get());
    {
        FullDisk full(folder.path());
        prompter.replies = {true};
        prompter.files = {qpath(file)};
        click("cmdRdLst");
    }
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_TRUE(prompter.warnings[0].text.contains(QStringLiteral("程序文件夹 %1 所在的磁盘已满").arg(folderPath())))
        << prompter.warnings[0].text.toStdString();
    EXPECT_TRUE(prompter.warnings[0].text.contains(QStringLiteral("历史号码保持原样")));
    EXPECT_EQ(storedIssues().size(), 20u);
}

// The log could not be folded into the file at closing (the file cannot
// grow): the message says that plenvox.mdb-wal holds part of the history and
// must stay beside plenvox.mdb; it does, and the next start shows every draw.
TEST_F(HistoryFilesWindowTest, ALogThatCouldNotBeFoldedInAtClosingIsSaidToStayBesideTheFile)
{
    fillHistory(history2013());
    const auto draws = syntheticHistory(600, 9);
    const auto file = writeHistoryFile("big.txt", draws);
    open();
    activate(window.get());
    {
        FullDisk full(folder.path(), "plenvox.mdb");
        prompter.replies = {true};
        prompter.files = {qpath(file)};
        click("cmdRdLst");
        ASSERT_TRUE(prompter.warnings.empty()) << prompter.warnings[0].text.toStdString();
        window->close();
        settleHistory();
        window.reset();
    }
    ASSERT_EQ(prompter.warnings.size(), 1u);
    const Shown& shown = prompter.warnings[0];
    EXPECT_EQ(shown.title, QStringLiteral("日志文件必须保留"));
    EXPECT_TRUE(shown.text.contains(databaseText() + QStringLiteral("-wal"))) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("必须留在 %1 旁边").arg(databaseText())));
    EXPECT_TRUE(shown.text.contains(QStringLiteral("程序文件夹 %1 所在的磁盘已满").arg(folderPath())));
    expectChinese(shown);
    EXPECT_GT(fs::file_size(beside(database(), "-wal")), 0u);

    prompter.warnings.clear();
    open();
    EXPECT_TRUE(prompter.warnings.empty()) << prompter.warnings[0].text.toStdString();
    EXPECT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), 601);
    EXPECT_EQ(cell(QStringLiteral("MSFlexGrid1"), 600, 0), QString::number(draws.back().issue));
}

}  // namespace
