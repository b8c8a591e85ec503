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
#include "SubgraphTestSupport.h"

namespace {

TEST_F(SubgraphTracingTest, RegistersItsParametersWithTheirDefaults) {
    DataManager* registry = DataManager::sharedManager();
    const std::string name = view->getName();
    bool ok = false;
    EXPECT_EQ(registry->getEnumValue(name + ".Overlay", ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(registry->getFloatValue(name + ".Font Size", ok), 12.0f);
    EXPECT_FLOAT_EQ(registry->getFloatValue(name + ".Label Margin", ok), 30.0f);
    EXPECT_FLOAT_EQ(registry->getFloatValue(name + ".Edge Opacity", ok), 1.0f);
    EXPECT_TRUE(registry->getBoolValue(name + ".Trace Forward", ok));
    EXPECT_FALSE(registry->getBoolValue(name + ".Trace Node Only", ok));
    const vec4f covered = registry->getColorValue(name + ".Covered Node Color", ok);
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(covered.z, 0.965f);
    EXPECT_EQ(registry->getPointerValue(name + ".Pointer", ok), int64_t(view.get()));

    // The histogram area leaves room for the time slider once the data set has a network.
    EXPECT_FLOAT_EQ(view->getHistMin().x, 0.65f * kViewWidth);
    EXPECT_FLOAT_EQ(view->getHistMax().y, 0.85f * kViewHeight - 80.0f);
    view->setData(data.get());
    EXPECT_FLOAT_EQ(view->getHistMax().y, 0.85f * kViewHeight - 80.0f);

    QWidget parent;
    QWidget* panel = view->createPanel(&parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), &parent);
}

}  // namespace
