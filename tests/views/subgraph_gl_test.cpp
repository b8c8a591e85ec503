/*
 * Checks, through the shared DataManager, that the fixture's subgraph view has registered its
 * parameters under its own name. It looks up each kind of item in turn: float ranges, the overlay
 * choice, the two switches, the three colours, the observed trace trigger and the pointer back to
 * the view. It then checks the histogram bounds before and after setData. Last, it builds the
 * settings panel under a parent widget and compares its rows, top down, with the expected list.
 */
#include "MoxSubgraphDisplayWidget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DataManager.h"
#include "HighOrderNetwork.h"
#include "HighOrderNetworkData.h"
#include "PanelRows.h"
#include "SubgraphTestSupport.h"

namespace {

// Each parameter is registered under the view's name with its kind, default and range, and the
// panel "Subgraph View" shows the listed ones top down with those defaults.
TEST_F(SubgraphTracingTest, RegistersItsParametersWithTheirDefaults) {
    DataManager* registry = DataManager::sharedManager();
    const std::string name = view->getName();

    struct FloatItem {
        const char* suffix;
        float value, maxValue, minValue;
    };
    for (const FloatItem& f :
         {FloatItem{".Font Size", 12.0f, 20.0f, 0.0f}, FloatItem{".Label Margin", 30.0f, 50.0f, 0.0f},
          FloatItem{".Edge Opacity", 1.0f, 10.0f, 0.0f}}) {
        SCOPED_TRACE(f.suffix);
        // The count is asserted first so that a missing key stops this case with a clear message
        // instead of making the following at() throw.
        ASSERT_EQ(registry->getFloatItems().count(name + f.suffix), 1u);
        const DataItemFloat& item = registry->getFloatItems().at(name + f.suffix);
        EXPECT_EQ(item.value, f.value);
        EXPECT_EQ(item.maxValue, f.maxValue);
        EXPECT_EQ(item.minValue, f.minValue);
        // Each float item is expected to update live, so moving its control reaches the view
        // without a separate apply step.
        EXPECT_TRUE(item.liveUpdate);
    }

    ASSERT_EQ(registry->getEnumItems().count(name + ".Overlay"), 1u);
    const DataItemEnum& overlay = registry->getEnumItems().at(name + ".Overlay");
    // The order of the choices matters: value 0 is the first entry, so the default overlay mode is
    // "Overlay".
    EXPECT_EQ(overlay.items, (std::vector<std::string>{"Overlay", "Corner", "None"}));
    EXPECT_EQ(overlay.value, 0);
    EXPECT_EQ(overlay.widgetType, ENUM_WIDGET_COMBO_BOX);

    const std::map<std::string, bool>& bools = registry->getBoolItems();
    ASSERT_EQ(bools.count(name + ".Trace Forward"), 1u);
    EXPECT_TRUE(bools.at(name + ".Trace Forward"));
    ASSERT_EQ(bools.count(name + ".Trace Node Only"), 1u);
    EXPECT_FALSE(bools.at(name + ".Trace Node Only"));

    struct ColorItem {
        const char* suffix;
        vec4f value;
    };
    for (const ColorItem& c : {ColorItem{".Node Color", makeVec4f(0.973f, 0.106f, 0.518f, 1.0f)},
                               ColorItem{".Contribute Node Color", makeVec4f(0.961f, 0.808f, 0.157f, 1.0f)},
                               ColorItem{".Covered Node Color", makeVec4f(0.263f, 0.753f, 0.965f, 1.0f)}}) {
        SCOPED_TRACE(c.suffix);
        ASSERT_EQ(registry->getColorItems().count(name + c.suffix), 1u);
        const vec4f value = registry->getColorItems().at(name + c.suffix);
        EXPECT_FLOAT_EQ(value.x, c.value.x);
        EXPECT_FLOAT_EQ(value.y, c.value.y);
        EXPECT_FLOAT_EQ(value.z, c.value.z);
        EXPECT_FLOAT_EQ(value.w, c.value.w);
    }

    // The trigger holds no value: it is a name the view observes.
    EXPECT_TRUE(registry->hasObservers(name + ".Trace"));
    bool ok = false;
    // The pointer item holds the view's own address as an integer, so code that knows only the
    // view's name can get back to the object.
    EXPECT_EQ(registry->getPointerValue(name + ".Pointer", ok), int64_t(view.get()));

    // The histogram area leaves room for the time slider once the data set has a network.
    EXPECT_FLOAT_EQ(view->getHistMin().x, 0.65f * kViewWidth);
    EXPECT_FLOAT_EQ(view->getHistMax().y, 0.85f * kViewHeight - 80.0f);
    view->setData(data.get());
    // Calling setData with the fixture's data set leaves the lower bound at 0.85 of the height
    // less 80, the same value as before the call.
    EXPECT_FLOAT_EQ(view->getHistMax().y, 0.85f * kViewHeight - 80.0f);

    // Under Qt's parent-child ownership the stack-held parent deletes the panel when the test
    // ends, so the returned pointer is not freed here.
    QWidget parent;
    QWidget* panel = view->createPanel(&parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), &parent);
    EXPECT_EQ(panelTitle(panel), "Subgraph View");
    // Only six of the registered items get rows: the colours, "Trace Node Only" and the pointer
    // are registered but do not appear in the panel.
    const std::vector<PanelRow> expected = {
        {"Trace Forward", "switch", "on"}, {"Overlay", "choice", "Overlay"}, {"Font Size", "number", "12"},
        {"Label Margin", "number", "30"},  {"Edge Opacity", "number", "1"},  {"Trace", "button", ""},
    };
    EXPECT_EQ(panelRows(panel), expected);
}

}  // namespace
