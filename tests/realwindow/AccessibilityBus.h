// The accessibility bus of the tests' D-Bus session: started as a desktop
// starts it for a screen reader, and watched as messages pass on it.
#pragma once

#include "Desktop.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace realwindow {

// Starts the accessibility bus of this D-Bus session (at-spi2-core's bus
// launcher starts it when asked for its address); programs find it once it
// runs. Gives its address in `address` if asked.
testing::AssertionResult StartAccessibilityBus(QString *address = nullptr);

// The messages that pass on the accessibility bus, written as they pass by
// dbus-monitor to a file in a folder of its own. A wait on what the
// program tells assistive technology watches that folder.
class AccessibilityBusTraffic {
public:
    AccessibilityBusTraffic();
    ~AccessibilityBusTraffic();
    AccessibilityBusTraffic(const AccessibilityBusTraffic &) = delete;
    AccessibilityBusTraffic &operator=(const AccessibilityBusTraffic &) = delete;

    // Starts the bus, then the monitor, and waits until it listens.
    testing::AssertionResult start();
    QString folder() const;

private:
    struct Monitor;
    std::unique_ptr<Monitor> monitor_;
};

} // namespace realwindow
