// The window's controls keep their places whatever the history holds: the
// history list gaining its scroll bar with an import, or losing it when the
// history is cleared, moves nothing beside it.
#include "app/history_window.h"

#include <QPushButton>
#include <QScrollBar>

#include <map>
#include <sstream>

using namespace qudrim::testing;
using qudrim::draw::DrawInput;

namespace {

// A control's name, a nameless one's by the names and places among their
// parent's children of it and its parents up to the window.
std::string pathOf(const QWidget* w, const QWidget* window)
{
    std::string path;
    for (; w && w != window; w = w->parentWidget()) {
        std::string step = w->objectName().toStdString();
        if (step.empty())
            step = std::string(w->metaObject()->className()) + "#" +
                std::to_string(w->parentWidget()->children().indexOf(const_cast<QWidget*>(w)));
        path = path.empty() ? step : step + "/" + path;
        if (!w->objectName().isEmpty())
            break;
    }
    return path;
}

// Every visible control of the window with its place in the window. The inside of the history list, which shows the
// history, is left out.
std::map<std::string, QRect> placesOf(QWidget* window)
{
    std::map<std::string, QRect> places;
    const QWidget* list = window->findChild<QWidget*>(QStringLiteral("MSFlexGrid1"));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window || (list && w != list && list->isAncestorOf(w)))
            continue;
        places.emplace(pathOf(w, window), QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    }
    return places;
}

std::string moved(const std::map<std::string, QRect>& before, const std::map<std::string, QRect>& after)
{
    std::ostringstream out;
    for (const auto& [name, place] : before) {
        const auto it = after.find(name);
        if (it == after.end())
            out << "\n  " << name << " is gone";
        else if (it->second != place)
            out << "\n  " << name << ": " << place.x() << "," << place.y() << " " << place.width() << "x"
                << place.height() << " -> " << it->second.x() << "," << it->second.y() << " " << it->second.width()
                << "x" << it->second.height();
    }
    return out.str();
}

class SteadyLayoutTest : public HistoryWindowTest {};

TEST_F(SteadyLayoutTest, NothingMovesWhenTheHistoryListGainsOrLosesItsScrollBar)
{
    open();
    activate(window.get());
    auto* list = find<QTableView>(QStringLiteral("MSFlexGrid1"));
    ASSERT_FALSE(list->verticalScrollBar()->isVisible());
    const auto empty = placesOf(window.get());
    // The option frames, their buttons and the command buttons are among them.
    for (const char* name : {"Frame1_0", "Frame3", "Frame4", "Frame7", "Option3_0", "Option4_7", "Command2", "Command1",
                             "cmdRdLst", "MSFlexGrid1", "MSFlexGrid2", "MSFlexGrid3"})
        EXPECT_EQ(empty.count(name), 1u) << name;

    // An import into the empty history: the list now needs its scroll bar.
    std::vector<DrawInput> draws;
    for (int q = 1; q <= 120; ++q)
        draws.push_back({2013000 + q, 2013000 + q, {1, 2, 3, 4, 5, 6, (q % 40) + 7}});
    prompter.replies = {true};
    prompter.files = {qpath(writeHistoryFile("历史号码/new.txt", draws))};
    QTest::mouseClick(find<QPushButton>(QStringLiteral("cmdRdLst")), Qt::LeftButton);
    QApplication::processEvents();
    settleHistory();
    ASSERT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), 121);
    // The list shows its scroll bar once it has laid out its rows.
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->verticalScrollBar()->isVisible(); }, 5000));
    EXPECT_EQ(moved(empty, placesOf(window.get())), "") << "after the import";

    // 清空历史号码: the scroll bar goes again.
    prompter.replies = {true};
    chooseFromHistoryMenu("mnuClear");
    ASSERT_EQ(gridRows(QStringLiteral("MSFlexGrid1")), 1);
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->verticalScrollBar()->isVisible(); }, 5000));
    EXPECT_EQ(moved(empty, placesOf(window.get())), "") << "after 清空历史号码";
}

}  // namespace
