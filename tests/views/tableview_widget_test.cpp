/*
 * Drives a MoxTableViewWidget through its public calls and simulated clicks and keys, and checks
 * what its two child tables show and what it sends. SetUp builds the widget inside a shown window
 * and takes its selection table and its info table from its children. It then registers a
 * MainWindowRecorder as "Main.Pointer", so every call the widget sends to the main window lands in
 * recorder.calls for the tests to compare. Each test fills the selection table with
 * setFONodeSelectionInfo or setHONodeSelectionInfo and clicks or edits rows. It then reads
 * getSelectedNodes, the selection model and the recorded calls.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"
#include "MessageCenterStandIns.h"
#include "MoxTableViewWidget.h"

namespace {

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each name in kParticipants is reset to 0 before the widget is built and again after the
        // window goes, so no test sees a value another test left.
        for (const char* name : kParticipants)
            setParticipant(name, 0);
        window.reset(new QWidget());
        window->resize(1460, 800);
        MessageCapture quiet;
        table = new MoxTableViewWidget(1160, 0, 300, 800, "Table View", window.get());
        QList<QTableWidget*> tables = table->findChildren<QTableWidget*>();
        // The tests take the first child table as the selection table and the second as the info
        // table, so they rely on this order.
        ASSERT_EQ(tables.size(), 2);
        selection = tables[0];
        info = tables[1];
        setParticipant("Main.Pointer", int64_t(&recorder));
        window->show();
        table->show();
        // visualRect and the simulated clicks only land on cells once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        // The window is the table's parent, so destroying it also destroys the table; table,
        // selection and info must not be used after this.
        window.reset();
        for (const char* name : kParticipants)
            setParticipant(name, 0);
    }

    void clickRow(int row) {
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the table itself.
        QRect cell = selection->visualRect(selection->model()->index(row, 0));
        QTest::mouseClick(selection->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    std::vector<int> selectedRows() const {
        std::vector<int> rows;
        // Only whole selected rows count, so after clickRow(2) this gives {2}.
        for (const QModelIndex& index : selection->selectionModel()->selectedRows())
            rows.push_back(index.row());
        return rows;
    }

    MainWindowRecorder recorder;
    std::unique_ptr<QWidget> window;
    MoxTableViewWidget* table = nullptr;
    QTableWidget* selection = nullptr;
    QTableWidget* info = nullptr;
};

// The first two texts are the headers; the rest are name and count pairs, giving the rows Astoria
// 12, Midtown 9 and SoHo 4.
const std::vector<std::string> kRegions = {"Regions", "Trips", "Astoria", "12", "Midtown", "9", "SoHo", "4"};

TEST_F(TableViewTest, PlacesItsTablesAndRegistersItself) {
    EXPECT_EQ(table->geometry(), QRect(1160, 0, 300, 800));
    // A 5-pixel margin all round and 10 pixels between the tables: 5 + 560 + 10 + 220 + 5 = 800
    // high and 5 + 290 + 5 = 300 wide.
    EXPECT_EQ(selection->geometry(), QRect(5, 5, 290, 560));
    EXPECT_EQ(info->geometry(), QRect(5, 575, 290, 220));
    bool ok = false;
    // The widget stores its own address under its title followed by ".Pointer".
    EXPECT_EQ(DataManager::sharedManager()->getPointerValue("Table View.Pointer", ok), int64_t(table));
}

TEST_F(TableViewTest, NodeInfoShowsPairsAndDropsAnUnpairedText) {
    struct Case {
        std::vector<std::string> pairs;
        std::vector<std::string> keys;
        std::vector<std::string> values;
    };
    // Five texts make two key and value rows; "stray" has no value, so it gets no row.
    const Case cases[] = {
        {{}, {}, {}},
        {{"Name", "Astoria", "Borough", "Queens", "stray"}, {"Name", "Borough"}, {"Astoria", "Queens"}},
    };
    for (const Case& c : cases) {
        table->setNodeInfo(c.pairs);
        EXPECT_EQ(info->columnCount(), 2);
        EXPECT_EQ(columnTexts(info, 0), c.keys);
        EXPECT_EQ(columnTexts(info, 1), c.values);
        EXPECT_TRUE(info->horizontalHeader()->isHidden());
        EXPECT_TRUE(info->verticalHeader()->isHidden());
        EXPECT_EQ(info->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_EQ(info->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    }
}

TEST_F(TableViewTest, FirstOrderRowsFollowTheHeadersAndHighlightTheFirstRow) {
    table->setFONodeSelectionInfo({"Regions", "Trips"}, {});
    EXPECT_EQ(selection->rowCount(), 0);
    EXPECT_EQ(selection->horizontalHeaderItem(0)->text(), "Regions");
    EXPECT_EQ(selection->horizontalHeaderItem(1)->text(), "Trips");

    // The ids line up with the rows: Astoria 7, Midtown 3 and SoHo 5.
    table->setFONodeSelectionInfo(kRegions, {7, 3, 5});
    EXPECT_EQ(columnTexts(selection, 0), (std::vector<std::string>{"Astoria", "Midtown", "SoHo"}));
    EXPECT_EQ(columnTexts(selection, 1), (std::vector<std::string>{"12", "9", "4"}));
    EXPECT_FALSE(selection->horizontalHeader()->isHidden());
    EXPECT_TRUE(selection->verticalHeader()->isHidden());
    EXPECT_EQ(selection->columnWidth(1), 100);
    EXPECT_EQ(selection->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_EQ(selection->horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
    EXPECT_TRUE(table->getSelectedNodes().empty());
    EXPECT_TRUE(recorder.calls.empty()) << "the highlight of the first row sends nothing";
}

TEST_F(TableViewTest, ClickOnAFirstOrderRowSelectsItsNodeAndSendsTheSelection) {
    table->setFONodeSelectionInfo(kRegions, {7, 3, 5});
    // Row 2 is SoHo, whose id is 5.
    clickRow(2);
    EXPECT_EQ(table->getSelectedNodes(), std::vector<int>{5});
    EXPECT_EQ(selectedRows(), std::vector<int>{2});
    // The same two calls are recorded when row 1 (id 3) is clicked in a later test, so they do not
    // carry the clicked id.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"prepare 3", "start"}));

    clickRow(2);
    EXPECT_EQ(table->getSelectedNodes(), std::vector<int>{5});
    EXPECT_EQ(recorder.calls.size(), 4u) << "a second click on the same row sends again";
    EXPECT_EQ(columnTexts(selection, 0).size(), 3u) << "the selection table is not refilled";

    table->setFONodeSelectionInfo(kRegions, {7, 3, 5});
    EXPECT_TRUE(table->getSelectedNodes().empty()) << "a new fill drops the clicked selection";
}

TEST_F(TableViewTest, HigherOrderNamesAreOneColumnThatCannotSelect) {
    table->setFONodeSelectionInfo(kRegions, {7, 3, 5});
    clickRow(1);
    ASSERT_EQ(table->getSelectedNodes(), std::vector<int>{3});
    // Only what the higher-order phase sends is checked below.
    recorder.calls.clear();

    // The header comes first, then one name per row; the ids 40 and 41 never reach
    // getSelectedNodes.
    table->setHONodeSelectionInfo({"Higher-Order Nodes", "Midtown|Astoria", "SoHo|Midtown"}, {40, 41});
    EXPECT_TRUE(table->getSelectedNodes().empty());
    EXPECT_EQ(selection->columnCount(), 1);
    EXPECT_EQ(selection->horizontalHeaderItem(0)->text(), "Higher-Order Nodes");
    EXPECT_EQ(columnTexts(selection, 0), (std::vector<std::string>{"Midtown|Astoria", "SoHo|Midtown"}));
    EXPECT_EQ(selection->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);

    clickRow(1);
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    EXPECT_TRUE(table->getSelectedNodes().empty());
    EXPECT_TRUE(recorder.calls.empty());
}

// Keys move between cells and edit a cell's text; neither selects a place, and a row keeps the
// place it stands for whatever its text now says.
TEST_F(TableViewTest, KeysEditACellsTextButTheRowKeepsItsPlace) {
    table->setFONodeSelectionInfo(kRegions, {7, 3, 5});
    selection->setFocus();
    // Down moves from row 0 to row 1 (Midtown), and F2 opens an editor on that cell without any
    // click.
    selection->setCurrentCell(0, 0);
    QTest::keyClick(selection, Qt::Key_Down);
    QTest::keyClick(selection, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, selection) << "no editor opened";
    // Ctrl+A selects the editor's whole text, so the typed name replaces Midtown instead of being
    // added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Harlem");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor's text is taken after its key press
    EXPECT_EQ(columnTexts(selection, 0), (std::vector<std::string>{"Astoria", "Harlem", "SoHo"}));
    EXPECT_TRUE(table->getSelectedNodes().empty());
    EXPECT_TRUE(recorder.calls.empty());

    // Row 1 now reads Harlem, yet it still selects id 3, the id it was filled with.
    clickRow(1);
    EXPECT_EQ(table->getSelectedNodes(), std::vector<int>{3});
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"prepare 3", "start"}));
}

TEST_F(TableViewTest, RowWithoutAnIdSelectsNothing) {
    // Only row 0 gets an id here, so row 2 has none.
    table->setFONodeSelectionInfo(kRegions, {7});
    clickRow(2);
    EXPECT_TRUE(table->getSelectedNodes().empty());
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
