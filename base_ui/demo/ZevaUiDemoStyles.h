#pragma once
// The style demos of the test-driver module ZevaUiDemo (UIDEMOSAVE, UIDEMOSTYLES, UIDEMOCHECKCOMBO).

// The save dialog for wall styles, answered by the script; prints the accepted name.
void zevaUiDemoSave();
// A window style of the drawing exported into a copy of the style catalogue,
// changed there and imported back with replace (the id stays); then a second
// import undone. Prints the id check and the style's data after each step.
void zevaUiDemoStyles();
// A grouped check combo box of materials with three members checked; prints its
// title without and with the group captions.
void zevaUiDemoCheckCombo();
