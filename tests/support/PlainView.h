// The do-nothing view of the frame tests: enough for everything the view base does by itself.
#ifndef MOXVIEW_TESTS_PLAIN_VIEW_H
#define MOXVIEW_TESTS_PLAIN_VIEW_H

#include <string>

#include "DisplayWidget.h"

class PlainView : public DisplayWidget {
public:
    PlainView(int x, int y, int w, int h, const std::string& name) : DisplayWidget(x, y, w, h, name) {}
    void init() override {}
    void display() override {}
    void menuCallback(const std::string&) override {}
};

#endif
