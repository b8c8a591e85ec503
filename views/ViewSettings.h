// A view's parameters as one table. Each row names a registry item by the suffix it adds to the
// view's name, gives its kind with default and range, where it stands on the view's panel and what
// a change does. The table registers the items, lists the panel and answers the registry's change
// calls, so that a parameter is added or changed in one place.
#ifndef MOXVIEW_VIEW_SETTINGS_H
#define MOXVIEW_VIEW_SETTINGS_H

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "DataManager.h"

class DataUser;

class ViewSettings {
public:
    using Action = std::function<void()>;
    using Choice = std::function<void(int)>;

    // A float item, updated live; its default is the member's value when registered.
    struct Float {
        float* member;
        float maxValue;
        float minValue;
    };
    struct Bool {
        bool* member;
    };
    struct Color {
        vec4f* member;
    };
    // The index goes into member, or to choose where the view checks it first; member, when there
    // is one, gives the default, else defaultIndex does. Empty choices come from the data set.
    struct Enum {
        std::vector<std::string> choices;
        DataItemEnumWidgetType style;
        int* member;
        int defaultIndex;
        Choice choose;
    };
    struct Trigger {};
    using Kind = std::variant<Float, Bool, Color, Enum, Trigger>;

    struct Setting {
        std::string suffix;
        Kind kind;
        // The row on the view's panel, from 1; 0 for a parameter no panel lists.
        int panelRow;
        // Runs after the new value is stored.
        Action onChange;
    };

    static Kind floatItem(float& member, float maxValue, float minValue) {
        return Float{&member, maxValue, minValue};
    }
    static Kind boolItem(bool& member) { return Bool{&member}; }
    static Kind colorItem(vec4f& member) { return Color{&member}; }
    static Kind enumItem(int& member, std::vector<std::string> choices, DataItemEnumWidgetType style) {
        return Enum{std::move(choices), style, &member, 0, nullptr};
    }
    static Kind checkedEnumItem(int defaultIndex, std::vector<std::string> choices,
                                DataItemEnumWidgetType style, Choice choose) {
        return Enum{std::move(choices), style, nullptr, defaultIndex, std::move(choose)};
    }
    static Kind trigger() { return Trigger{}; }

    ViewSettings(const std::string& viewName, DataUser* user, std::vector<Setting> table);

    // Registers, in table order, every item whose choices do not wait for the data set.
    void registerItems() const;
    // Registers the enumeration whose choices the data set gives.
    void registerChoices(const std::string& suffix, const std::vector<std::string>& choices) const;
    // Stores the new value of the named item and runs its action. False for a name that is not in
    // the table and for a value the registry cannot give, which changes nothing.
    bool apply(const std::string& name) const;
    std::string fullName(const std::string& suffix) const { return viewName + suffix; }
    // The full names of the panel's rows, in row order.
    std::vector<std::string> panelNames() const;

private:
    void registerItem(const Setting& setting, const std::vector<std::string>& choices) const;
    const Setting* find(const std::string& suffix) const;

    std::string viewName;
    DataUser* user;
    std::vector<Setting> table;
};

#endif
