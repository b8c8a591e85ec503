#include "MessageCenter.h"

// The view headers include <GL/glew.h> first, as every unit that also sees Qt GUI headers must.
#include "MoxCircularDisplayWidget.h"
#include "MoxFirstOrderNetworkDisplayWidget.h"
#include "MoxSourceTargetDisplayWidget.h"
#include "MoxSubgraphDisplayWidget.h"
#include "MoxTableViewWidget.h"

#include <QMetaObject>
#include <cstdint>
#include <map>
#include <vector>

#include "../app/MoxviewMainWindow.h"
#include "DataManager.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "ViewportWidget.h"

namespace {

typedef std::vector<int> NodeList;
typedef std::vector<std::string> TextList;

// Everything a message may involve, fetched afresh for every call so that a nested call has its
// own. A missing participant only drops the steps that need it.
struct Participants {
    MoxviewMainWindow* mainWindow;
    ViewportWidget* viewport;
    MoxFirstOrderNetworkDisplayWidget* geographic;
    MoxSubgraphDisplayWidget* subgraph;
    MoxSourceTargetDisplayWidget* sourceTarget;
    MoxTableViewWidget* table;
    MoxCircularDisplayWidget* circular;
    HighOrderNetworkData* data;
};

int64_t address(const char* name) {
    bool ok = false;
    return DataManager::sharedManager()->getPointerValue(name, ok);
}

// The views register their address as the view base, the other participants as themselves.
template <typename View>
View* view(const char* name) {
    return static_cast<View*>(reinterpret_cast<DisplayWidget*>(address(name)));
}

Participants lookUpParticipants() {
    Participants p;
    p.mainWindow = reinterpret_cast<MoxviewMainWindow*>(address("Main.Pointer"));
    p.viewport = reinterpret_cast<ViewportWidget*>(address("View Port.Pointer"));
    p.geographic = view<MoxFirstOrderNetworkDisplayWidget>("Linked Display.Pointer");
    p.subgraph = view<MoxSubgraphDisplayWidget>("Subgraph Display.Pointer");
    p.sourceTarget = view<MoxSourceTargetDisplayWidget>("ST Display.Pointer");
    p.table = reinterpret_cast<MoxTableViewWidget*>(address("Table View.Pointer"));
    p.circular = view<MoxCircularDisplayWidget>("Agg Display.Pointer");
    p.data = reinterpret_cast<HighOrderNetworkData*>(address("Data"));
    return p;
}

// The main window's slots are called by name: the window's library already depends on this one,
// so a direct call would close a link cycle.
void prepareAnimation(const Participants& p, int mode) {
    if (p.mainWindow)
        QMetaObject::invokeMethod(p.mainWindow, "prepareAnimation", Qt::DirectConnection, Q_ARG(int, mode));
}

void startAnimation(const Participants& p) {
    if (p.mainWindow)
        QMetaObject::invokeMethod(p.mainWindow, "startAnimation", Qt::DirectConnection);
}

void hideAggView(const Participants& p, bool hide) {
    if (p.mainWindow)
        QMetaObject::invokeMethod(p.mainWindow, "hideAggView", Qt::DirectConnection, Q_ARG(bool, hide));
}

void markAllViewsChanged(const Participants& p) {
    if (p.viewport)
        p.viewport->markAllViewsChanged();
}

void repaintIfReady(const Participants& p) {
    if (p.viewport && p.viewport->isReady())
        p.viewport->updateGL();
}

void showNodeInfo(const Participants& p, int foId) {
    if (!p.table || !p.data)
        return;
    TextList texts;
    p.data->getFONodeInfo(texts, foId);
    p.table->setNodeInfo(texts);
}

void showHONodeNames(const Participants& p, const NodeList& ids) {
    if (!p.table || !p.data)
        return;
    TextList texts;
    p.data->getHONodeNames(texts, ids);
    p.table->setHONodeSelectionInfo(texts, ids);
}

// The data set leaves out nodes it has no row for, so the table gets the ids of the rows
// actually listed; pairing the rows with the requested ids would name the wrong place after a gap.
void showFONodesInfo(const Participants& p, const NodeList& ids, int weightKind) {
    if (!p.table || !p.data)
        return;
    TextList texts;
    NodeList rowIds;
    p.data->getFONodesInfo(texts, ids, weightKind, rowIds);
    p.table->setFONodeSelectionInfo(texts, rowIds);
}

// The current place of a higher-order node of the current network, or -1 for an unknown id.
int currentPlace(const Participants& p, int hoId) {
    if (!p.data)
        return -1;
    HighOrderNetwork* network = p.data->getMox();
    if (!network || hoId < 0 || hoId >= network->getNumNodes())
        return -1;
    return network->getNode(hoId).currentNode();
}

// The selection getters hand out the views' own lists, which a nested message may change while a
// setter runs; each step therefore passes the list as it stands at that step, as a copy.
NodeList now(const NodeList& list) {
    return list;
}

void selectionFromSourceTarget(const Participants& p) {
    prepareAnimation(p, 2);
    if (p.sourceTarget) {
        NodeList& selected = p.sourceTarget->getSelectedHONodes();
        if (!selected.empty()) {
            showHONodeNames(p, now(selected));
            if (p.geographic)
                p.geographic->setSelectedHONodes(now(selected));
            if (p.subgraph)
                p.subgraph->setSelectedHOSubgraph(now(selected));
        }
        NodeList& places = p.sourceTarget->getSelectedFONodes();
        if (!places.empty())
            showNodeInfo(p, places[0]);
    }
    startAnimation(p);
}

void selectionFromTable(const Participants& p) {
    prepareAnimation(p, 3);
    if (p.table) {
        NodeList& selected = p.table->getSelectedNodes();
        if (!selected.empty()) {
            showNodeInfo(p, selected[0]);
            if (p.subgraph)
                p.subgraph->setSelectedSubgraph(now(selected));
            if (p.sourceTarget)
                p.sourceTarget->setSelectedFONodes(now(selected));
            if (p.geographic)
                p.geographic->setSelectedNodes(now(selected));
            repaintIfReady(p);
        }
    }
    startAnimation(p);
}

// Shared by a click on the map and a change of the shown network.
void followGeographicSelection(const Participants& p) {
    if (!p.geographic)
        return;
    NodeList& selected = p.geographic->getSelectedNodes();
    NodeList& underMouse = p.geographic->getSelectedNeighborNodes();
    if (selected.empty())
        return;
    showNodeInfo(p, selected[0]);
    showFONodesInfo(p, now(underMouse), p.geographic->getNodeWeightType());
    if (p.subgraph)
        p.subgraph->setSelectedSubgraph(now(selected));
    if (p.sourceTarget)
        p.sourceTarget->setSelectedFONodes(now(selected));
}

void selectionFromGeographic(const Participants& p) {
    prepareAnimation(p, 3);
    followGeographicSelection(p);
    startAnimation(p);
}

void clearSelectionsFromCircular(const Participants& p) {
    const NodeList none;
    if (p.subgraph)
        p.subgraph->setSelectedHOSubgraph(none);
    if (p.sourceTarget)
        p.sourceTarget->setSelectedHONodes(none);
    if (p.geographic) {
        p.geographic->setSelectedHONodes(none);
        p.geographic->setSelectedNodes(none);
    }
}

void followCircularSelection(const Participants& p, NodeList& selected) {
    const int place = currentPlace(p, selected[0]);
    if (place >= 0)
        showNodeInfo(p, place);
    showHONodeNames(p, now(selected));
    if (p.subgraph)
        p.subgraph->setSelectedHOSubgraph(now(selected));
    if (p.sourceTarget)
        p.sourceTarget->setSelectedHONodes(now(selected));
    if (p.geographic) {
        p.geographic->setSelectedHONodes(NodeList());
        if (p.subgraph)
            p.geographic->setSelectedNodes(now(p.subgraph->getSelectedFONodes()));
    }
}

void selectionFromCircular(const Participants& p) {
    prepareAnimation(p, 3);
    if (p.circular) {
        NodeList& selected = p.circular->getSelectedNodes();
        if (selected.empty())
            clearSelectionsFromCircular(p);
        else
            followCircularSelection(p, selected);
    }
    startAnimation(p);
}

void showTrace(const Participants& p) {
    if (!p.subgraph)
        return;
    NodeList places;
    p.subgraph->getCoveredFONodes(places);
    if (p.geographic)
        p.geographic->setSelectedNodes(places);
    NodeList nodes;
    p.subgraph->getCoveredHONodes(nodes);
    if (p.circular)
        p.circular->filterNodes(nodes);
    repaintIfReady(p);
}

void filterCircularByTrace(const Participants& p) {
    if (!p.subgraph || !p.circular)
        return;
    NodeList nodes;
    p.subgraph->getCoveredHONodes(nodes);
    p.circular->filterNodes(nodes);
    repaintIfReady(p);
}

void retraceSourceTargetSelection(const Participants& p) {
    if (!p.subgraph || !p.sourceTarget)
        return;
    NodeList& selected = p.sourceTarget->getSelectedHONodes();
    if (!selected.empty())
        p.subgraph->setSelectedHOSubgraph(now(selected));
}

void focusSourceTarget(const Participants& p) {
    if (p.subgraph && p.sourceTarget)
        p.sourceTarget->setSelectedFONodes(now(p.subgraph->getSelectedFONodes()));
}

void hideCircularView(const Participants& p) {
    if (p.circular)
        hideAggView(p, p.circular->isViewHidden());
}

void followNodeWeight(const Participants& p) {
    if (!p.sourceTarget)
        return;
    bool ok = false;
    const int weight = DataManager::sharedManager()->getEnumValue("Linked Display.Node Weight", ok);
    if (ok)
        p.sourceTarget->setNodeColorType(weight);
}

void showHistogramItem(const Participants& p) {
    if (!p.subgraph)
        return;
    NodeList others, contributing, covered;
    p.subgraph->getTracingFONode(others, contributing, covered);
    if (p.geographic)
        p.geographic->setTracingNodes(others, contributing, covered);
}

void followNetworkChange(const Participants& p) {
    if (p.viewport)
        p.viewport->pauseUpdateGL();
    prepareAnimation(p, 3);
    if (p.circular)
        p.circular->updateMox();
    if (p.geographic) {
        p.geographic->setNodeWeightType(p.geographic->getNodeWeightType());
        p.geographic->sortSelectedNeighbors();
    }
    followGeographicSelection(p);
    if (p.viewport)
        p.viewport->resumeUpdateGL();
    startAnimation(p);
}

void ignore(const Participants&) {}

void followGeographicSubgraph(const Participants& p) {
    if (!p.geographic)
        return;
    std::map<vec2i, float> edges;
    p.geographic->getSelectedSubgraph(edges);
    if (p.subgraph) {
        p.subgraph->setSelectedSubgraph(edges);
        if (p.sourceTarget)
            p.sourceTarget->setSelectedFONodes(now(p.subgraph->getSelectedFONodes()));
    }
    if (!edges.empty())
        showNodeInfo(p, edges.begin()->first.x);
}

struct Route {
    const char* message;
    const char* sender;
    void (*handle)(const Participants&);
};

// Matched in order; the first row naming both the phrase and the sender is carried out.
const Route routes[] = {
    {"Nodes Selected", "ST Display", selectionFromSourceTarget},
    {"Nodes Selected", "Table View", selectionFromTable},
    {"Nodes Selected", "Linked Display", selectionFromGeographic},
    {"Nodes Selected", "Agg Display", selectionFromCircular},
    {"Trace", "Subgraph Display", showTrace},
    {"Get Subgraph", "Agg Display", filterCircularByTrace},
    {"Get Subgraph", "Subgraph Display", retraceSourceTargetSelection},
    {"Set Focus", "Subgraph Display", focusSourceTarget},
    {"Hide Circular View", "Agg Display", hideCircularView},
    {"Node Weight Change", "Linked Display", followNodeWeight},
    {"Select Hist Item", "Subgraph Display", showHistogramItem},
    {"Change network", "Subgraph Display", followNetworkChange},
    {"Expand Subgraph", "ST Display", ignore},
    {"Subgraph Selected", "Linked Display", followGeographicSubgraph},
};

}  // namespace

MessageCenter* MessageCenter::sharedCenter() {
    static MessageCenter shared_center;
    return &shared_center;
}

void MessageCenter::processMessage(const std::string& message, const std::string& sender) {
    const Participants participants = lookUpParticipants();
    for (const Route& route : routes) {
        if (message == route.message && sender == route.sender) {
            // A route changes views other than the sender, repainted or not: none of the pictures
            // the viewport keeps can be trusted, before the route's own repaint or after it.
            markAllViewsChanged(participants);
            route.handle(participants);
            markAllViewsChanged(participants);
            return;
        }
    }
}
