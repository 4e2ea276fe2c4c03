// The accessible objects of the controls an assistive tool can act on: the
// push buttons, check boxes and radio buttons, the up-downs with their
// arrows and edits, and the list box. They read as Qt's own would, and each
// request that acts (an action, a value or a text set, a selection, a
// focus grab) is done through platform::RunWhenNotWaiting: during a wait it
// waits for the wait's end, in its order with the player's clicks, and the
// tool is answered at once. An up-down is a spin button with the value
// interface: its position, range and step; a value set is a step of it.
#pragma once

namespace platform {

// Makes the controls above answer assistive tools with these objects from
// now on (once; later calls do nothing). Each of the controls calls it
// when it is made.
void InstallAccessibleControls();

} // namespace platform
