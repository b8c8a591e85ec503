#ifndef MOXVIEW_MOX_TABLE_VIEW_WIDGET_H
#define MOXVIEW_MOX_TABLE_VIEW_WIDGET_H

#include <QWidget>
#include <string>
#include <vector>

#include "DataUser.h"

class QTableWidget;

// The text companion of the OpenGL views, beside the viewport: an upper selection table listing
// either first-order nodes with one value each or higher-order node names, and a lower table of
// key/value information on one first-order node. It never reads the model: the message center
// fills it, and a click on a first-order row selects that node in the other views. Both tables are
// children of the widget and go with it.
class MoxTableViewWidget : public QWidget, public DataUser {
    Q_OBJECT
public:
    MoxTableViewWidget(int x, int y, int w, int h, std::string name, QWidget* parent);

    // Key and value texts alternately; a last unpaired text is ignored.
    void setNodeInfo(const std::vector<std::string>& pairs);
    // Two header texts, then a name and a value per row; ids[r] is the node of row r.
    void setFONodeSelectionInfo(const std::vector<std::string>& texts, const std::vector<int>& ids);
    // One header text, then a name per row; the rows cannot be selected.
    void setHONodeSelectionInfo(const std::vector<std::string>& texts, const std::vector<int>& ids);
    // Empty, or the first-order id of the row last clicked.
    std::vector<int>& getSelectedNodes() { return selectedNodes; }

    void onDataItemChanged(const std::string& name) override;

public slots:
    void onNodeSelected(int row, int column);

private:
    void beginSelectionFill(const std::vector<int>& ids);

    QTableWidget* selectionTable;
    QTableWidget* infoTable;
    std::string name;
    std::vector<int> rowNodeIds;
    std::vector<int> selectedNodes;
    bool firstOrderRows;
};

#endif
