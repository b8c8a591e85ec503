/*
 * Builds the two tables and fills them only from texts handed in, never from the model. Each
 * selection fill first runs beginSelectionFill, which stores the row-to-node ids, empties the
 * selection and the table. The fill then sets firstOrderRows, which decides whether a later click
 * selects anything. A click on a first-order row stores that row's id and sends "Nodes Selected"
 * under the widget's name.
 */
#include "MoxTableViewWidget.h"

#include <QHeaderView>
#include <QString>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <cstdint>

#include "DataManager.h"
#include "MessageCenter.h"

namespace {

QTableWidgetItem* textItem(const std::string& text) {
    return new QTableWidgetItem(QString::fromStdString(text));
}

}  // namespace

MoxTableViewWidget::MoxTableViewWidget(int x, int y, int w, int h, std::string name, QWidget* parent)
    : QWidget(parent), name(name), firstOrderRows(false) {
    // Publishes this widget's address under name + ".Pointer".
    DataManager::sharedManager()->createPointer(name + ".Pointer", int64_t(this), nullptr);
    setGeometry(x, y, w, h);

    // Single precision, truncated: 300 x 800 gives tables of 290 x 560 and 290 x 220.
    selectionTable = new QTableWidget(this);
    selectionTable->setGeometry(5, 5, w - 10, int(0.7f * h));
    selectionTable->show();
    infoTable = new QTableWidget(this);
    infoTable->setGeometry(5, int(0.7f * h + 15), w - 10, int(0.3f * h - 20));
    infoTable->show();

    // A click on a cell of either column reaches onNodeSelected with the cell's row.
    connect(selectionTable, SIGNAL(cellClicked(int, int)), this, SLOT(onNodeSelected(int, int)));
}

void MoxTableViewWidget::setNodeInfo(const std::vector<std::string>& pairs) {
    // Pairs are counted by integer division, so 5 texts give 2 rows and the fifth text is dropped.
    const int n = int(pairs.size() / 2);
    infoTable->clear();
    infoTable->horizontalHeader()->hide();
    infoTable->verticalHeader()->hide();
    infoTable->setRowCount(n);
    infoTable->setColumnCount(2);
    for (int r = 0; r < n; ++r) {
        infoTable->setItem(r, 0, textItem(pairs[2 * r]));
        infoTable->setItem(r, 1, textItem(pairs[2 * r + 1]));
    }
    // The key column keeps its width and the value column takes the rest of the table.
    infoTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    infoTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void MoxTableViewWidget::setFONodeSelectionInfo(const std::vector<std::string>& texts,
                                                const std::vector<int>& ids) {
    beginSelectionFill(ids);
    const int p = int(texts.size() / 2);
    // The first pair is the header, so p pairs give p - 1 rows; 7 texts give p = 3, one header and
    // 2 rows, and the seventh text is dropped.
    const int rows = p > 0 ? p - 1 : 0;
    selectionTable->setRowCount(rows);
    selectionTable->setColumnCount(2);
    if (p > 0)
        selectionTable->setHorizontalHeaderLabels(
            {QString::fromStdString(texts[0]), QString::fromStdString(texts[1])});
    for (int i = 1; i < p; ++i) {
        selectionTable->setItem(i - 1, 0, textItem(texts[2 * i]));
        selectionTable->setItem(i - 1, 1, textItem(texts[2 * i + 1]));
    }
    selectionTable->setColumnWidth(1, 100);
    selectionTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    selectionTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    // Marks the first row as selected; this does not go through cellClicked, so no message is
    // sent.
    selectionTable->selectRow(0);
    firstOrderRows = true;
}

void MoxTableViewWidget::setHONodeSelectionInfo(const std::vector<std::string>& texts,
                                                const std::vector<int>& ids) {
    beginSelectionFill(ids);
    const int n = int(texts.size());
    // The first text is the header, so n texts give n - 1 rows.
    selectionTable->setRowCount(n > 0 ? n - 1 : 0);
    selectionTable->setColumnCount(1);
    if (n > 0)
        selectionTable->setHorizontalHeaderLabels({QString::fromStdString(texts[0])});
    for (int i = 1; i < n; ++i)
        selectionTable->setItem(i - 1, 0, textItem(texts[i]));
    selectionTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Rows filled here never select a node on click, though their ids are still stored.
    firstOrderRows = false;
}

void MoxTableViewWidget::beginSelectionFill(const std::vector<int>& ids) {
    // Row r is looked up as ids[r]; rows beyond the end of ids select nothing when clicked.
    rowNodeIds = ids;
    selectedNodes.clear();
    selectionTable->clear();
    selectionTable->horizontalHeader()->show();
    selectionTable->verticalHeader()->hide();
}

void MoxTableViewWidget::onNodeSelected(int row, int /*column*/) {
    // The whole row is highlighted, whichever column was clicked.
    selectionTable->selectRow(row);
    // Cleared before any check, so a click on a higher-order row or a row without an id leaves the
    // selection empty.
    selectedNodes.clear();
    if (!firstOrderRows)
        return;
    // A row without an id would name no place; selecting nothing beats selecting a wrong one.
    if (row < 0 || row >= int(rowNodeIds.size()))
        return;
    selectedNodes.push_back(rowNodeIds[row]);
    // The id is stored before the message goes out.
    MessageCenter::sharedCenter()->processMessage("Nodes Selected", name);
}

// The widget takes part in no data items, so changes need no action.
void MoxTableViewWidget::onDataItemChanged(const std::string& /*name*/) {}
