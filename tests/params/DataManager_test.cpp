/*
 * Exercises the process-wide DataManager registry reached through sharedManager(): creating,
 * reading and setting items of each kind, and telling observers of changes. Every test works on
 * that one shared instance, so each test uses its own "Test." names and its expectations do not
 * depend on what other tests stored. Error text is caught with MessageCapture around the single
 * call under test and compared as whole lines. RecordingUser objects append their ids to a log
 * owned by the test, so the count and order of notifications can be checked, and an optional
 * reaction lets one notification start another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataManager.h"
#include "Diagnostics.h"

namespace {

// Every observer appends its id to one shared log, so the order of notification is visible.
struct RecordingUser : DataUser {
    // Written to the shared log on every notification, so the log shows which observer ran and in
    // what order.
    int id;
    // Not owned: points at a vector on the test's stack, which must outlive every notification
    // this observer receives.
    std::vector<int>* log;
    // Empty unless a test sets it; it runs after the id is logged, so anything it sets off appears
    // in the log after this observer's id.
    std::function<void(const std::string&)> reaction;
    RecordingUser(int id, std::vector<int>* log) : id(id), log(log) {}
    void onDataItemChanged(const std::string& name) override {
        log->push_back(id);
        if (reaction)
            reaction(name);
    }
};

// The capture is constructed before action and taken after it, so the result covers only what the
// registry prints during that one call; tests compare it with whole lines, including the trailing
// newline.
std::string captured(const std::function<void()>& action) {
    MessageCapture output;
    action();
    return output.take();
}

DataManager* registry() {
    return DataManager::sharedManager();
}

}  // namespace

// The second create reports failure, yet the test expects its value, range and liveUpdate to
// replace the first record and q to be added beside p: one later set then notifies both, giving a
// log of two.
TEST(DataManager, RepeatedCreationIsReportedButStoresTheNewRecord) {
    std::vector<int> log;
    RecordingUser p(1, &log), q(2, &log);
    ASSERT_TRUE(registry()->createFloat("Test.Repeated", 3, 100, 0, &p, true));
    bool result = true;
    std::string out =
        captured([&] { result = registry()->createFloat("Test.Repeated", 5, 10, 1, &q, false); });
    EXPECT_FALSE(result);
    EXPECT_EQ(out, "Err: DataManager: Fail to create item. Test.Repeated\n");

    const DataItemFloat& item = registry()->getFloatItems().at("Test.Repeated");
    EXPECT_EQ(item.value, 5);
    EXPECT_EQ(item.maxValue, 10);
    EXPECT_EQ(item.minValue, 1);
    EXPECT_FALSE(item.liveUpdate);

    EXPECT_TRUE(registry()->setFloatValue("Test.Repeated", 7));
    EXPECT_EQ(log.size(), 2u);
}

// A miss leaves ok false and returns zero; for the unknown colour the test expects the four
// components to sum to zero.
TEST(DataManager, LookupOfAnUnknownNameGivesZeroAndClearsOk) {
    bool ok = true;
    float value = 1;
    std::string out = captured([&] { value = registry()->getFloatValue("Test.Unknown", ok); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(out, "Err: Fail to get value:Test.Unknown.\n");

    vec4f colour = registry()->getColorValue("Test.UnknownColour", ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(colour.x + colour.y + colour.z + colour.w, 0);
}

// Setting an unregistered float both fails and creates it: the new record holds 0.25 with a 0 to 1
// range and no live update. The second set succeeds because the item now exists, but with no
// observer it prints the notify error.
TEST(DataManager, SettingAnUnknownNameCreatesItWithoutObservers) {
    std::string out = captured([] { EXPECT_FALSE(registry()->setFloatValue("Test.Fallback", 0.25f)); });
    EXPECT_EQ(out, "Err: Fail to set value:Test.Fallback.\n");
    const DataItemFloat& item = registry()->getFloatItems().at("Test.Fallback");
    EXPECT_EQ(item.value, 0.25f);
    EXPECT_EQ(item.maxValue, 1);
    EXPECT_EQ(item.minValue, 0);
    EXPECT_FALSE(item.liveUpdate);

    out = captured([] { EXPECT_TRUE(registry()->setFloatValue("Test.Fallback", 0.5f)); });
    EXPECT_EQ(out, "Err: DataManager: Fail to notify change of item: Test.Fallback.\n");
    bool ok = false;
    EXPECT_EQ(registry()->getFloatValue("Test.Fallback", ok), 0.5f);
}

// After the failed set the read still reports ok and returns the address of object. A pointer
// registered with a null observer accepts sets but has nobody to notify.
TEST(DataManager, PointerItemsWithoutObserversStillStore) {
    int object = 0;
    std::string out =
        captured([&] { EXPECT_FALSE(registry()->setPointerValue("Test.Ptr", int64_t(&object))); });
    EXPECT_EQ(out, "Err: Fail to set value:Test.Ptr.\n");
    bool ok = false;
    EXPECT_EQ(registry()->getPointerValue("Test.Ptr", ok), int64_t(&object));
    EXPECT_TRUE(ok);

    ASSERT_TRUE(registry()->createPointer("Test.Registered.Pointer", 0, nullptr));
    out = captured([&] { EXPECT_TRUE(registry()->setPointerValue("Test.Registered.Pointer", 42)); });
    EXPECT_EQ(out, "Err: DataManager: Fail to notify change of item: Test.Registered.Pointer.\n");
    EXPECT_EQ(registry()->getPointerValue("Test.Registered.Pointer", ok), 42);
}

// Creation does not check the start index against the three items, as the later index 7 shows,
// while setting rejects anything outside 0 to 2.
TEST(DataManager, EnumIndexIsCheckedOnSetButNotOnCreation) {
    std::vector<int> log;
    RecordingUser user(1, &log);
    const std::vector<std::string> items{"a", "b", "c"};
    registry()->createEnum("Test.Enum", items, 0, ENUM_WIDGET_RADIO_BUTTONS, &user);

    struct Case {
        int index;
        bool accepted;
        int stored;
        const char* output;
    };
    // Each rejected index leaves the stored 0 in place; only index 2 is accepted and notifies, so
    // the log ends with one entry.
    const Case cases[] = {
        {3, false, 0, "Err: Fail to set value:Test.Enum.\n"},
        {-1, false, 0, "Err: Fail to set value:Test.Enum.\n"},
        {2, true, 2, ""},
    };
    for (const Case& c : cases) {
        bool result = false;
        std::string out = captured([&] { result = registry()->setEnumValue("Test.Enum", c.index); });
        bool ok = false;
        EXPECT_EQ(result, c.accepted) << c.index;
        EXPECT_EQ(registry()->getEnumValue("Test.Enum", ok), c.stored) << c.index;
        EXPECT_EQ(out, c.output) << c.index;
    }
    EXPECT_EQ(log.size(), 1u);

    // Unlike setFloatValue, a miss here does not create the item, so the enum map still has no
    // such name.
    std::string out = captured([] { EXPECT_FALSE(registry()->setEnumValue("Test.NotAnEnum", 0)); });
    EXPECT_EQ(out, "Err: Fail to find enum item:Test.NotAnEnum.\n");
    EXPECT_EQ(registry()->getEnumItems().count("Test.NotAnEnum"), 0u);

    // The test expects widget type 5 to be stored as the combo box style and -2 as radio buttons,
    // with index 7 kept as given.
    registry()->createEnum("Test.EnumWide", items, 7, DataItemEnumWidgetType(5), nullptr);
    registry()->createEnum("Test.EnumNarrow", items, 0, DataItemEnumWidgetType(-2), nullptr);
    bool ok = false;
    EXPECT_EQ(registry()->getEnumValue("Test.EnumWide", ok), 7);
    EXPECT_EQ(registry()->getEnumItems().at("Test.EnumWide").widgetType, ENUM_WIDGET_COMBO_BOX);
    EXPECT_EQ(registry()->getEnumItems().at("Test.EnumNarrow").widgetType, ENUM_WIDGET_RADIO_BUTTONS);
}

// There is no comparison with the old value: each set, even of the same true, notifies once.
TEST(DataManager, SettingAnUnchangedValueNotifiesAgain) {
    std::vector<int> log;
    RecordingUser user(1, &log);
    registry()->createBool("Test.Bool", true, &user);
    EXPECT_TRUE(registry()->setBoolValue("Test.Bool", true));
    EXPECT_TRUE(registry()->setBoolValue("Test.Bool", true));
    EXPECT_EQ(log.size(), 2u);
}

// A null observer still lets createTrigger succeed without output, but leaves nothing to notify,
// so hasObservers is false and trigger fails.
TEST(DataManager, TriggersExistOnlyThroughTheirObservers) {
    std::string out = captured([] { EXPECT_TRUE(registry()->createTrigger("Test.NullTrigger", nullptr)); });
    EXPECT_EQ(out, "");
    EXPECT_FALSE(registry()->hasObservers("Test.NullTrigger"));
    out = captured([] { EXPECT_FALSE(registry()->trigger("Test.NullTrigger")); });
    EXPECT_EQ(out, "Err: DataManager: Fail to notify change of item: Test.NullTrigger.\n");

    std::vector<int> log;
    RecordingUser floatUser(1, &log), triggerUser(2, &log);
    registry()->createFloat("Test.Shared", 1, 2, 0, &floatUser, false);
    // The name already holds a float, so creation fails, yet triggerUser is still registered:
    // trigger reaches both observers.
    out = captured([&] { EXPECT_FALSE(registry()->createTrigger("Test.Shared", &triggerUser)); });
    EXPECT_EQ(out, "Err: DataManager: Fail to create item. Test.Shared\n");
    EXPECT_TRUE(registry()->trigger("Test.Shared"));
    EXPECT_EQ(log.size(), 2u);
}

// registerItem only adds to a name that already has an observer entry; createTrigger makes one,
// and after that both observers are called.
TEST(DataManager, RegisterItemNeedsAnExistingObserverEntry) {
    std::vector<int> log;
    RecordingUser first(1, &log), second(2, &log);
    std::string out = captured([&] { EXPECT_FALSE(registry()->registerItem("Test.Unobserved", &first)); });
    EXPECT_EQ(out, "Err: DataManager: Fail to register item.\n");
    registry()->createTrigger("Test.Observed", &first);
    EXPECT_TRUE(registry()->registerItem("Test.Observed", &second));
    registry()->trigger("Test.Observed");
    EXPECT_EQ(log.size(), 2u);
}

// users[0] has the lower address. The second createFloat of the same name fails but still adds its
// observer, so both are listed.
TEST(DataManager, ObserversAreCalledInAddressOrderAndMayNest) {
    std::vector<int> log;
    RecordingUser users[2] = {RecordingUser(0, &log), RecordingUser(1, &log)};
    RecordingUser inner(9, &log);
    // Added in reverse address order; the registry must still call the lower address first.
    registry()->createFloat("Test.Order", 0, 1, 0, &users[1], false);
    registry()->createFloat("Test.Order", 0, 1, 0, &users[0], false);
    registry()->createBool("Test.Inner", false, &inner);
    // This reaction sets another item from inside the notification; the expected log 0, 9, 1 shows
    // the inner observer runs before the registry moves on to users[1].
    users[0].reaction = [](const std::string&) { registry()->setBoolValue("Test.Inner", true); };

    captured([] { registry()->setFloatValue("Test.Order", 0.5f); });
    EXPECT_EQ(log, (std::vector<int>{0, 9, 1}));
}

// One observer on both items, so the two successful sets give two notifications; liveUpdate is
// kept as passed for the int.
TEST(DataManager, IntAndShortKindsAreComplete) {
    std::vector<int> log;
    RecordingUser user(1, &log);
    EXPECT_TRUE(registry()->createInt("Test.Int", 3, 10, 0, &user, true));
    EXPECT_TRUE(registry()->createShort("Test.Short", 4, 10, 0, &user, false));
    EXPECT_TRUE(registry()->setIntValue("Test.Int", 8));
    EXPECT_TRUE(registry()->setShortValue("Test.Short", 9));
    bool ok = false;
    EXPECT_EQ(registry()->getIntValue("Test.Int", ok), 8);
    EXPECT_EQ(registry()->getShortValue("Test.Short", ok), 9);
    EXPECT_TRUE(registry()->getIntItems().at("Test.Int").liveUpdate);
    EXPECT_EQ(log.size(), 2u);
}
